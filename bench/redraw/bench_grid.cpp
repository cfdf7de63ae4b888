// The coordinate grid of the 6000 × 4000 map: a graticule read from a
// calibration file whose six lines have courses of step 1 (10' of latitude
// and of longitude), divided into about 40 lines per family.
// BM_GridReadAndDivide: the read with the division and its construction
// marks. BM_RedrawGrid: the full redraw of the map without entries, grid
// hidden (0) or shown (1), at the whole-map zoom (25 %) and at 100 %; the
// difference is the grid's share of a redraw. BM_GridDraw: the grid's
// drawing alone.
#include "BenchCalFile.h"
#include "BenchMap.h"
#include "coordinates/CalFile.h"
#include "coordinates/GeoGrid.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/MapDocument.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"

#include <benchmark/benchmark.h>

namespace {

// A division of 15" gives 40 lines over the calibrated 10'.
const QString kDivision = QStringLiteral(".0041666667");

// The map opened with its grid read; a read that fails stops the benchmark.
bench::OpenedMap& openWithGrid(bench::OpenedMap& map)
{
    if (!map)
        return map;
    static const QString cal = [] {
        const QString path = bench::folder().path() + QStringLiteral("/Gitter.cal");
        bench::writeGeoCalFile(path, 6000, 4000, kDivision, {"+ 50°36'00,00", "+ 50°31'00,00", "+ 50°26'00,00"});
        return path;
    }();
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
    coordinates::strCalFile = cal;
    if (!Read_CalFile())
        map.fail(QStringLiteral("reading ") + cal);
    return map;
}

void lineCounters(benchmark::State& state)
{
    state.counters["latitudes"] = double(coordinates::arrBText.size() - 1);
    state.counters["longitudes"] = double(coordinates::arrLText.size() - 1);
}

void BM_GridReadAndDivide(benchmark::State& state)
{
    bench::OpenedMap map(state, 0, 4.0f);
    openWithGrid(map);
    for (auto _ : state) {
        if (!Read_CalFile()) {
            map.fail(QStringLiteral("reading the grid"));
            break;
        }
    }
    if (!map)
        return;
    lineCounters(state);
}
BENCHMARK(BM_GridReadAndDivide)->Unit(benchmark::kMillisecond);

void BM_RedrawGrid(benchmark::State& state)
{
    bench::OpenedMap map(state, 0, state.range(0) == 100 ? 1.0f : 4.0f);
    openWithGrid(map);
    doc::bGridShow = map && state.range(1) != 0;
    for (auto _ : state)
        mapview::Redraw_Map();
    doc::bGridShow = false;
    if (!map)
        return;
    state.counters["zoom_pct"] = double(state.range(0));
    state.counters["grid_kind"] = map->Grid;
    lineCounters(state);
}
BENCHMARK(BM_RedrawGrid)->ArgsProduct({{25, 100}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_GridDraw(benchmark::State& state)
{
    bench::OpenedMap map(state, 0, state.range(0) == 100 ? 1.0f : 4.0f);
    openWithGrid(map);
    for (auto _ : state)
        coordinates::Draw_GeoGrid();
    if (!map)
        return;
    state.counters["zoom_pct"] = double(state.range(0));
    lineCounters(state);
}
BENCHMARK(BM_GridDraw)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
