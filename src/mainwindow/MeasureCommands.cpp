/*
 * Connects eight items of the main window's menus to the windows, overview and notice behind them.
 * connectMeasureCommands stores a handler in each item, so the window passed in must already have
 * its item members set. When a handler runs, it opens a window reached through a global object,
 * draws on the analysis code or shows a message. Apart from the plain message box, this work runs
 * inside vb::ignoreErrors.
 */
#include "mainwindow/MeasureCommands.h"

#include "analysis/MeasureWindows.h"
#include "analysis/NeighbourWindow.h"
#include "analysis/Overview.h"
#include "analysis/PopulationWindows.h"
#include "analysis/ScaleEntry.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/UiHost.h"

#include <QRadioButton>

namespace mainwindow {

void mnuDistanz_Click(int mode)
{
    vb::ignoreErrors([] { analysis::Check_Massstab(); });
    // A second guarded block, so an error that ends the scale check does not also skip the window.
    vb::ignoreErrors([mode] {
        forms::frmDistanz& w = *::frmDistanz;
        // mode indexes this array directly, so it must be 0 to 2. The order has to match the
        // numbers passed in connectMeasureCommands: 1 picks optPolygon.
        QRadioButton* options[] = {w.optEinfach, w.optPolygon, w.optBundel};
        options[mode]->setChecked(true);
        w.show();
    });
}

// The items' own commands, like the other menus': whatever runs a menu
// item's command (the random walk too) reaches the reports.
void connectMeasureCommands(forms::frmMDI& m)
{
    m.mnuDist_Einfach->setCommand([] { mnuDistanz_Click(0); });
    m.mnuDistPoly->setCommand([] { mnuDistanz_Click(1); });
    m.mnuDistBundle->setCommand([] { mnuDistanz_Click(2); });
    m.mnuNachbar->setCommand([] { vb::ignoreErrors([] { ::frmNachbar->show(); }); });
    m.mnuOverView->setCommand([] { vb::ignoreErrors([] { analysis::Show_Uebersicht(); }); });
    m.mnuZuordBackgdColor->setCommand([] { mnuZuordBackgdColor_Click(); });
    m.mnuPopParm->setCommand([] { mnuPopParm_Click(); });
    m.mnuStatInfo->setCommand([] { mnuStatInfo_Click(); });
}

void mnuZuordBackgdColor_Click()
{
    vb::ignoreErrors([] {
        ::frmZuord->show();
        ::frmZuord->raise();
    });
}

void mnuPopParm_Click()
{
    vb::ignoreErrors([] {
        ::frmPopOptions->show();
        ::frmPopOptions->raise();
    });
}

void mnuStatInfo_Click()
{
    vb::MsgBox(QStringLiteral("Die Berechnungen ökologischer Kenngrößen für Tier- und Planzenpopulationen werden in der "
                              "folgenden Version 2.7 von VELKOR programmiert."),
               ui::vbInformation, QStringLiteral("Ökologisch statistische Parameter"));
}

}  // namespace mainwindow
