// The info window frmInfo ("Bezugslinie erstellen - Info"): a small topmost
// hint window whose caption and text its caller sets. The assignment
// commands keep their mode word in its tag and the starting entry in Bkm;
// the spreadsheet link writes its progress into Label1.
#pragma once

#include "document/ToolWindowForm.h"

class QLabel;
class QPushButton;

namespace forms {

class frmInfo : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmInfo();
    void Form_Load() override;
    // Ends a pending assignment: the other tool windows come back to the
    // front and the toolbar button "Gruppe" is released.
    void Form_Unload(int& Cancel) override;
    void cmdInfo_Click();
    void cmdHelp_Click();

    // Shows the text in Label1 (lines ended by CR, LF or both), the label as
    // high as its lines need at its width, and the window sized around it.
    // A width above 0 is the label's new width in pixels.
    void showText(const QString& text, int labelWidth = 0);

    QString Tag;  // the assignment word ("AdNo", "AdObj", "AdMark", "AdObjLin", "AdMarkLin")
    // Bookmark of the area or line an assignment starts from; kept from one
    // showing to the next (it lives with the default instance's module).
    static inline QString Bkm;
    QLabel* Label1 = nullptr;
    QPushButton* cmdInfo = nullptr;
    QPushButton* cmdHelp = nullptr;
};

}  // namespace forms

inline ui::FormRef<forms::frmInfo> frmInfo;
