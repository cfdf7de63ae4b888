// The entry table window over a MapData of 100,000 rows, 100 of them hidden
// and 100 inactive. BM_OpenTable: Open_Tabelle with both menu lists built,
// the grid shown and painted. BM_PageDown: one page of the grid scrolled
// and painted (from the top to the bottom, then again). BM_LastRow: the
// recordset moved to its last row, the grid following and painted.
// BM_AllVisible: Set_AllSichtbar over 10,000 hidden rows (without the
// redraw, which its menu command adds).
#include "BenchMap.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "table/EntryLists.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

QString tableDatabase()
{
    return bench::derivedDatabase(
        bench::folder().path() + QStringLiteral("/Tabelle.MDB"), kRows,
        "UPDATE MapData SET Typ = -2 WHERE rowid % 1000 = 500;"
        "UPDATE MapData SET ID = '-' || ID WHERE rowid % 1000 = 700;");
}

void openTable()
{
    bench::mapWindow();
    const QString mdb = tableDatabase();
    doc::strMapPath = QFileInfo(mdb).path() + QStringLiteral("/Tabelle.bmp");
    if (Tbl.loaded() && doc::rsMapData.isOpen())
        doc::Close_Tabelle(1);
    doc::Open_Tabelle(1);
    Tbl->showInMainWindow();
    ui::setWindowState(Tbl.get(), ui::vbNormal);
    // A table window as wide as the main window and about 40 rows high.
    Tbl->parentWidget()->setGeometry(0, 0, 1500, 800);
    QApplication::processEvents();
}

void paintGrid()
{
    Tbl->DBGrid1->view()->viewport()->repaint();
}

void BM_OpenTable(benchmark::State& state)
{
    openTable();
    for (auto _ : state) {
        doc::Close_Tabelle(1);
        doc::Open_Tabelle(1);
        QApplication::processEvents();
        paintGrid();
    }
    state.counters["hidden_items"] = frmMDI->mnuObjVisX.count() - 1;
    state.counters["inactive_items"] = frmMDI->mnuObjActX.count() - 1;
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PageDown(benchmark::State& state)
{
    openTable();
    QScrollBar* bar = Tbl->DBGrid1->view()->verticalScrollBar();
    bar->setValue(0);
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        paintGrid();
    }
    state.counters["rows_per_page"] = bar->pageStep();
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

void BM_LastRow(benchmark::State& state)
{
    openTable();
    for (auto _ : state) {
        state.PauseTiming();
        doc::rsMapData.MoveFirst();
        QApplication::processEvents();
        state.ResumeTiming();
        doc::rsMapData.MoveLast();
        QApplication::processEvents();
        paintGrid();
    }
}
BENCHMARK(BM_LastRow)->Unit(benchmark::kMillisecond);

void BM_AllVisible(benchmark::State& state)
{
    openTable();
    for (auto _ : state) {
        state.PauseTiming();
        doc::dbMap.Execute(QStringLiteral("UPDATE MapData SET Typ = -1 WHERE rowid % 10 = 3"));
        QApplication::processEvents();
        state.ResumeTiming();
        Set_AllSichtbar();
    }
    state.counters["rows_shown"] = kRows / 10;
}
BENCHMARK(BM_AllVisible)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
