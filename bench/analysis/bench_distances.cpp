// The neighbour report and the distance window on the 6000 × 4000 map with
// 10,000 texts: Calc_Nachbarn with N = 5 (file written and shown, simple and
// detailed), the neighbour search alone (the full pairwise search the report
// was first described with, against the grid index), and Distanz_Berechnen
// over 10,000 picked points as a path and as a bundle.
#include "BenchMap.h"
#include "analysis/Distance.h"
#include "analysis/MeasureWindows.h"
#include "analysis/NeighbourWindow.h"
#include "analysis/Neighbours.h"
#include "exchange/NotePad.h"

#include <QLineEdit>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

std::vector<QPoint> randomPoints()
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> px(0, 5900), py(0, 3950);
    std::vector<QPoint> points;
    for (int i = 0; i < 10000; ++i)
        points.push_back(QPoint(px(rng), py(rng)));
    return points;
}

void BM_CalcNachbarn(benchmark::State& state)
{
    forms::Map& map = bench::openAt(10000, 1.0f);
    map.Masstab = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (forms::frmNotePad* w : exchange::textWindows())
            w->close();
        forms::frmNachbar& w = *::frmNachbar;
        w.txtZahl->setText(QStringLiteral("5"));
        w.optDetail->setChecked(state.range(0) == 1);
        state.ResumeTiming();
        analysis::Calc_Nachbarn();
    }
    state.SetLabel(state.range(0) == 1 ? "detailed" : "simple");
}
BENCHMARK(BM_CalcNachbarn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The search as first described: every other point for every point.
void BM_NeighbourSearchPairwise(benchmark::State& state)
{
    const std::vector<QPoint> p = randomPoints();
    const int n = 5;
    for (auto _ : state) {
        double total = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            double best[n];
            std::fill(best, best + n, 2147483646.0);
            for (std::size_t j = 0; j < p.size(); ++j) {
                if (j == i)
                    continue;
                const double dx = p[i].x() - p[j].x(), dy = p[i].y() - p[j].y();
                if (std::abs(dx) > best[n - 1] || std::abs(dy) > best[n - 1])
                    continue;
                const double d = std::sqrt(dx * dx + dy * dy);
                for (int k = 0; k < n; ++k)
                    if (best[k] > d) {
                        std::copy_backward(best + k, best + n - 1, best + n);
                        best[k] = d;
                        break;
                    }
            }
            total += best[0];
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_NeighbourSearchPairwise)->Unit(benchmark::kMillisecond);

void BM_NeighbourSearchGrid(benchmark::State& state)
{
    const std::vector<QPoint> p = randomPoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis::nearestNeighbours(p, 5));
}
BENCHMARK(BM_NeighbourSearchGrid)->Unit(benchmark::kMillisecond);

void BM_DistanzBerechnen(benchmark::State& state)
{
    forms::Map& map = bench::openAt(10000, 1.0f);
    map.Masstab = true;
    map.MASS = 1;
    map.MASSEINHT = QStringLiteral(" m");
    forms::frmDistanz& w = *::frmDistanz;
    (state.range(0) == 1 ? w.optBundel : w.optPolygon)->setChecked(true);
    analysis::arrDistanzPunkte = randomPoints();
    for (auto _ : state)
        analysis::Distanz_Berechnen();
    state.SetLabel(state.range(0) == 1 ? "bundle" : "path");
    ::frmDistanz.unload();
}
BENCHMARK(BM_DistanzBerechnen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
