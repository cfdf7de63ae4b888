// The notice and progress window of the bitmap export: one notice text, a
// progress bar and one button. The grid-square take-over and deletion use it
// as their progress window. Its button cancels the grid-square take-over
// (the wizard closes, the grid goes) only when the take-over opened it
// (cancelsGridTakeOver); otherwise it confirms the notice (Ok).
#pragma once

#include "platform/ui/ColourControls.h"
#include "platform/ui/Forms.h"

#include <QWidget>

class QLabel;
class QFrame;

namespace forms {

class frmBMP_Info : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmBMP_Info();

    ui::ColourButton* btnOK = nullptr;
    QLabel* lblHinweis = nullptr;
    QFrame* shpProgress_Frame = nullptr;
    QFrame* shpProgress = nullptr;
    // False from loading until the window was closed (button or frame).
    bool Ok = false;
    // Set by the grid-square take-over: the button cancels it.
    bool cancelsGridTakeOver = false;

    // The bar at done / total of its frame's width (width 1 when done is 0).
    void setProgress(int done, int total);
    // Shows the window at the screen's top edge, in front.
    void showAtTop();
    int progressWidth() const;
    int frameWidth() const;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void btnOK_Click();

protected:
    // Esc closes the notice as its frame does.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmBMP_Info> frmBMP_Info;
