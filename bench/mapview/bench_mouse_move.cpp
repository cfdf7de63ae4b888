// Moving the pointer over the map window: a 6000 × 4000 map with 10,000
// drawn texts at 25 % (the whole map in a view of about 1600 × 1000), the
// pointer in pixels read-out. Half the movements end over an entry (hint,
// hand), half over empty map (the read-out writes the status bar on every
// movement). BM_MouseMove alternates between the two; BM_MouseMoveOverEmpty
// and BM_MouseMoveOverEntries show each half alone.
#include "BenchMap.h"
#include "coordinates/GridValues.h"
#include "mapview/EntryRegions.h"
#include "platform/runtime/Numbers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Points {
    std::vector<QPointF> over;
    std::vector<QPointF> empty;
};

// Window points over an entry and over empty map, 500 of each, taken on a
// grid that does not fall on whole pixels.
const Points& points()
{
    static const Points p = [] {
        Points found;
        forms::Map& map = *Map;
        for (double y = 3.25; y < map.ViewHo && (found.over.size() < 500 || found.empty.size() < 500); y += 7) {
            for (double x = 2.5; x < map.ViewBr; x += 11) {
                auto& list = mapview::arrRegion.overEntries(vb::CLng(x), vb::CLng(y)) ? found.over : found.empty;
                if (list.size() < 500)
                    list.push_back(QPointF(x, y));
            }
        }
        return found;
    }();
    return p;
}

forms::Map& prepared()
{
    forms::Map& map = bench::openAt(10000, 4.0f);
    map.NeuSize = true;
    coordinates::nPosEinheit = 0;
    return map;
}

void run(benchmark::State& state, bool over, bool empty)
{
    forms::Map& map = prepared();
    const Points& p = points();
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % 500;
        const QPointF at = over && (!empty || i % 2) ? p.over[k] : p.empty[k];
        map.Form_MouseMove(0, 0, float(at.x()), float(at.y()));
    }
    state.counters["regions"] = map.RcNr;
    state.counters["over_found"] = double(p.over.size());
    state.counters["empty_found"] = double(p.empty.size());
}

void BM_MouseMove(benchmark::State& state)
{
    run(state, true, true);
}
BENCHMARK(BM_MouseMove)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveOverEmpty(benchmark::State& state)
{
    run(state, false, true);
}
BENCHMARK(BM_MouseMoveOverEmpty)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveOverEntries(benchmark::State& state)
{
    run(state, true, false);
}
BENCHMARK(BM_MouseMoveOverEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
