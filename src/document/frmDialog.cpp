#include "document/frmDialog.h"

#include <QVBoxLayout>

namespace forms {

frmDialog::frmDialog()
{
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Kalibrierungsdateien"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);

    cmbFiles = new QComboBox(this);
    cmbFiles->setObjectName(QStringLiteral("cmbFiles"));
    // The design text shows until a name is chosen.
    cmbFiles->setPlaceholderText(QStringLiteral("Dateien"));
    cmbFiles->setMinimumWidth(240);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbFiles);
}

}  // namespace forms
