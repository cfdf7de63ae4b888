// The graticule of a geographic calibration on a 10,000 × 10,000 map: the
// nine reference points of the Lambert conformal conic sheet of the tests
// (tests/fixtures/calibration/sheets/lcc-points.tsv), the graticule at
// 0.02° (several hundred lines per family) computed with its feedback
// drawing, and drawn in a window of about 1600 × 1000 pixels.
#include "BenchApp.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Graticule.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "platform/gdi/BmpFile.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/TestUiHost.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers every message box with its escape answer (the line limit of a
// family is reached on this map) and counts them.
struct QuietHost : ui::TestUiHost {
    QuietHost()
    {
        onFailure = [](const QString&) {};
    }
};

QuietHost& quietHost()
{
    static QuietHost host;
    return host;
}

struct Point {
    int n;
    double lon, lat;
    int x, y;
};

// lcc-points.tsv's "P" rows.
constexpr Point kPoints[] = {
    {1, 8.5, 49.0, 299, 313},   {2, 10.0, 49.0, 1396, 323},  {3, 11.5, 49.0, 2494, 313},
    {4, 8.5, 48.5, 288, 869},   {5, 10.0, 48.5, 1396, 879},  {6, 11.5, 48.5, 2504, 869},
    {7, 8.5, 48.0, 277, 1424},  {8, 10.0, 48.0, 1396, 1435}, {9, 11.5, 48.0, 2515, 1424},
};

// The tool in a main window of 1600 × 1100 with a small picture (the
// graticule needs only the map's size), the calibration on a map of
// 10,000 × 10,000 pixels fitted once.
tiklon::forms::Map& calibrated()
{
    static QTemporaryDir dir;
    static bool done = false;
    if (!done) {
        done = true;
        bench::ensureApp();
        ui::setHost(&quietHost());
        vb::setStringTable(vb::StringTable::Tiklon);
        vb::setProgramFolder(dir.path());
        const QString path = dir.path() + QStringLiteral("/Gitter.bmp");
        QImage picture(2000, 1400, QImage::Format_RGB888);
        picture.fill(Qt::white);
        gdi::saveBmp(picture, path, 11811, 11811);
        tiklon::forms::frmMDI& main = *tiklon::frmMDI;
        main.resize(1600, 1100);
        main.show();
        tiklon::Load_MapImage(path);
        tiklon::Map->Grid = 18;
        tiklon::nMapWidth = 10000;
        tiklon::nMapHeight = 10000;
        tiklon::strMapPath = path;
        tiklon::Dim_Geo_Linien();
        tiklon::nGeoFormat = true;
        for (const Point& p : kPoints) {
            tiklon::GeoRfptRecord& r = tiklon::arrGeoRfPkt[size_t(p.n)];
            r.xPix = p.x;
            r.yPix = p.y;
            r.Lon = p.lon;
            r.Lat = p.lat;
            tiklon::arrRefPkt[size_t(p.n)].Status = true;
        }
        for (std::int16_t k = 1; k <= 3; ++k)
            tiklon::Make_Ref_Geolines(k, k);
        tiklon::Complete_GeoLines();
        tiklon::nGridHG = 12;
        tiklon::nGridRA = 1;
        tiklon::nLabel = 1;
    }
    return *tiklon::Map;
}

void BM_CalcGeoGrid(benchmark::State& state)
{
    calibrated();
    quietHost().reset();
    for (auto _ : state)
        tiklon::Calc_GeoGrid(0.02f);
    state.counters["lat_lines"] = double(tiklon::arrBGridLines.size() - 1);
    state.counters["lon_lines"] = double(tiklon::arrLGridLines.size() - 1);
    state.counters["points_per_line"] = double(tiklon::arrBGridPts.back().size() - 1);
    state.counters["messages"] = double(quietHost().messages().size());
}
BENCHMARK(BM_CalcGeoGrid)->Unit(benchmark::kMillisecond);

void BM_DrawGeoGrid(benchmark::State& state)
{
    tiklon::forms::Map& map = calibrated();
    tiklon::Calc_GeoGrid(0.02f);
    tiklon::dDiv = 0.02f;
    for (auto _ : state)
        tiklon::Draw_GeoGrid();
    state.counters["view_w"] = map.ViewBr;
    state.counters["view_h"] = map.ViewHo;
    state.counters["labels"] = double(tiklon::writtenGeoLabels().size());
}
BENCHMARK(BM_DrawGeoGrid)->Unit(benchmark::kMillisecond);

}  // namespace
