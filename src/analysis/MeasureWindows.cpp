/*
 * Registers the distance window as a tool window during static initialisation and passes its name,
 * title and show action to the base.
 */
#include "analysis/MeasureWindows.h"

#include "mainwindow/frmMDI.h"

namespace {

const bool registered = doc::registerToolWindowForm(doc::ToolWindow::frmDistanz, ::frmDistanz);

}  // namespace

namespace forms {

frmDistanz::frmDistanz()
    : doc::ToolWindowForm(QStringLiteral("frmDistanz"), QStringLiteral("Distanz"), &frmMDI::DistanzShow)
{
    (void)registered;
}

}  // namespace forms
