#include "coordinates/frmGPSData.h"

#include "mainwindow/frmMDI.h"

#include <QVBoxLayout>

namespace forms {

frmGPSData::frmGPSData()
{
    setObjectName(QStringLiteral("frmGPSData"));
    setWindowTitle(QStringLiteral("Koordinaten eingeben"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);
    lblInfo = new QLabel(QStringLiteral("Sie können rechts oben Koordinatenwerte eintragen oder einen Punkt in der "
                                        "Karte anklicken, sofern die Koordinateneingabe per Mausklick aktiviert ist."),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    resize(360, 120);
}

void frmGPSData::Form_Load()
{
    move(1, 1);
    ::frmMDI->GPSfrm = true;
}

void frmGPSData::Form_Unload(int& Cancel)
{
    (void)Cancel;
    ::frmMDI->GPSfrm = false;
}

}  // namespace forms
