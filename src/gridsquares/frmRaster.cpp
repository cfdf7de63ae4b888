#include "gridsquares/frmRaster.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace forms {

frmRaster::frmRaster() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmRaster"));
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
