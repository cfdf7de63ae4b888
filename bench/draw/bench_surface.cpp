// Speed of the drawing surface and the hit-region store at map scale.
#include "platform/gdi/RegionStore.h"
#include "platform/gdi/Surface.h"

#include "BenchApp.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace gdi;

namespace {

// The surfaces need a GUI application for their fonts.
using bench::ensureApp;

struct Place {
    int x, y;
    QString text;
};

std::vector<Place> places(int n)
{
    QRandomGenerator rng(42);
    std::vector<Place> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back({rng.bounded(0, 1800), rng.bounded(0, 1150), QStringLiteral("Eintrag %1").arg(i % 500)});
    return out;
}

std::vector<Region> regions(int n)
{
    QRandomGenerator rng(7);
    std::vector<Region> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int x = rng.bounded(0, 1900), y = rng.bounded(0, 1150);
        if (i % 10 == 9) {
            // A rotated text box or a band along a reference line.
            const QPoint poly[] = {{x, y}, {x + 60, y - 20}, {x + 66, y}, {x + 6, y + 20}};
            out.push_back(CreatePolygonRgn(poly));
        } else if (i % 10 == 8) {
            out.push_back(CreateEllipticRgn(x - 5, y - 5, x + 5, y + 5));
        } else {
            out.push_back(CreateRectRgn(x, y, x + 70, y + 20));
        }
    }
    return out;
}

}  // namespace

// The redraw of a map with 10,000 text entries: box with frame and
// background, then the text, as the redraw does for every unrotated text.
static void BM_DrawTextsWithFrames(benchmark::State& state)
{
    ensureApp();
    Surface s(QSize(1920, 1200));
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(10);
    const auto all = places(10000);
    for (auto _ : state) {
        s.Cls();
        for (const Place& p : all) {
            const double w = s.TextWidth(p.text);
            const double h = s.TextHeight(p.text);
            s.setDrawWidth(2);
            s.setForeColor(vbRGB(0, 0, 128));
            s.setFillColor(vbRGB(255, 255, 200));
            s.setFillStyle(FillStyle::Solid);
            s.Line(p.x, p.y, p.x + w + 6, p.y + h + 6, std::nullopt, LineBox::B);
            s.setForeColor(vbRGB(0, 0, 0));
            s.setCurrentX(p.x + 3);
            s.setCurrentY(p.y + 3);
            s.Print(p.text);
        }
        benchmark::DoNotOptimize(s.Point(10, 10));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawTextsWithFrames)->Unit(benchmark::kMillisecond);

// The same texts turned by 30 degrees with their box drawn as a polygon.
static void BM_DrawRotatedTexts(benchmark::State& state)
{
    ensureApp();
    Surface s(QSize(1920, 1200));
    FontSpec f;
    f.name = QStringLiteral("Arial");
    f.height = -13;
    f.escapement = 300;
    s.SelectFont(f);
    const auto all = places(10000);
    for (auto _ : state) {
        s.Cls();
        for (const Place& p : all) {
            const QPoint box[] = {{p.x, p.y}, {p.x + 60, p.y - 35}, {p.x + 69, p.y - 19}, {p.x + 9, p.y + 16}};
            s.setFillStyle(FillStyle::Solid);
            s.Polygon(box);
            s.TextOut(p.x, p.y, p.text);
        }
        benchmark::DoNotOptimize(s.Point(10, 10));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawRotatedTexts)->Unit(benchmark::kMillisecond);

// A redraw's region work: 10,000 regions registered, their union, and the
// index built by the first question.
static void BM_BuildRegionsWithUnion(benchmark::State& state)
{
    const auto made = regions(10000);
    RegionStore store;
    for (auto _ : state) {
        store.clear();
        store.resetUnion();
        for (const Region& r : made)
            store.add(r, QString());
        benchmark::DoNotOptimize(store.overEntries(5, 5));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BuildRegionsWithUnion)->Unit(benchmark::kMillisecond);

// The same, making the regions as well.
static void BM_CreateAndBuildRegions(benchmark::State& state)
{
    RegionStore store;
    for (auto _ : state) {
        store.clear();
        store.resetUnion();
        for (const Region& r : regions(10000))
            store.add(r, QString());
        benchmark::DoNotOptimize(store.overEntries(5, 5));
    }
}
BENCHMARK(BM_CreateAndBuildRegions)->Unit(benchmark::kMillisecond);

// One press on the map: the topmost of 10,000 regions under the pointer.
static void BM_HitTest(benchmark::State& state)
{
    RegionStore store;
    for (const Region& r : regions(10000))
        store.add(r, QString());
    QRandomGenerator rng(3);
    std::vector<QPoint> pts;
    for (int i = 0; i < 4096; ++i)
        pts.emplace_back(rng.bounded(0, 1920), rng.bounded(0, 1200));
    store.hit(0, 0);
    size_t k = 0;
    for (auto _ : state) {
        const QPoint& p = pts[k++ & 4095];
        benchmark::DoNotOptimize(store.hit(p.x(), p.y()));
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// One pointer move: is any entry under the pointer?
static void BM_PointerOver(benchmark::State& state)
{
    RegionStore store;
    store.resetUnion();
    for (const Region& r : regions(10000))
        store.add(r, QString());
    QRandomGenerator rng(4);
    std::vector<QPoint> pts;
    for (int i = 0; i < 4096; ++i)
        pts.emplace_back(rng.bounded(0, 1920), rng.bounded(0, 1200));
    size_t k = 0;
    for (auto _ : state) {
        const QPoint& p = pts[k++ & 4095];
        benchmark::DoNotOptimize(store.overEntries(p.x(), p.y()));
    }
}
BENCHMARK(BM_PointerOver)->Unit(benchmark::kMicrosecond);
