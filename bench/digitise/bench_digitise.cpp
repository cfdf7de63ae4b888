// Speed of the area digitiser's colour trace on a large scanned map: a
// 10,000 × 10,000 picture with a lake whose ragged shore gives several
// thousand boundary points. Timed from the click to the finished outline,
// once run directly on the picture and once through the map window at the
// zoom that shows the whole map, with the shares of the start search, the
// walk and the thinning.
#include "BenchMap.h"
#include "entries/ColourTrace.h"
#include "entries/Palette.h"
#include "entries/frmDigi.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSide = 10000;
constexpr int kCentre = kSide / 2;

// The shore's distance from the lake's centre at angle a.
double shore(double a)
{
    return 2600 + 260 * std::sin(3 * a) + 120 * std::sin(11 * a + 1) + 45 * std::sin(37 * a + 2) +
           12 * std::sin(149 * a + 0.5);
}

// Small per-pixel noise, as a scan has it.
int noise(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return int((h >> 15) % 17) - 8;
}

// Beige land with its noise around a blue lake with its own.
const QImage& lakeMap()
{
    static const QImage image = [] {
        QImage im(kSide, kSide, QImage::Format_RGB888);
        const double inner = 2600 - 260 - 120 - 45 - 12, outer = 2600 + 260 + 120 + 45 + 12;
        for (int y = 0; y < kSide; ++y) {
            uchar* line = im.scanLine(y);
            const double dy = y - kCentre;
            for (int x = 0; x < kSide; ++x) {
                const double dx = x - kCentre;
                const double r = std::sqrt(dx * dx + dy * dy);
                const bool lake = r < inner || (r < outer && r < shore(std::atan2(dy, dx)));
                const int n = noise(x, y);
                uchar* p = line + 3 * x;
                if (lake) {
                    p[0] = uchar(60 + n);
                    p[1] = uchar(110 + n);
                    p[2] = uchar(200 + n);
                } else {
                    p[0] = uchar(230 + n);
                    p[1] = uchar(222 + n);
                    p[2] = uchar(190 + n);
                }
            }
        }
        return im;
    }();
    return image;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The trace as the digitiser runs it, phase by phase.
struct Phases {
    double sample = 0, start = 0, walk = 0, thin = 0;
    int walked = 0, kept = 0;
    // Times add up over the runs; the counts are the last run's.
    Phases& operator+=(const Phases& p)
    {
        sample += p.sample;
        start += p.start;
        walk += p.walk;
        thin += p.thin;
        walked = p.walked;
        kept = p.kept;
        return *this;
    }
};

Phases traceOnce(entries::TraceCanvas& canvas, int x, int y, int slider)
{
    using namespace entries;
    Phases p;
    auto t = Clock::now();
    const RingTables rings = buildRingTables();
    const ColourSample sample = sampleColours(canvas, x, y, slider, rings);
    const ColourLimits limits = colourLimits(sample, slider);
    p.sample = msSince(t);
    t = Clock::now();
    if (findStart(canvas, x, y, limits) != TraceEnd::Done)
        std::abort();
    p.start = msSince(t);
    t = Clock::now();
    std::vector<BoundaryPoint> points;
    if (walkBoundary(canvas, x, y, firstRadius(slider, sample.uniform), limits, rings, points, {}) != TraceEnd::Done)
        std::abort();
    p.walk = msSince(t);
    p.walked = int(points.size());
    t = Clock::now();
    if (thinBoundary(canvas, points) != TraceEnd::Done)
        std::abort();
    p.thin = msSince(t);
    p.kept = int(points.size());
    return p;
}

void report(benchmark::State& state, const Phases& sum, int runs)
{
    const double total = sum.sample + sum.start + sum.walk + sum.thin;
    state.counters["walked"] = sum.walked;
    state.counters["kept"] = sum.kept;
    state.counters["start_%"] = 100 * sum.start / total;
    state.counters["walk_%"] = 100 * sum.walk / total;
    state.counters["thin_%"] = 100 * sum.thin / total;
    state.counters["sample_ms"] = sum.sample / runs;
}

void BM_TraceOnPicture(benchmark::State& state)
{
    bench::ensureApp();
    QImage image = lakeMap();
    image.bits();  // its own copy before the timing, which marks it
    Phases sum;
    int runs = 0;
    for (auto _ : state) {
        entries::ImageCanvas canvas(image);
        const Phases p = traceOnce(canvas, kCentre, kCentre, 50);
        state.PauseTiming();
        canvas.clearDrawing();
        state.ResumeTiming();
        sum += p;
        ++runs;
    }
    report(state, sum, runs);
}
BENCHMARK(BM_TraceOnPicture)->Unit(benchmark::kMillisecond);

// The map window showing the whole lake map, the
// digitiser open; returns the window point of the lake's centre.
QPoint wholeMapWithDigitiser()
{
    static const bool opened = [] {
        const QString path = bench::folder().path() + QStringLiteral("/Lake.MDB");
        sqlite3* db = bench::startEntryDatabase(path);
        sqlite3_exec(db, "UPDATE MapData SET Xmap = 10000, Ymap = 10000", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        forms::Map& map = bench::openDatabaseAt(path, 1);
        // The lake replaces the shared benchmark picture, its smaller levels
        // made anew.
        map.MapClip[0].setPicture(lakeMap());
        for (int i = 1; i <= 3; ++i) {
            map.MapClip[i].clear();
            map.MapClip[i].Tag = QStringLiteral("0");
        }
        mapview::Update_MapView();
        // The smallest whole factor that fits the map into the view.
        const QSize view = map.surface().pixelSize();
        mapview::Set_Zoom(float(std::ceil(double(kSide) / std::min(view.width(), view.height()))));
        QApplication::processEvents();
        const QSize shown = map.surface().pixelSize();
        if (int(kSide / map.Bzf) > std::min(shown.width(), shown.height()))
            std::abort();
        ::frmDigi->show();
        return true;
    }();
    (void)opened;
    forms::Map& map = *Map;
    return QPoint(int((kCentre - map.SX) / map.Bzf), int((kCentre - map.SY) / map.Bzf));
}

void BM_TraceThroughMapWindow(benchmark::State& state)
{
    const QPoint click = wholeMapWithDigitiser();
    forms::Map& map = *Map;
    forms::frmDigi& digi = *::frmDigi;
    for (auto _ : state) {
        map.Form_MouseDown(2, 0, float(click.x()), float(click.y()));
        state.PauseTiming();
        map.Form_MouseUp(2, 0, float(click.x()), float(click.y()));
        if (!digi.cmdTake->isEnabled())
            std::abort();
        state.ResumeTiming();
    }
    state.counters["kept"] = digi.nRandpunkte;
    state.counters["zoom_%"] = 100.0 / map.Bzf;
    state.counters["view_px"] = double(map.surface().pixelSize().width()) * map.surface().pixelSize().height();
}
BENCHMARK(BM_TraceThroughMapWindow)->Unit(benchmark::kMillisecond);

// The same trace on the map window's surface, phase by phase (the full
// redraw that starts each trace left out).

void BM_TracePhasesOnMapSurface(benchmark::State& state)
{
    const QPoint click = wholeMapWithDigitiser();
    forms::Map& map = *Map;
    Phases sum;
    int runs = 0;
    for (auto _ : state) {
        entries::SurfaceCanvas canvas(map.surface());
        const Phases p = traceOnce(canvas, click.x(), click.y(), 50);
        state.PauseTiming();
        map.surface().Cls();
        state.ResumeTiming();
        sum += p;
        ++runs;
    }
    report(state, sum, runs);
}
BENCHMARK(BM_TracePhasesOnMapSurface)->Unit(benchmark::kMillisecond);

}  // namespace
