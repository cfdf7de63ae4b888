// The chooser "Kalibrierungsdateien" that offers the calibration files of a
// map that has several. It stays above the other windows and is shown
// without waiting, so the user can try one file after the other.
#pragma once

#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QDialog>

namespace forms {

class frmDialog : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmDialog();

    QComboBox* cmbFiles = nullptr;  // the names offered, without folder
};

}  // namespace forms

inline ui::FormRef<forms::frmDialog> frmDialog;
