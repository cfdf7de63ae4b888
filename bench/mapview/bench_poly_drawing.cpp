// Starting and drawing lines on the 6000 × 4000 map at 100 %.
// BM_StartLine: Poly_Neu on a map with 998 lines of 100 vertices each (goal
// under 20 ms). BM_FreehandStroke: 5,000 vertices through Poly_Eingabe, one
// per mouse movement (goal under 1 s in all).
#include "BenchMap.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"

#include <benchmark/benchmark.h>

namespace {

using bench::folder;

QString linesDatabase()
{
    const QString path = folder().path() + QStringLiteral("/Zeichnen.MDB");
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::startEntryDatabase(path);
    for (int i = 1; i <= 998; ++i) {
        const QByteArray name = "Linie" + QByteArray::number(i);
        sqlite3_exec(db,
                     ("INSERT INTO MapData VALUES ('" + name + "', '" + name +
                      "', 'Arial', -12, 0, 15, 0, 100, 100, 1, 1, 4)")
                         .constData(),
                     nullptr, nullptr, nullptr);
        bench::addPointTable(db, name, 100, [&](int k) { return QPoint((i * 7 + k * 13) % 6000, (i * 3 + k * 11) % 4000); });
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void startLine(forms::Map& map)
{
    frmMDI->PolyDraw = 1;
    frmMDI->PolyNew = false;
    map.XCross = 100;
    map.YCross = 80;
    entries::Poly_Neu();
}

// Takes the new line away again, so every run starts alike.
void dropNewLine()
{
    doc::rsMapData.MoveLast();
    if (doc::rsMapData.Fields("Eintrag").Value().toString() == QLatin1String("Entwurf"))
        doc::rsMapData.Delete();
    doc::dbMap.DeleteTableDef(entries::strNeueTabelle);
    frmMDI->PolyDraw = -1;
    frmMDI->PolyNew = false;
}

void BM_StartLine(benchmark::State& state)
{
    bench::mapWindow();  // the application first: the database is made from its folder
    forms::Map& map = bench::openDatabaseAt(linesDatabase(), 1.0f);
    for (auto _ : state) {
        startLine(map);
        state.PauseTiming();
        if (entries::strNeueTabelle != QLatin1String("Linie999"))
            state.SkipWithError("not started");
        dropNewLine();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartLine)->Unit(benchmark::kMillisecond);

void BM_FreehandStroke(benchmark::State& state)
{
    bench::mapWindow();  // the application first: the database is made from its folder
    forms::Map& map = bench::openDatabaseAt(linesDatabase(), 1.0f);
    for (auto _ : state) {
        state.PauseTiming();
        startLine(map);
        state.ResumeTiming();
        for (int i = 0; i < 5000; ++i) {
            int x = 20 + i % 1200;
            int y = 20 + (i / 1200) * 100 + (i % 7);
            entries::Poly_Eingabe(0, x, y);
        }
        state.PauseTiming();
        if (entries::nFigDrawState != 5000)
            state.SkipWithError("vertices missing");
        dropNewLine();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FreehandStroke)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
