/*
 * Sets the main window's PropTransferfrm flag on load and clears it on unload.
 */
#include "entries/frmPropTransfer.h"

#include "mainwindow/ToolWindowFlag.h"
#include "mainwindow/frmMDI.h"

namespace forms {

frmPropTransfer::frmPropTransfer() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmPropTransfer"));
}

void frmPropTransfer::Form_Load()
{
    mainwindow::setOpenFlag(&frmMDI::PropTransferfrm, true);
}

void frmPropTransfer::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Cancel is not read, so the flag drops even if it arrives nonzero.
    mainwindow::setOpenFlag(&frmMDI::PropTransferfrm, false);
}

void frmPropTransfer::SetPropObjekt()
{
}

}  // namespace forms
