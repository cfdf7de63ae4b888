#include "entries/frmFarb.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace forms {

frmFarb::frmFarb() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmFarb"));
}

void frmFarb::Form_Load()
{
    vb::ignoreErrors([] { ::frmMDI->Farbfrm = true; });
}

void frmFarb::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // At the program's end the main window may be gone first.
    if (::frmMDI.loaded())
        ::frmMDI->Farbfrm = false;
}

void frmFarb::frmFarb_Caption()
{
}

}  // namespace forms
