// The full redraw of lines and areas on the 6000 × 4000 map in the window of
// about 1600 × 1000. BM_RedrawLines: 1,000 lines of 100 vertices (a quarter
// each solid, dashed width 2, framed, smoothed) at 25 % (whole map) and 100 %.
// BM_RedrawAreas: 1,000 areas of 100 vertices (a quarter smoothed, a quarter
// transparent) at 25 %. The ...First variants drop the kept vertices before
// each redraw: the first redraw after opening, which reads every point table.
#include "BenchMap.h"
#include "entries/PointTables.h"
#include "mapview/Redraw.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using bench::folder;

void exec(sqlite3* db, const QByteArray& sql)
{
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

// A map database of 1,000 lines or areas of 100 vertices each.
QString polyDatabase(bool areas)
{
    const QString path = folder().path() + (areas ? QStringLiteral("/Flaechen.MDB") : QStringLiteral("/Linien.MDB"));
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::startEntryDatabase(path);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, 'Weg', 'Arial', -1, ?, ?, ?, 0, 0, ?, ?, ?)", -1, &row,
                       nullptr);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> px(200, 5800), py(200, 3800), step(-40, 40), radius(30, 120), colour(0, 13);
    for (int i = 0; i < 1000; ++i) {
        const QByteArray name = (areas ? "Flaeche" : "Linie") + QByteArray::number(i + 1);
        const int kind = i % 4;
        int typ = 4, yline = 1, ra = -1, xline = 2;
        if (areas) {
            typ = kind == 1 ? 40 : 4;
            yline = kind == 2 ? -1 : 1;
            ra = 100 + colour(rng);
        } else if (kind == 1) {
            yline = 2;  // dashed
        } else if (kind == 2) {
            ra = 109;  // framed in light blue
        } else if (kind == 3) {
            typ = 40;
        }
        sqlite3_bind_text(row, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(row, 2, colour(rng));
        sqlite3_bind_int(row, 3, colour(rng));
        sqlite3_bind_int(row, 4, ra);
        sqlite3_bind_int(row, 5, xline);
        sqlite3_bind_int(row, 6, yline);
        sqlite3_bind_int(row, 7, typ);
        sqlite3_step(row);
        sqlite3_reset(row);
        int x = px(rng), y = py(rng);
        const int r = radius(rng);
        bench::addPointTable(db, name, 100, [&](int k) {
            if (areas) {
                const double a = k * 2 * 3.14159265 / 100;
                const int vx = x + int(r * std::cos(a)) + step(rng) / 8;  // x draws first, as before
                return QPoint(vx, y + int(r * std::sin(a)) + step(rng) / 8);
            }
            x = std::clamp(x + step(rng), 0, 5999);
            y = std::clamp(y + step(rng), 0, 3999);
            return QPoint(x, y);
        });
    }
    sqlite3_finalize(row);
    exec(db, "COMMIT");
    sqlite3_close(db);
    return path;
}

void run(benchmark::State& state, bool areas, float zoom, bool first)
{
    bench::OpenedMap map(state, polyDatabase(areas), zoom);
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            entries::clearPointTables();
            state.ResumeTiming();
        }
        mapview::Redraw_Map();
    }
    if (!map)
        return;
    state.counters["regions"] = map->RcNr;
}

void BM_RedrawLines(benchmark::State& state)
{
    run(state, false, state.range(0) == 100 ? 1.0f : 4.0f, false);
}
BENCHMARK(BM_RedrawLines)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RedrawLinesFirst(benchmark::State& state)
{
    run(state, false, 4.0f, true);
}
BENCHMARK(BM_RedrawLinesFirst)->Unit(benchmark::kMillisecond);

void BM_RedrawAreas(benchmark::State& state)
{
    run(state, true, 4.0f, false);
}
BENCHMARK(BM_RedrawAreas)->Unit(benchmark::kMillisecond);

void BM_RedrawAreasFirst(benchmark::State& state)
{
    run(state, true, 4.0f, true);
}
BENCHMARK(BM_RedrawAreasFirst)->Unit(benchmark::kMillisecond);

}  // namespace
