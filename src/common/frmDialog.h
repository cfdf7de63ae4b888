// The chooser "Kalibrierungsdateien" that offers the calibration files of a
// map that has several, in both programs. It stays above the other windows
// and is shown without waiting, so the user can try one file after the
// other. Each program connects its own OK (okClicked).
#pragma once

#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace forms {

class frmDialog : public ui::Form<QDialog>
{
    Q_OBJECT
public:
    frmDialog();

    QPushButton* cmdNeu = nullptr; // does nothing in either program
    QComboBox* cmbFiles = nullptr; // the names offered, without folder
    QPushButton* btnCancel = nullptr; // closes and unloads the window
    QPushButton* btnOK = nullptr;
    QLabel* lblDlgInfo = nullptr;

    void Form_Load() override;
    // The program's handler of OK; without one OK does nothing.
    std::function<void()> okClicked;
};

} // namespace forms

inline ui::FormRef<forms::frmDialog> frmDialog;
