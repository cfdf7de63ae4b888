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
    vb::ignoreErrors([mode] {
        forms::frmDistanz& w = *::frmDistanz;
        QRadioButton* options[] = {w.optEinfach, w.optPolygon, w.optBundel};
        options[mode]->setChecked(true);
        w.show();
    });
}

void connectMeasureCommands(forms::frmMDI& m)
{
    QObject::connect(m.mnuDist_Einfach, &QAction::triggered, &m, [] { mnuDistanz_Click(0); });
    QObject::connect(m.mnuDistPoly, &QAction::triggered, &m, [] { mnuDistanz_Click(1); });
    QObject::connect(m.mnuDistBundle, &QAction::triggered, &m, [] { mnuDistanz_Click(2); });
    QObject::connect(m.mnuNachbar, &QAction::triggered, &m, [] { vb::ignoreErrors([] { ::frmNachbar->show(); }); });
    QObject::connect(m.mnuOverView, &QAction::triggered, &m,
                     [] { vb::ignoreErrors([] { analysis::Show_Uebersicht(); }); });
    QObject::connect(m.mnuZuordBackgdColor, &QAction::triggered, &m, [] { mnuZuordBackgdColor_Click(); });
    QObject::connect(m.mnuPopParm, &QAction::triggered, &m, [] { mnuPopParm_Click(); });
    QObject::connect(m.mnuStatInfo, &QAction::triggered, &m, [] { mnuStatInfo_Click(); });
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
