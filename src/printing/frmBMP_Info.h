// The notice and progress window of the bitmap export: one notice text, a
// progress bar and one button. The grid-square take-over and deletion use it
// as their progress window. Least form until the bitmap export comes: the
// controls its callers set and the button's action while the grid-square
// wizard is open (cancel the take-over: the wizard closes, the grid goes).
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
    // The user confirmed the notice.
    bool Ok = false;

    // The bar at done / total of its frame's width (width 1 when done is 0).
    void setProgress(int done, int total);
    int progressWidth() const;
    int frameWidth() const;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void btnOK_Click();
};

}  // namespace forms

inline ui::FormRef<forms::frmBMP_Info> frmBMP_Info;
