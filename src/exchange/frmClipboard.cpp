#include "exchange/frmClipboard.h"

#include "mainwindow/frmMDI.h"

namespace forms {

frmClipboard::frmClipboard() : doc::ToolWindowForm(QStringLiteral("frmClipboard"), QString(), &frmMDI::Clipboardfrm)
{
}

void frmClipboard::ReplaceImage()
{
}

}  // namespace forms
