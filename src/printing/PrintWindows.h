// The two small windows of printing: the print path window "Druckpfad"
// (direct to the printer, or through an image of the screen; the choice is
// frmMDI.DruckVelkor until the program ends) and the progress window
// "Drucken" with its cancel flag Abbruch, which printing reads between steps.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

namespace forms {

class frmDruckpfad : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmDruckpfad();
    void Form_Load() override;
    void optDruckdirekt_Click();
    void optDruckVelkor_Click();
    void btnTake_Click();

    QRadioButton* optDruckdirekt = nullptr;
    QRadioButton* optDruckVelkor = nullptr;
    QPushButton* btnTake = nullptr;
};

class frmPRN : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmPRN();
    void Form_Load() override;
    void butCMD_Click();
    // Writes a progress mark or a notice line onto the window.
    void Print(const QString& text, bool lineEnd = true);
    void Cls();

    // The user asked to cancel (the button or Esc).
    bool Abbruch = false;

    QPushButton* butCMD = nullptr;
    QLabel* lblBildFak = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblProgress = nullptr;  // what printing writes

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmDruckpfad> frmDruckpfad;
inline ui::FormRef<forms::frmPRN> frmPRN;
