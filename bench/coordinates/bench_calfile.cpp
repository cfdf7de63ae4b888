// Reading the calibration file of a large geographic map: a 10,000 × 8,000
// map whose six lines have courses of step 1, so the latitude lines are
// about 50,000 characters long.
#include "coordinates/CalFile.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

#include "BenchApp.h"
#include "BenchCalFile.h"
#include "BenchMapData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times reading a calibration file and converting positions between pixels, degrees and metric
// grid values, each conversion over 100,000 points. Map size, file path and grid reach the code
// under test through globals, so every benchmark calls a set-up function before its timed loop.
// benchMap() builds the database and the large file once; geoPoints() and setUpTurnedUtmGrid()
// call it first and then overwrite the globals for a 6000 × 4000 map. Nothing puts the large map
// back, so the file-reading benchmark has to run before those two set-ups to measure the large
// file.
constexpr int kWidth = 10000;
constexpr int kHeight = 8000;

struct BenchMap {
    QTemporaryDir dir;
    dao::Database db;
    QString cal;

    BenchMap()
    {
        // The application has to exist before the two windows below are fetched, as Qt cannot make
        // a widget without one.
        bench::ensureApp();
        doc::nMapWidth = kWidth;
        doc::nMapHeight = kHeight;
        dao::Recordset rs = bench::makeMapDataTable(dir.path() + QStringLiteral("/Karte.MDB"), db);
        rs.AddNew();
        rs.Fields(QStringLiteral("ID")) = QStringLiteral("!Unbekannt");
        rs.Fields(QStringLiteral("Typ")) = -1;
        rs.Update();
        doc::rsMapData = rs;
        frmMDI.get();
        Map.get();

        cal = dir.path() + QStringLiteral("/Karte.cal");
        bench::writeGeoCalFile(cal, kWidth, kHeight, QStringLiteral(".05"));
        coordinates::strCalFile = cal;
    }
};

BenchMap& benchMap()
{
    static BenchMap map;
    return map;
}

void BM_ReadGeographicCalFile_10000x8000(benchmark::State& state)
{
    benchMap();
    for (auto _ : state) {
        const bool ok = Read_CalFile();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["samples"] = double(coordinates::arrBVerlauf[1].size() - 1);
}
BENCHMARK(BM_ReadGeographicCalFile_10000x8000)->Unit(benchmark::kMillisecond);

// 100,000 positions on a 6000 × 4000 map whose courses have step 1, as a
// GPS or CSV import converts them: pixel to degrees (with the status-bar
// texts) and degrees back to pixels.
struct GeoPoints {
    // Both vectors run in step: degrees[i] is the position computed for pixels[i].
    std::vector<std::pair<int, int>> pixels;
    std::vector<std::pair<float, float>> degrees;
};

GeoPoints& geoPoints()
{
    static GeoPoints p = [] {
        GeoPoints g;
        // Has to come before the two sizes are set: if the call further down were the first, the
        // constructor would put 10,000 × 8,000 back over them.
        benchMap();
        doc::nMapWidth = 6000;
        doc::nMapHeight = 4000;
        const QString cal = benchMap().dir.path() + QStringLiteral("/Karte6000.cal");
        bench::writeGeoCalFile(cal, 6000, 4000, QStringLiteral("0"));
        coordinates::strCalFile = cal;
        if (!Read_CalFile())
            std::abort();
        std::mt19937 rng(3);
        // Both ends are included, so points stay at least 200 pixels from the left and top edges
        // and 300 from the right and bottom ones.
        std::uniform_int_distribution<int> x(200, 5700), y(200, 3700);
        for (int i = 0; i < 100000; ++i) {
            const int px = x(rng), py = y(rng);
            double lon = 0, lat = 0;
            coordinates::Format_GeoPosition(px, py, lon, lat);
            g.pixels.emplace_back(px, py);
            g.degrees.emplace_back(float(lon), float(lat));
        }
        return g;
    }();
    return p;
}

// texts 0: the conversion alone; 1: with the status-bar texts.
void BM_PixelToDegrees_100000(benchmark::State& state)
{
    GeoPoints& g = geoPoints();
    for (auto _ : state) {
        double lon = 0, lat = 0;
        for (const auto& [x, y] : g.pixels)
            benchmark::DoNotOptimize(state.range(0) ? coordinates::Format_GeoPosition(x, y, lon, lat)
                                                    : coordinates::Pixel_To_Grad(x, y, lon, lat));
    }
    state.counters["texts"] = double(state.range(0));
}
// Two runs over the same points; the time of the second less that of the first is the cost of the
// texts.
BENCHMARK(BM_PixelToDegrees_100000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DegreesToPixel_100000(benchmark::State& state)
{
    GeoPoints& g = geoPoints();
    int crossed = 0;
    for (auto _ : state) {
        // Reset in each round, so the counter shows the count of one pass over the points and not
        // a sum that grows with the iterations.
        crossed = 0;
        for (auto [lon, lat] : g.degrees) {
            float x = 0, y = 0;
            crossed += coordinates::Grad_To_Pixel(lon, lat, x, y) == 1;
        }
    }
    state.counters["crossed"] = crossed;
}
BENCHMARK(BM_DegreesToPixel_100000)->Unit(benchmark::kMillisecond);

// A UTM grid turned by tan 0.05 on a 6000 × 4000 map at 8 m per pixel.
void setUpTurnedUtmGrid()
{
    benchMap();
    doc::nMapWidth = 6000;
    doc::nMapHeight = 4000;
    coordinates::nGridXmap0 = coordinates::nGridXmap = 100;
    coordinates::nGridYmap0 = coordinates::nGridYmap = 100;
    coordinates::nGridRechts = 500000;
    coordinates::nGridHoch = 5400000;
    coordinates::dInclin = 0.05;
    coordinates::dMeterPerPix = 8;
}

// 100,000 Rechtswert/Hochwert pairs to map pixels.
void BM_MetricToPixel_100000(benchmark::State& state)
{
    setUpTurnedUtmGrid();
    std::mt19937 rng(4);
    // At 8 m per pixel the ranges span 40000 / 8 = 5000 by 30000 / 8 = 3750 pixels. The slope of
    // 0.05 shifts a point by up to 5000 × 0.05 = 250 pixels across, so some may land off the map;
    // inside counts the calls that return 1.
    std::uniform_int_distribution<int> r(500000, 540000), h(5370000, 5400000);
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    for (int i = 0; i < 100000; ++i)
        points.emplace_back(r(rng), h(rng));
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const auto& [rw, hw] : points) {
            std::int16_t x = 0, y = 0;
            inside += coordinates::Koord_To_Pixel(rw, hw, x, y) == 1;
        }
    }
    state.counters["inside"] = inside;
}
BENCHMARK(BM_MetricToPixel_100000)->Unit(benchmark::kMillisecond);

// 100,000 map pixels to Rechtswert/Hochwert, as the position read-out and
// the coordinate entry's mouse input convert them.
void BM_PixelToMetric_100000(benchmark::State& state)
{
    setUpTurnedUtmGrid();
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(0, 6000), y(0, 4000);
    std::vector<std::pair<std::int32_t, std::int32_t>> pixels;
    for (int i = 0; i < 100000; ++i)
        pixels.emplace_back(x(rng), y(rng));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [px, py] : pixels) {
            double rw = 0, hw = 0;
            coordinates::Pixel_To_Koord(px, py, rw, hw);
            // The sum uses both results of each call, so the compiler cannot drop the conversions
            // as unused.
            sum += rw + hw;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PixelToMetric_100000)->Unit(benchmark::kMillisecond);

}  // namespace
