#include "gridsquares/frmRaster.h"

#include "mainwindow/ToolWindowFlag.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

namespace forms {

frmRaster::frmRaster() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmRaster"));
    optMap = new QRadioButton(QStringLiteral("Eckpunkte in der Karte wählen"), this);
    optMap->setObjectName(QStringLiteral("optMap"));
}

void frmRaster::Take_Bereich()
{
    X_End = ::Map->XCross;
    Y_End = ::Map->YCross;
}

void frmRaster::Form_Load()
{
    mainwindow::setOpenFlag(&frmMDI::Rasterfrm, true);
}

void frmRaster::Form_Unload(int& Cancel)
{
    (void)Cancel;
    mainwindow::setOpenFlag(&frmMDI::Rasterfrm, false);
}

}  // namespace forms
