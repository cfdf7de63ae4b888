#include "analysis/MeasureWindows.h"

#include "mainwindow/frmMDI.h"

namespace {

const bool registered = doc::registerToolWindowForm(doc::ToolWindow::frmMass, ::frmMass) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmDistanz, ::frmDistanz);

}  // namespace

namespace forms {

frmMass::frmMass() : doc::ToolWindowForm(QStringLiteral("frmMass"), QStringLiteral("Maßstab"), &frmMDI::frmMassShow)
{
    (void)registered;
}

frmDistanz::frmDistanz()
    : doc::ToolWindowForm(QStringLiteral("frmDistanz"), QStringLiteral("Distanz"), &frmMDI::DistanzShow)
{
    (void)registered;
}

}  // namespace forms
