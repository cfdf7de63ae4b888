// Building the hit regions of a full redraw: one region per drawn row, in
// drawing order, with the union, then one hit test and one pointer-over test.
#include "mapview/EntryRegions.h"
#include "mapview/RedrawState.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>
#include <vector>

namespace {

struct Box {
    int x, y, w, h, shape;
};

// Text boxes spread over a 1600 × 1000 window; every tenth an ellipse.
std::vector<Box> boxes(int n)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, 1560), py(0, 980), pw(10, 120), ph(12, 40);
    std::vector<Box> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back({px(rng), py(rng), pw(rng), ph(rng), i % 10 == 0 ? mapview::RegionEllipse : mapview::RegionRect});
    return out;
}

void BM_BuildEntryRegions(benchmark::State& state)
{
    const auto list = boxes(int(state.range(0)));
    std::vector<QString> bookmarks;
    for (size_t i = 0; i < list.size(); ++i)
        bookmarks.push_back(QString::number(i + 2));
    const QString id = QStringLiteral("Text1");
    for (auto _ : state) {
        mapview::Delete_Regions();
        mapview::Reset_RegionUnion();
        for (size_t i = 0; i < list.size(); ++i) {
            const Box& b = list[i];
            mapview::nBoxX = b.x;
            mapview::nBoxY = b.y;
            mapview::nBoxBreite = b.w;
            mapview::nBoxHoehe = b.h;
            mapview::nRegionShape = b.shape;
            mapview::Make_EntryRegion(id, bookmarks[i]);
        }
        // The first test after a redraw builds the index.
        benchmark::DoNotOptimize(mapview::arrRegion.hit(800, 500));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildEntryRegions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HitAndPointerOver(benchmark::State& state)
{
    const auto list = boxes(10000);
    mapview::Delete_Regions();
    for (size_t i = 0; i < list.size(); ++i) {
        const Box& b = list[i];
        mapview::nBoxX = b.x;
        mapview::nBoxY = b.y;
        mapview::nBoxBreite = b.w;
        mapview::nBoxHoehe = b.h;
        mapview::Make_EntryRegion(QStringLiteral("Text1"), QString::number(i + 2));
    }
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % 1600;
        benchmark::DoNotOptimize(mapview::arrRegion.hit(x, (x * 7) % 1000));
        benchmark::DoNotOptimize(mapview::arrRegion.overEntries(x, (x * 3) % 1000));
    }
}
BENCHMARK(BM_HitAndPointerOver)->Unit(benchmark::kMicrosecond);

}  // namespace
