// The line-style window "Linienstil - …" (frmLnStil): the dash style and the
// covering of the active line, and the way to its line-end window. Every
// choice is written at once through Set_Fuellung (mode 2); "Übernehmen" and
// "Abbrechen" only close the window.
#pragma once

#include "document/ToolWindowForm.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace forms {

class frmLnStil : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmLnStil();

    QGroupBox* Frame1 = nullptr;  // the five styles
    // The styles, index = code − 1: solid, dash, dot, dash-dot, dash-dot-dot.
    std::array<QRadioButton*, 5> optLnStil{};
    std::array<QLabel*, 5> Linie{};  // the sample lines
    QGroupBox* Frame3 = nullptr;  // the covering
    QRadioButton* optTransparent = nullptr;
    QRadioButton* optOpaque = nullptr;
    QGroupBox* Frame2 = nullptr;  // the buttons
    QPushButton* btnEckpunkte = nullptr;
    QPushButton* btnBreak = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnTake = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // Any style or covering click: the line is written with the window's
    // whole state.
    void optionClicked();
    void btnEckpunkte_Click();
    void btnHelp_Click();

    // The index of the first selected style, -1 when none is.
    int selectedStyle() const;

protected:
    // Enter presses the default button "Übernehmen".
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmLnStil> frmLnStil;
