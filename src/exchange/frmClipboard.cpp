#include "exchange/frmClipboard.h"

#include "mainwindow/ToolWindowFlag.h"
#include "mainwindow/frmMDI.h"

namespace forms {

frmClipboard::frmClipboard() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmClipboard"));
}

void frmClipboard::Form_Load()
{
    mainwindow::setOpenFlag(&frmMDI::Clipboardfrm, true);
}

void frmClipboard::Form_Unload(int& Cancel)
{
    (void)Cancel;
    mainwindow::setOpenFlag(&frmMDI::Clipboardfrm, false);
}

void frmClipboard::ReplaceImage()
{
}

}  // namespace forms
