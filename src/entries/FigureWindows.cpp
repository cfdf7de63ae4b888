#include "entries/FigureWindows.h"

#include "mainwindow/frmMDI.h"

namespace forms {

frmEigenschaften::frmEigenschaften()
    : doc::ToolWindowForm(QStringLiteral("frmEigenschaften"), QStringLiteral("Eigenschaften"), &frmMDI::Eigenschaftenfrm)
{
}

}  // namespace forms
