#include "analysis/MeasureWindows.h"

#include <QPushButton>

#include "mainwindow/frmMDI.h"

namespace {

const bool registered = doc::registerToolWindowForm(doc::ToolWindow::frmMass, ::frmMass) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmDistanz, ::frmDistanz);

}  // namespace

namespace forms {

frmMass::frmMass() : doc::ToolWindowForm(QStringLiteral("frmMass"), QStringLiteral("Maßstab"), &frmMDI::frmMassShow)
{
    (void)registered;
    btnDel = new QPushButton(QStringLiteral("Löschen"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
}

frmDistanz::frmDistanz()
    : doc::ToolWindowForm(QStringLiteral("frmDistanz"), QStringLiteral("Distanz"), &frmMDI::DistanzShow)
{
    (void)registered;
}

}  // namespace forms
