// The calibration tool's map view on a 6000 × 4000 map in a main window of
// about 1600 × 1100 pixels, with nine labelled reference points drawn over
// the map: the view rebuild with its redraw at 100 %, one scroll change,
// the first switch to 25 % (the half and quarter pictures are made) and a
// later one (they are kept). With a metric grid instead: one edge-scroll
// step of a mouse movement with a button held, and one movement with the
// position read-out.
#include "BenchApp.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "platform/ui/MousePointer.h"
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

// A metric grid over the large map: a line every 100 map pixels both ways,
// slightly turned, labelled; the labelled points are not drawn with it.
// Going out of scope puts the points' grid back.
struct MetricGrid {
    MetricGrid()
    {
        tiklon::forms::Map& map = openLargeMap();
        tiklon::Set_Zoom(1);
        tiklon::nGridXmap = 1000;
        tiklon::nGridYmap = 1000;
        tiklon::nGridX0 = 612000;
        tiklon::nGridY0 = 5345000;
        tiklon::nGwidth = 1000;
        tiklon::dGridXline = 100;
        tiklon::dGridYline = 100;
        tiklon::dInclin = 0.01;
        tiklon::nGridRA = 1;
        tiklon::nLabel = 1;
        tiklon::strZone = QStringLiteral("32U");
        map.Grid = 20;
        ui::setMousePointer(&map, ui::vbDefault);
        tiklon::Redraw_Map();
    }
    ~MetricGrid() { tiklon::Map->Grid = 18; }
};

void BM_EdgeScrollStepWithMetricGrid(benchmark::State& state)
{
    const MetricGrid grid;
    tiklon::forms::Map& map = *tiklon::Map;
    map.HScroller->setValue(50);
    const float right = float(map.width() - 10);
    bool toRight = true;
    for (auto _ : state) {
        // Left button held near an edge: one step of the bar, with its redraw.
        map.Form_MouseMove(1, 0, toRight ? right : 10.0f, 300);
        toRight = !toRight;
    }
    state.counters["value"] = map.HScroller->value();
}
BENCHMARK(BM_EdgeScrollStepWithMetricGrid)->Unit(benchmark::kMillisecond);

void BM_MouseMoveWithMetricReadOut(benchmark::State& state)
{
    const MetricGrid grid;
    tiklon::forms::Map& map = *tiklon::Map;
    tiklon::frmMDI->mnuPosKoordinaten_Click();
    float x = 200;
    for (auto _ : state) {
        map.Form_MouseMove(0, 0, x, 300);
        x = x == 200 ? 201 : 200;
    }
    tiklon::frmMDI->mnuPosPix_Click();
}
BENCHMARK(BM_MouseMoveWithMetricReadOut)->Unit(benchmark::kMicrosecond);

}  // namespace
