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
#include "table/frmImport.h"
#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "mapview/Map.h"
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

// Answers every message box with the same answer and records nothing of note.
struct QuietHost : ui::TestUiHost {
    explicit QuietHost(int answer = ui::vbYes) : answer_(answer) { onFailure = [](const QString&) {}; }
    int messageBox(const ui::MessageRequest& request) override
    {
        (void)request;
        return answer_;
    }
    int answer_;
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

// BM_Import: one import run of 2,000 rows (1,800 texts, 200 lines of 100
// vertices, no duplicates) into a map of 10,000 rows, with positions
// converted through both grids (the source made for a map of half the
// pixel size). The closing question is answered No; the map's redraw counts.
QString importSource()
{
    const QString path = bench::folder().path() + QStringLiteral("/Quelle.MDB");
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::startEntryDatabase(path);
    sqlite3_exec(db,
                 "UPDATE MapData SET Schrift = 'Quelle.bmp', Xmap = 3000, Ymap = 2000;"
                 "INSERT INTO MapData VALUES ('Gitter', 'GK R3500000 H5540000', '0', 100, 0, 0, 0, 0, 0, 50, 50, 15)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, 'Arial', 20, 0, 15, 1234, ?, ?, ?, 0, ?)", -1, &st,
                       nullptr);
    for (int i = 0; i < 2000; ++i) {
        const bool line = i % 10 == 0;
        const QByteArray id = (line ? QByteArray("Linie") : QByteArray("Import")) + QByteArray::number(i + 1);
        const QByteArray text = QByteArray("Quelle ") + QByteArray::number(i + 1);
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, 10 + i % 2900);
        sqlite3_bind_int(st, 4, 10 + (i * 7) % 1900);
        sqlite3_bind_int(st, 5, line ? 2 : 0);
        sqlite3_bind_int(st, 6, line ? 4 : 1);
        sqlite3_step(st);
        sqlite3_reset(st);
        if (line)
            bench::addPointTable(db, id, 100, [i](int k) { return QPoint(10 + (i + k * 13) % 2900, 10 + k * 19); });
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_Import(benchmark::State& state)
{
    static QuietHost host(ui::vbNo);
    ui::setHost(&host);
    bench::openAt(10000, 1.f);
    const QString source = importSource();
    const QString target = bench::entryDatabase(10000);
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::openFreshCopy(target, QStringLiteral("Ziel"));
        frmMDI->Karte = true;
        doc::nMapWidth = 6000;
        doc::nMapHeight = 4000;
        // The open map's grid: 1 metre a pixel through the same reference point.
        Map->Grid = 22;
        coordinates::nGridXmap0 = 0;
        coordinates::nGridYmap0 = 0;
        coordinates::nGridRechts = 3500000;
        coordinates::nGridHoch = 5540000;
        coordinates::dInclin = 0;
        coordinates::dMeterPerPix = 1;
        forms::frmImport* f = frmImport.get();
        host.answerFile(source);
        f->btnFile_Click();
        f->optAll->setChecked(true);
        f->optAll_Click();
        QApplication::processEvents();
        state.ResumeTiming();
        f->btnAdd_Click();
        QApplication::processEvents();
        state.PauseTiming();
        written = table::import::state().nImportCount;
        frmImport.unload();
        state.ResumeTiming();
    }
    state.counters["rows_written"] = written;
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
