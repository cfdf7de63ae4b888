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
    // Closing the window asks to cancel, as its button does; while a
    // document is open the print run unloads it at its end.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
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

namespace printing {

// A message box of a print run is shown with the progress window out of the
// way: it stands above every window and had hidden the box's middle. The
// window comes back afterwards when it is still loaded and the run goes on.
class ProgressAside {
public:
    ProgressAside();
    ~ProgressAside();
    ProgressAside(const ProgressAside&) = delete;
    ProgressAside& operator=(const ProgressAside&) = delete;

private:
    bool wasShown_ = false;
};

// A message box of a print run, shown with the progress window aside: every
// box a run shows goes through it (or holds a ProgressAside over several).
int printRunBox(const QString& text, int style, const QString& title);

// A cancelled print: the document is discarded (no part of a PDF is left)
// and message 11 says so.
void printCancelled();

}  // namespace printing

inline ui::FormRef<forms::frmDruckpfad> frmDruckpfad;
inline ui::FormRef<forms::frmPRN> frmPRN;
