#include "entries/LineAreaWindows.h"

#include "mainwindow/frmMDI.h"
#include "platform/dao/DataControl.h"

#include <QGridLayout>

namespace {

const bool registered = doc::registerToolWindowForm(doc::ToolWindow::frmFill, ::frmFill) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmLnStil, ::frmLnStil) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmFlKord, ::frmFlKord) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmFigurDraw, ::frmFigurDraw);

}  // namespace

namespace forms {

frmFill::frmFill() : doc::ToolWindowForm(QStringLiteral("frmFill"), QStringLiteral("Fläche füllen"), &frmMDI::Fillfrm)
{
    (void)registered;
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 8; ++i) {
        auto* sample = new ui::ColourSwatch(this);
        sample->setObjectName(QStringLiteral("Shape%1").arg(i));
        sample->setFixedSize(32, 20);
        Shape[size_t(i)] = sample;
        grid->addWidget(sample, i / 2, i % 2);
    }
}

frmLnStil::frmLnStil()
    : doc::ToolWindowForm(QStringLiteral("frmLnStil"), QStringLiteral("Linienstil"), &frmMDI::LnStilfrm)
{
    (void)registered;
}

frmFlKord::frmFlKord()
    : doc::ToolWindowForm(QStringLiteral("frmFlKord"), QStringLiteral("Eckpunkte"), &frmMDI::FlchKord)
{
    (void)registered;
    Dt = new dao::DataControl(this);
    Dt->setObjectName(QStringLiteral("Dt"));
}

frmFigurDraw::frmFigurDraw() : doc::ToolWindowForm(QStringLiteral("frmFigurDraw"), QString(), nullptr)
{
    (void)registered;
}

void frmFigurDraw::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    // At the program's end the main window may be gone first.
    if (::frmMDI.loaded())
        ::frmMDI->PolyDraw = -1;
}

}  // namespace forms
