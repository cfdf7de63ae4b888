#include "entries/frmFigurDraw.h"

#include "mainwindow/frmMDI.h"

namespace forms {

frmFigurDraw::frmFigurDraw() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(QStringLiteral("frmFigurDraw"));
}

void frmFigurDraw::Finish_Drawing()
{
}

void frmFigurDraw::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // At the program's end the main window may be gone first.
    if (::frmMDI.loaded())
        ::frmMDI->PolyDraw = -1;
}

}  // namespace forms
