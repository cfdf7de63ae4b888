#include "exchange/frmClipboard.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace forms {

frmClipboard::frmClipboard() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmClipboard"));
}

void frmClipboard::Form_Load()
{
    vb::ignoreErrors([] { ::frmMDI->Clipboardfrm = true; });
}

void frmClipboard::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // At the program's end the main window may be gone first.
    if (::frmMDI.loaded())
        ::frmMDI->Clipboardfrm = false;
}

void frmClipboard::ReplaceImage()
{
}

}  // namespace forms
