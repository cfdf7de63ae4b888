/*
 * Keeps the main window's Farbfrm flag true from this window's load until its unload.
 */
#include "entries/frmFarb.h"

#include "mainwindow/ToolWindowFlag.h"
#include "mainwindow/frmMDI.h"

namespace forms {

frmFarb::frmFarb() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmFarb"));
}

void frmFarb::Form_Load()
{
    mainwindow::setOpenFlag(&frmMDI::Farbfrm, true);
}

void frmFarb::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Cancel stays as passed in, so nothing here refuses the unload.
    mainwindow::setOpenFlag(&frmMDI::Farbfrm, false);
}

void frmFarb::frmFarb_Caption()
{
}

}  // namespace forms
