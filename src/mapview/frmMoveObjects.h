// The window "Karteneinträge verschieben": moves all entries of the map at
// once by a fixed amount, relatively (scaled about a fixed point) or turned
// and stretched about it. It collects the amounts, chooses and shows the
// fixed point and restores the table from the working copy; the moving
// itself is entries::Move_Eintraege. While it is open, a drop of the text
// box or the reference point on the map moves all entries (DragDrop.cpp).
#pragma once

#include "document/ToolWindowForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace forms {

class frmMoveObjects : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmMoveObjects();

    // Makes the fixed-point entry the current row (FixLsz) and, while it
    // still holds FixEintrag, takes its position as XFix, YFix and marks it
    // on the map: a light-red point with a circle of radius 15 around it.
    void ShowFixPunkt();

    void Form_Load() override;
    void optFix_Click();
    void optRel_Click();
    void optDreh_Click();
    void btnSize_Click();
    void btnFixpunkt_Click();
    void btnMove_Click();
    void btnBack_Click();
    void btnBreak_Click();

    qint16 XFix = 0;  // fixed point in map pixels; set while XFix > 0
    qint16 YFix = 0;
    QString FixLsz;  // bookmark of the fixed-point entry
    QString FixEintrag;  // its trimmed Eintrag, to check the bookmark still leads to it
    QString GridLsz;  // the grid's row when the fixed point was chosen
    double Dehn = 0;  // stretch of the last rotation by dragging, as a fraction
    double Bogen = 0;  // its angle in radians

    QRadioButton* optFix = nullptr;  // "fester Betrag"
    QRadioButton* optRel = nullptr;  // "relativ"
    QRadioButton* optDreh = nullptr;  // "drehen"
    QGroupBox* fraMove = nullptr;
    QLineEdit* txtBildbr = nullptr;  // horizontal shift or percentage
    QLineEdit* txtBildho = nullptr;  // vertical
    QLabel* Label4 = nullptr;  // unit of txtBildbr
    QLabel* Label5 = nullptr;  // unit of txtBildho
    QGroupBox* fraDreh = nullptr;
    QLineEdit* txtDehn = nullptr;  // stretch in percent
    QLineEdit* txtWinkel = nullptr;  // angle in degrees
    QLabel* lblDrehFixpkt = nullptr;
    QLabel* lblFixpunkt = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* btnFixpunkt = nullptr;
    QPushButton* btnMove = nullptr;  // "Verschieben"
    QPushButton* btnBack = nullptr;  // "Zurücksetzen"
    QPushButton* btnSize = nullptr;  // compact or full height
    QPushButton* btnBreak = nullptr;  // "Schließen"
    QPushButton* btnHelp = nullptr;

private:
    // The window's height in twips; the explanation shows only at full height.
    void setHeightTwips(int twips);
    // The explanation under the option buttons (at opening) or under the
    // amounts (once a kind is chosen).
    void placeInfo(bool belowAmounts);
    QVBoxLayout* layout_ = nullptr;
    QWidget* sizeRow_ = nullptr;
    QWidget* fixRow_ = nullptr;  // the fixed-point button and label
};

// The number in one of the window's boxes: written with the locale's decimal
// comma ("10,5"), typed with a comma or a point.
double movedAmount(const QLineEdit* box);

}  // namespace forms

inline ui::FormRef<forms::frmMoveObjects> frmMoveObjects;
