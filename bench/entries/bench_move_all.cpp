// Moving all entries at once over 10,000 entries of a 6000 × 4000 map at
// zoom 1: 9,800 texts with feet and 200 lines of 500 vertices each. One
// pass each, as Move_Eintraege runs it: BM_ShiftPreview draws the red marks
// of a shift, BM_ShiftApply writes every position (back and forth by 10
// pixels), BM_RotatePreview draws the spirals of a 10° turn that halves
// every distance from a fixed point amid the map.
#include "BenchMap.h"
#include "document/EntryDatabase.h"
#include "entries/MoveEntries.h"
#include "mainwindow/frmMDI.h"
#include "mapview/frmMoveObjects.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString moveDatabase()
{
    const QString path = bench::folder().path() + QStringLiteral("/Verschieben.MDB");
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::startEntryDatabase(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, 'Arial', 10, 0, 15, 0, ?, ?, ?, ?, ?)", -1, &st, nullptr);
    for (int i = 0; i < 10000; ++i) {
        const bool line = i % 50 == 0;
        const QByteArray id = (line ? QByteArray("Linie") : QByteArray("Text")) + QByteArray::number(i + 1);
        const int x = 100 + (i * 37) % 5700, y = 100 + (i * 53) % 3700;
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, x);
        sqlite3_bind_int(st, 4, y);
        sqlite3_bind_int(st, 5, line ? 2 : x + 40);
        sqlite3_bind_int(st, 6, line ? 1 : y + 40);
        sqlite3_bind_int(st, 7, line ? 4 : 1);
        sqlite3_step(st);
        sqlite3_reset(st);
        if (line)
            bench::addPointTable(db, id, 500,
                                 [&](int k) { return QPoint(100 + (x + k * 11) % 5700, 100 + (y + k * 7) % 3700); });
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void openMoveMap()
{
    bench::openDatabaseAt(moveDatabase(), 1.0f);
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
}

void BM_ShiftPreview(benchmark::State& state)
{
    openMoveMap();
    for (auto _ : state)
        entries::detail::movePass(10, 10, 1, true);
}
BENCHMARK(BM_ShiftPreview)->Unit(benchmark::kMillisecond);

void BM_ShiftApply(benchmark::State& state)
{
    openMoveMap();
    float step = 10;
    for (auto _ : state) {
        entries::detail::movePass(step, step, 1, false);
        step = -step;
    }
}
BENCHMARK(BM_ShiftApply)->Unit(benchmark::kMillisecond);

void BM_RotatePreview(benchmark::State& state)
{
    openMoveMap();
    forms::frmMoveObjects& dialog = *::frmMoveObjects;
    // The fixed point: a text moved to the middle of the map.
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Xmap") = 3000;
    doc::rsMapData.Fields("Ymap") = 2000;
    doc::rsMapData.Update();
    dialog.FixLsz = doc::rsMapData.Bookmark();
    dialog.FixEintrag = doc::rsMapData.Fields("Eintrag").Value().toString().trimmed();
    dialog.XFix = 3000;
    dialog.Dehn = -0.5;
    dialog.Bogen = 10 * 3.14159265358979 / 180;
    for (auto _ : state)
        entries::detail::movePass(0, 0, 4, true);
    ::frmMoveObjects.unload();
}
BENCHMARK(BM_RotatePreview)->Unit(benchmark::kMillisecond);

}  // namespace
