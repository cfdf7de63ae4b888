// The calibration tool's map view on a 6000 × 4000 map in a main window of
// about 1600 × 1100 pixels, with nine labelled reference points drawn over
// the map: the view rebuild with its redraw at 100 %, one scroll change,
// the first switch to 25 % (the half and quarter pictures are made) and a
// later one (they are kept).
#include "BenchApp.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "platform/gdi/BmpFile.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The tool with the large map open at 100 %, once per program.
tiklon::forms::Map& openLargeMap()
{
    static bool opened = false;
    if (!opened) {
        opened = true;
        bench::ensureApp();
        vb::setStringTable(vb::StringTable::Tiklon);
        vb::setProgramFolder(folder().path());
        const QString path = folder().path() + QStringLiteral("/Gross.bmp");
        gdi::saveBmp(bench::largeMapPicture(), path, 11811, 11811);
        tiklon::forms::frmMDI& main = *tiklon::frmMDI;
        main.resize(1600, 1100);
        main.show();
        tiklon::Load_MapImage(path);
        tiklon::Dim_Geo_Linien();
        for (int i = 1; i <= 9; ++i) {
            tiklon::GeoRfptRecord& point = tiklon::arrGeoRfPkt[size_t(i)];
            point.xPix = 150 * i;
            point.yPix = 90 * i;
            point.xTxt = point.xPix + 20;
            point.yTxt = point.yPix - 30;
            point.InfoText = QStringLiteral("P%1\r\nLänge : 10,%2\r\nBreite: 48,%3").arg(i).arg(i * 111111).arg(i * 7777);
        }
        tiklon::Map->Grid = 18;
    }
    return *tiklon::Map;
}

void BM_ViewRebuildWithRedrawAt100(benchmark::State& state)
{
    tiklon::forms::Map& map = openLargeMap();
    tiklon::Set_Zoom(1);
    map.Tag = QStringLiteral("Map");
    for (auto _ : state)
        tiklon::Update_MapView();
    state.counters["view_w"] = map.ViewBr;
    state.counters["view_h"] = map.ViewHo;
}
BENCHMARK(BM_ViewRebuildWithRedrawAt100)->Unit(benchmark::kMillisecond);

void BM_OneScrollChange(benchmark::State& state)
{
    tiklon::forms::Map& map = openLargeMap();
    tiklon::Set_Zoom(1);
    int position = 40;
    for (auto _ : state) {
        position = position == 40 ? 41 : 40;
        map.HScroller->setValue(position);
    }
}
BENCHMARK(BM_OneScrollChange)->Unit(benchmark::kMillisecond);

void BM_FirstSwitchTo25(benchmark::State& state)
{
    tiklon::forms::Map& map = openLargeMap();
    for (auto _ : state) {
        state.PauseTiming();
        tiklon::Set_Zoom(1);
        for (int i = 1; i <= 3; ++i) {
            map.MapClip[i].clear();
            map.MapClip[i].Tag = QStringLiteral("0");
        }
        state.ResumeTiming();
        tiklon::Set_Zoom(4);
    }
}
BENCHMARK(BM_FirstSwitchTo25)->Unit(benchmark::kMillisecond);

void BM_NextSwitchTo25(benchmark::State& state)
{
    openLargeMap();
    tiklon::Set_Zoom(4);
    for (auto _ : state) {
        state.PauseTiming();
        tiklon::Set_Zoom(1);
        state.ResumeTiming();
        tiklon::Set_Zoom(4);
    }
}
BENCHMARK(BM_NextSwitchTo25)->Unit(benchmark::kMillisecond);

}  // namespace
