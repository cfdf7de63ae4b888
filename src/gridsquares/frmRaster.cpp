#include "gridsquares/frmRaster.h"

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"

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
    vb::ignoreErrors([] { ::frmMDI->Rasterfrm = true; });
}

void frmRaster::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // At the program's end the main window may be gone first.
    if (::frmMDI.loaded())
        ::frmMDI->Rasterfrm = false;
}

}  // namespace forms
