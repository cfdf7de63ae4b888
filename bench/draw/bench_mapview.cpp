// Speed of the map view: a rebuild at 100 %, and switching to 25 % the
// first time (building the half and quarter pictures) and again.
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"

#include "BenchApp.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// A 6000 × 4000 map in a main window whose map view is about 1600 × 1000.
forms::Map& mapWindow()
{
    bench::ensureApp();
    static forms::Map* map = [] {
        frmMDI->resize(1620, 1110);
        frmMDI->show();
        QApplication::processEvents();
        forms::Map* m = Map.get();
        m->MapClip[0].setPicture(bench::largeMapPicture());
        m->Tag = QStringLiteral("Map");
        mapview::Update_MapView();
        return m;
    }();
    return *map;
}

// Back to 100 % without a rebuild, the levels forgotten or kept.
void backToFull(forms::Map& map, bool forgetLevels)
{
    if (forgetLevels) {
        for (int i = 1; i <= 3; ++i) {
            map.MapClip[i].clear();
            map.MapClip[i].Tag = QStringLiteral("0");
        }
    }
    map.Bzf = 1;
    map.kn = 0;
}

void BM_UpdateMapViewAtFullSize(benchmark::State& state)
{
    forms::Map& map = mapWindow();
    backToFull(map, false);
    mapview::Update_MapView();
    for (auto _ : state)
        mapview::Update_MapView();
    state.counters["view_px"] = double(map.ViewBr) * map.ViewHo;
}
BENCHMARK(BM_UpdateMapViewAtFullSize)->Unit(benchmark::kMillisecond);

void BM_FirstSwitchToQuarter(benchmark::State& state)
{
    forms::Map& map = mapWindow();
    for (auto _ : state) {
        state.PauseTiming();
        backToFull(map, true);
        state.ResumeTiming();
        mapview::Set_Zoom(4);
    }
}
BENCHMARK(BM_FirstSwitchToQuarter)->Unit(benchmark::kMillisecond);

void BM_NextSwitchToQuarter(benchmark::State& state)
{
    forms::Map& map = mapWindow();
    mapview::Set_Zoom(4);
    for (auto _ : state) {
        state.PauseTiming();
        backToFull(map, false);
        state.ResumeTiming();
        mapview::Set_Zoom(4);
    }
}
BENCHMARK(BM_NextSwitchToQuarter)->Unit(benchmark::kMillisecond);

}  // namespace
