#include "entries/frmPropTransfer.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace forms {

frmPropTransfer::frmPropTransfer() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmPropTransfer"));
}

void frmPropTransfer::Form_Load()
{
    vb::ignoreErrors([] { ::frmMDI->PropTransferfrm = true; });
}

void frmPropTransfer::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // At the program's end the main window may be gone first.
    if (::frmMDI.loaded())
        ::frmMDI->PropTransferfrm = false;
}

void frmPropTransfer::SetPropObjekt()
{
}

}  // namespace forms
