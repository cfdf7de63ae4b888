// One step of the live feedback while the outline of an area with 10,000
// vertices follows the pointer (Form_DragOver with the frame label): the old
// outline removed and the shifted one drawn in not-xor on the screen image.
#include "BenchMap.h"
#include "entries/LinesAreas.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DragOutlineStep(benchmark::State& state)
{
    forms::Map& map = bench::openAt(10, 1.0f);
    // A zigzag over the window, 10,000 vertices from index 1.
    entries::arrPunkte.assign(10001, QPoint());
    for (int i = 1; i <= 10000; ++i)
        entries::arrPunkte[size_t(i)] = QPoint(50 + (i * 37) % 600, 50 + (i * 53) % 400);
    entries::nPunkte = 10000;
    entries::bPLine = false;
    entries::bPArea = true;
    map.PolyAkt = true;
    map.XDrag = 0;
    map.YDrag = 0;
    int step = 0;
    for (auto _ : state) {
        // Back and forth by one pixel, so the outline stays in the window.
        const float x = float(step++ % 2);
        map.Form_DragOver(map.lblShape, x, 0, 2);
    }
    state.counters["vertices"] = entries::nPunkte;
}
BENCHMARK(BM_DragOutlineStep)->Unit(benchmark::kMillisecond);

}  // namespace
