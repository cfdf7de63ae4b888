// The window for moving all entries at once. Its own dialog (kinds, amounts,
// choosing the fixed point, the reset) comes with the moving window's own
// work; until then it holds what Move_Eintraege and the map's drops read and
// write: the fixed point, the rotation of the last drag, the amount boxes,
// the three kinds and ShowFixPunkt.
#pragma once

#include "document/ToolWindowForm.h"

class QLineEdit;
class QRadioButton;

namespace forms {

class frmMoveObjects : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmMoveObjects();

    // Makes the fixed-point entry the current row (FixLsz) and, while it
    // still holds FixEintrag, takes its position as XFix, YFix and marks it
    // on the map: a light-red point with a circle of radius 15 around it.
    void ShowFixPunkt();

    qint16 XFix = 0;  // fixed point in map pixels; set while XFix > 0
    qint16 YFix = 0;
    QString FixLsz;  // bookmark of the fixed-point entry
    QString FixEintrag;  // its trimmed Eintrag, to check the bookmark still leads to it
    double Dehn = 0;  // stretch of the last rotation by dragging, as a fraction
    double Bogen = 0;  // its angle in radians

    QRadioButton* optFix = nullptr;  // "fester Betrag"
    QRadioButton* optRel = nullptr;  // "relativ"
    QRadioButton* optDreh = nullptr;  // "drehen"
    QLineEdit* txtBildbr = nullptr;  // horizontal shift or percentage
    QLineEdit* txtBildho = nullptr;  // vertical
    QLineEdit* txtDehn = nullptr;  // stretch in percent
    QLineEdit* txtWinkel = nullptr;  // angle in degrees
};

}  // namespace forms

inline ui::FormRef<forms::frmMoveObjects> frmMoveObjects;
