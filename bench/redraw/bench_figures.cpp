// Figures on the 6000 × 4000 map in the window of about 1600 × 1000.
// BM_RedrawFigures: 1,000 figures of 50 to 300 map pixels, every kind, a
// third each opaque, transparent and hatched (patterns 2 to 7 with stored
// textures), at the whole-map zoom (spread over the map, width 1: the
// surface's hatch) and at 100 % (all in the window, width 2: the stored
// textures). BM_TexturBerechnen: the hatch of an ellipse of 1,000² and
// 4,000² window pixels, pattern 7, stored in its point table.
#include "BenchMap.h"
#include "entries/LinesAreas.h"
#include "entries/PointTables.h"
#include "mapview/Figures.h"
#include "mapview/Redraw.h"
#include "platform/gdi/Region.h"

#include <benchmark/benchmark.h>

namespace {

using bench::folder;

// Spread over the whole map, or packed into the window at 100 %.
QString figureDatabase(bool packed)
{
    const QString path =
        folder().path() + (packed ? QStringLiteral("/FigurenFenster.MDB") : QStringLiteral("/Figuren.MDB"));
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::startEntryDatabase(path);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, 'Figur', ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &row,
                       nullptr);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(50, 300), colour(0, 13);
    std::uniform_int_distribution<int> px(0, packed ? 1250 : 5650), py(0, packed ? 650 : 3650);
    for (int i = 0; i < 1000; ++i) {
        const QByteArray name = "Figur" + QByteArray::number(i + 1);
        const int typ = 20 + i % 4;
        const int w = size(rng);
        const int h = typ == 21 || typ == 23 ? w : size(rng);
        const int x = px(rng), y = py(rng);
        const int third = i % 3;
        const int pattern = 2 + (i / 3) % 6;
        const QByteArray schrift = third == 0 ? "F 1" : third == 1 ? "F-1" : "F " + QByteArray::number(pattern);
        // Width 2 on the map window at 100 %, half of them framed.
        const int ra = i % 2 ? 200 + colour(rng) : -200;
        sqlite3_bind_text(row, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 2, schrift.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(row, 3, colour(rng));
        sqlite3_bind_int(row, 4, colour(rng));
        sqlite3_bind_int(row, 5, ra);
        sqlite3_bind_int(row, 6, x);
        sqlite3_bind_int(row, 7, y);
        sqlite3_bind_int(row, 8, w);
        sqlite3_bind_int(row, 9, h);
        sqlite3_bind_int(row, 10, typ);
        sqlite3_step(row);
        sqlite3_reset(row);
        // The texture as the map window stores it at 100 % and width 2:
        // spacing 8, diagonals 12.
        std::vector<QPoint> points{{-16000, third == 2 ? 8 : -1}};
        if (third == 2) {
            const gdi::Region region = typ >= 22 ? gdi::CreateEllipticRgn(x, y, x + w, y + h)
                                                 : gdi::CreateRectRgn(x, y, x + w, y + h);
            mapview::walkHatch(region, x - 1, y - 1, x + w + 1, y + h + 1, 8, 12, pattern,
                               [&](int a, int b, int c, int d) {
                                   points.emplace_back(a, b);
                                   points.emplace_back(c, d);
                               });
        }
        bench::addPointTable(db, name, int(points.size()), [&](int k) { return points[size_t(k)]; });
    }
    sqlite3_finalize(row);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_RedrawFigures(benchmark::State& state)
{
    const bool whole = state.range(0) != 100;
    bench::OpenedMap map(state, figureDatabase(!whole), whole ? 4.0f : 1.0f);
    for (auto _ : state)
        mapview::Redraw_Map();
    if (!map)
        return;
    state.counters["regions"] = map->RcNr;
    state.counters["zoom_pct"] = double(state.range(0));
}
BENCHMARK(BM_RedrawFigures)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_TexturBerechnen(benchmark::State& state)
{
    const int side = int(state.range(0));
    bench::OpenedMap map(state, figureDatabase(true), 1.0f);
    if (!map)
        return;
    map->SX = 0;
    map->SY = 0;
    map->surface().setDrawWidth(1);
    entries::strPunkttabelle = QStringLiteral("Figur3");
    const gdi::Region region = gdi::CreateEllipticRgn(0, 0, side, side);
    for (auto _ : state) {
        int x1 = 0, y1 = 0, x2 = side, y2 = side;
        mapview::Textur_Berechnen(region, x1, y1, x2, y2, 7, QStringLiteral("Map"));
        if (map.failedWork("Textur_Berechnen"))
            break;
    }
    if (!map)
        return;
    state.counters["rows"] = double(doc::dbMap.OpenRecordset(QStringLiteral("Figur3")).RecordCount());
}
BENCHMARK(BM_TexturBerechnen)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
