// The reference-line window "Bezugslinie" (frmRfline): the kind of the
// active text's or picture's reference line (simple, arrow, angled), its
// transparent pen, the size of its end mark, and deleting its foot point.
// Every choice of the user is written at once and the map redrawn; a kind
// selected by code (loading, activating another entry) only shows it.
#pragma once

#include "document/ToolWindowForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace forms {

class frmRfline : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmRfline();

    QRadioButton* optLine = nullptr;
    QRadioButton* optPfeil = nullptr;
    QRadioButton* optRect = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* chktransparent = nullptr;
    QSlider* Slider1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdDel = nullptr;
    // A press on the map while the window is open makes it the default
    // button, in light magenta, to draw the eye to the window.
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The loading flag: "0" while loading, "1" after.
    QString Tag;
    // "1" once a mouse button was pressed on the slider.
    QString sliderArmed;
    short nRfLineKind = 0;

    void Form_Load() override;
    // The user chose kind 1, 2 or 3 (the option's click).
    void optLine_Click();
    void optPfeil_Click();
    void optRect_Click();
    // A press at y pixels on the kind picture.
    void Image1_MouseDown(int Button, int Shift, double X, double Y);
    void chktransparent_Click();
    void Slider1_MouseDown();
    void Slider1_Scroll();
    void cmdDel_Click();
    void cmdHelp_Click();

    // Only texts and pictures carry a reference line; anything else gets
    // the message "Kein Fußpunkt".
    bool Check_RfLineEntry();
    void Save_RfLineKind();
    void Save_RfLineRA(short nWhat);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseKind(short kind);
    // Selects the option of a kind without storing it.
    void showKind(short kind);
};

}  // namespace forms

inline ui::FormRef<forms::frmRfline> frmRfline;
