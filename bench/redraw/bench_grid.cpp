// The coordinate grid of a 6000 × 4000 map: a graticule read from a
// calibration file whose six lines have courses of step 1, divided into
// about 35 lines of latitude and 55 of longitude. BM_GridReadAndDivide: the
// read with the division (and its construction marks). BM_GridDraw: the
// grid's share of a full redraw, Draw_GeoGrid alone, at the whole-map zoom
// (25 %) and at 100 %.
#include "BenchCalFile.h"
#include "BenchMap.h"
#include "coordinates/CalFile.h"
#include "coordinates/GeoGrid.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "mapview/Zoom.h"

#include <benchmark/benchmark.h>

namespace {

forms::Map& openWithGrid(float zoom)
{
    forms::Map& map = bench::openAt(0, zoom);
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
    static const QString cal = [] {
        const QString path = bench::folder().path() + QStringLiteral("/Gitter.cal");
        bench::writeGeoCalFile(path, 6000, 4000, QStringLiteral(".003"));
        return path;
    }();
    coordinates::strCalFile = cal;
    Read_CalFile();
    doc::bGridShow = true;
    return map;
}

void BM_GridReadAndDivide(benchmark::State& state)
{
    openWithGrid(4.0f);
    for (auto _ : state) {
        const bool ok = Read_CalFile();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["latitudes"] = double(coordinates::arrBText.size() - 1);
    state.counters["longitudes"] = double(coordinates::arrLText.size() - 1);
}
BENCHMARK(BM_GridReadAndDivide)->Unit(benchmark::kMillisecond);

void BM_GridDraw(benchmark::State& state)
{
    openWithGrid(state.range(0) == 100 ? 1.0f : 4.0f);
    for (auto _ : state)
        coordinates::Draw_GeoGrid();
    state.counters["zoom_pct"] = double(state.range(0));
    state.counters["latitudes"] = double(coordinates::arrBText.size() - 1);
    state.counters["longitudes"] = double(coordinates::arrLText.size() - 1);
}
BENCHMARK(BM_GridDraw)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
