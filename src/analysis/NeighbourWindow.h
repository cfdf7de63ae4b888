// "Nachbarschaft": how many nearest entries each text, symbol and picture is
// compared with and whether the report lists them singly; "Berechnen" runs
// analysis::Calc_Nachbarn.
#pragma once

#include "platform/ui/Forms.h"

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace common {
class SpinControl;
}

namespace forms {

class frmNachbar : public ui::Form<QWidget> {
public:
    frmNachbar();
    void Form_Load() override;

    // N as the spin and the computation last set it; kept while the program
    // runs, also across closing and reopening.
    static inline std::int16_t Anzahl = 0;
    // Set while the window moves its spin back to the rest.
    static inline bool scroll = false;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtZahl = nullptr;
    common::SpinControl* VScroll = nullptr;  // rests at 1, range 0 to 10
    QRadioButton* optSimple = nullptr;
    QRadioButton* optDetail = nullptr;
    QPushButton* btnRechn = nullptr;
    QPushButton* btnBreak = nullptr;
    QPushButton* btnHelp = nullptr;

    void btnRechn_Click();
    void btnBreak_Click();
    void btnHelp_Click();
    // The spin: its up arrow adds one to N, the down arrow takes one away,
    // N stays within 1 to 99.
    void VScroll_Change();
};

}  // namespace forms

inline ui::FormRef<forms::frmNachbar> frmNachbar;
