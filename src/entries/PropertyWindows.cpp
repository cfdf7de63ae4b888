#include "entries/PropertyWindows.h"

#include "mainwindow/frmMDI.h"

namespace forms {

frmFigur::frmFigur() : doc::ToolWindowForm(QStringLiteral("frmFigur"), QStringLiteral("Figur"), &frmMDI::Figurfrm) {}

frmPropTransfer::frmPropTransfer()
    : doc::ToolWindowForm(QStringLiteral("frmPropTransfer"),
                          QStringLiteral("Eigenschaften auf andere Einträge übertragen"), &frmMDI::PropTransferfrm)
{
}

}  // namespace forms
