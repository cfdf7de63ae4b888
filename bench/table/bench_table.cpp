// The entry table window over a MapData of 100,000 rows, 100 of them hidden
// and 100 inactive. BM_OpenTable: Open_Tabelle with both menu lists built,
// the grid shown and painted. BM_PageDown: one page of the grid scrolled
// and painted (from the top to the bottom, then again). BM_LastRow: the
// recordset moved to its last row, the grid following and painted.
// BM_AllVisible: Set_AllSichtbar over 10,000 hidden rows (without the
// redraw, which its menu command adds).
// BM_SearchNoHit: a search run with one criterion on Eintrag that no row
// meets. BM_ReplaceAll: "Alle ersetzen" changing 10,000 rows (without the
// final redraw). BM_SqlOrderBy: example 2 run and shown in the result grid.
// BM_SqlUpdate: example 1 over all text rows. Message boxes are answered
// by a quiet host.
#include "BenchMap.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "table/EntryLists.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"
#include "table/SearchReplace.h"
#include "table/SqlWindow.h"
#include "platform/dao/Database.h"
#include "platform/ui/TestUiHost.h"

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

// Answers every message box with its default and records nothing of note.
struct QuietHost : ui::TestUiHost {
    QuietHost() { onFailure = [](const QString&) {}; }
    int messageBox(const ui::MessageRequest& request) override
    {
        (void)request;
        return ui::vbYes;
    }
};

void quiet()
{
    static QuietHost host;
    ui::setHost(&host);
}

forms::frmReplace* searchWindow(const QString& criterion, const QString& replacement)
{
    quiet();
    openTable();
    forms::frmReplace* f = frmReplace.get();
    f->cmbSearch_Click(1);
    f->cmbSearch->setEditText(criterion);
    f->cmbSearch_Change();
    if (!replacement.isEmpty()) {
        f->setMode(true);
        f->cmbReplace_Click(2);
        f->cmbReplace->setEditText(replacement);
        f->cmbReplace_Change();
    }
    return f;
}

void BM_SearchNoHit(benchmark::State& state)
{
    forms::frmReplace* f = searchWindow(QStringLiteral("Eintrag = kein solcher Eintrag"), QString());
    for (auto _ : state)
        f->btnSearch_Click();
    frmReplace.unload();
}
BENCHMARK(BM_SearchNoHit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceAll(benchmark::State& state)
{
    forms::frmReplace* f = searchWindow(QStringLiteral("Eintrag = *0"), QStringLiteral("Schrift = Courier"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f->cmbReplace->setEditText(QStringLiteral("Schrift = Font%1").arg(++round));
        f->cmbReplace_Change();
        state.ResumeTiming();
        f->btnReplaceAll_Click();
    }
    state.counters["rows_changed"] = kRows / 10;
    frmReplace.unload();
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void runSql(const QString& statement)
{
    forms::frmSql* f = frmSql.get();
    f->cmbSqlText->setEditText(statement);
    f->btnApply_Click();
    QApplication::processEvents();
}

void BM_SqlOrderBy(benchmark::State& state)
{
    quiet();
    openTable();
    for (auto _ : state)
        runSql(table::sqlExamples().at(1));
    state.counters["rows_shown"] = frmSql->nRowsResult;
    frmSql.unload();
}
BENCHMARK(BM_SqlOrderBy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SqlUpdate(benchmark::State& state)
{
    quiet();
    openTable();
    for (auto _ : state)
        runSql(table::sqlExamples().at(0));
    frmSql.unload();
}
BENCHMARK(BM_SqlUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
