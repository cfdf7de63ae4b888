// A grid of 52 × 36 squares of 111 map pixels (labels A-1 to z-36) over the
// 6000 × 4000 map, at the zoom that shows the whole map (25 %).
// BM_RedrawGridSquares: the full redraw by label mode: 1 outlines only (the
// redraw as it was before the squares were labelled), 2 labels along the
// map edge, 3 along the grid's edge, 4 a label inside each square. An empty
// map (header row only) is BM_Redraw/0/25 in bench_redraw.
#include "BenchMap.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kColumns = 52;
constexpr int kRows = 36;
constexpr int kSide = 111;

QString gridDatabase(int mode)
{
    const QString path = bench::folder().path() + QStringLiteral("/Planquadrate%1.MDB").arg(mode);
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::startEntryDatabase(path);
    const QByteArray id = QByteArray("Plan") + char(31);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?)", -1, &row, nullptr);
    auto add = [&](const QByteArray& eintrag, const char* schrift, int groesse, int hg, int x, int y, int w, int h,
                   int typ) {
        sqlite3_bind_text(row, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 2, eintrag.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 3, schrift, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(row, 4, groesse);
        sqlite3_bind_int(row, 5, hg);
        sqlite3_bind_int(row, 6, x);
        sqlite3_bind_int(row, 7, y);
        sqlite3_bind_int(row, 8, w);
        sqlite3_bind_int(row, 9, h);
        sqlite3_bind_int(row, 10, typ);
        sqlite3_step(row);
        sqlite3_reset(row);
    };
    add("   111 * 111 m", "Arial", 10, 14, 100, mode, kColumns * kSide, kRows * kSide, 17);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            const char letter = c <= 26 ? char('A' + c - 1) : char('a' + c - 27);
            add(QByteArray(1, letter) + '-' + QByteArray::number(r), "0 - m", 100, 15, (c - 1) * kSide,
                (r - 1) * kSide, kSide, kSide, 16);
        }
    sqlite3_finalize(row);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_RedrawGridSquares(benchmark::State& state)
{
    const int mode = int(state.range(0));
    bench::OpenedMap map(state, gridDatabase(mode), 4.0f);
    for (auto _ : state)
        mapview::Redraw_Map();
    if (!map)
        return;
    state.counters["mode"] = map->Planqadr;
    state.counters["squares"] = kColumns * kRows;
}
BENCHMARK(BM_RedrawGridSquares)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
