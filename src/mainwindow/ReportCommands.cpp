/*
 * Ties four menu items to the line and area reports of the analysis code, each run through
 * vb::ignoreErrors so that a failing report does not pass its error on.
 */
#include "mainwindow/ReportCommands.h"

#include "analysis/LineAreaReports.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace mainwindow {

void connectLineAreaReports(forms::frmMDI& m)
{
    auto on = [](ui::MenuItem* item, void (*command)()) {
        item->setCommand([command] { vb::ignoreErrors(command); });
    };
    on(m.mnuLaengeTxt, &analysis::Calc_Linien_Txt);
    on(m.mnuLaengeXL, &analysis::Calc_Linien_XL);
    on(m.mnuFlGrosTxt, &analysis::Calc_Flaechen_Txt);
    on(m.mnuKataster, &analysis::Kataster_XL);
}

}  // namespace mainwindow
