#include "exchange/frmGPS.h"

#include "mainwindow/frmMDI.h"

#include <QVBoxLayout>

namespace forms {

frmGPS::frmGPS()
{
    setObjectName(QStringLiteral("frmGPS"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);
    lblInfo = new QLabel(QStringLiteral("Info:"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    resize(480, 153);  // 2300 twips high
}

void frmGPS::Form_Load()
{
    setWindowTitle(QStringLiteral("Karteneinträge importieren"));
    move(::frmMDI->geometry().left(), y());
    ::frmMDI->GPSfrm = true;
}

void frmGPS::Form_Unload(int& Cancel)
{
    (void)Cancel;
    ::frmMDI->GPSfrm = false;
}

}  // namespace forms
