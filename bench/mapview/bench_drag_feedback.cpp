// One step of the live feedback while the outline of an area with 10,000
// vertices follows the pointer (Form_DragOver with the frame label): the old
// outline removed and the shifted one drawn in not-xor on the screen image.
#include "BenchMap.h"
#include "entries/LinesAreas.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_DragOutlineStep(benchmark::State& state)
{
    forms::Map& map = bench::openAt(10, 1.0f);
    // A wavy closed outline over the window, 10,000 vertices from index 1,
    // as a digitised area has them: a few pixels apart.
    entries::arrPunkte.assign(10001, QPoint());
    for (int i = 1; i <= 10000; ++i) {
        const double a = 2 * M_PI * i / 10000;
        const double r = 250 + 40 * std::sin(60 * a);
        entries::arrPunkte[size_t(i)] = QPoint(int(400 + r * std::cos(a)), int(330 + r * std::sin(a)));
    }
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
