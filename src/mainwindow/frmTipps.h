// The colour-depth hint after opening a large map, with the first tip of the
// tips file, and the window that shows it.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class QScrollArea;

namespace forms {

class frmTipps : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmTipps();

    QLabel* lblTipp = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdNever = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load() override;
    // Shows `text` whole: the window grows to fit it within the screen, and
    // a text taller than that scrolls.
    void showText(const QString& text);
    void cmdNever_Click();
    void cmdHelp_Click();
    void cmdClose_Click();

private:
    void centreOnMainWindow();

    QScrollArea* textArea_ = nullptr;
};

}  // namespace forms

inline ui::FormRef<forms::frmTipps> frmTipps;

// Sets nFarbtiefe to the display's bits per pixel; above 8, shows the hint
// for a map of the given size with the first tip (unless the tips are
// switched off or there is no tips file).
void Show_FarbtiefeTipp(qint16& nFarbtiefe, int nMapWidth, int nMapHeight);

namespace tipps {

// The tips file in the program folder.
QString tipsFile();

// The first tip of a tips file: the lines after the first line containing
// "Tipp 1" and before the first containing "Tipp 2", joined without a
// separator. Raises the file errors (53 when it is missing).
QString firstTip(const QString& path);

// The hint's first part: map size and colour depth.
QString sizeAndDepthText(int mapWidth, int mapHeight, int depth);

// Show_FarbtiefeTipp for a given colour depth.
void showHint(int depth, int mapWidth, int mapHeight);

}  // namespace tipps
