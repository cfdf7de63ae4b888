// The vertex correction on an area of 10,000 vertices: the self-crossing
// check of an outline without crossings, and the search for the vertex under
// a press.
#include "entries/VertexCorrection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kVertices = 10000;

std::vector<QPoint> circle()
{
    std::vector<QPoint> rows;
    rows.reserve(kVertices);
    for (int i = 0; i < kVertices; ++i) {
        const double a = 2 * std::numbers::pi * i / kVertices;
        rows.emplace_back(int(std::lround(16000 + 14000 * std::cos(a))), int(std::lround(16000 + 14000 * std::sin(a))));
    }
    return rows;
}

void BM_CrossingCheckWithoutCrossings(benchmark::State& state)
{
    const std::vector<QPoint> rows = circle();
    int asked = 0;
    for (auto _ : state) {
        entries::CrossingWalk walk;
        walk.rows = rows;
        walk.found = [&](int) {
            ++asked;
            return entries::CrossingAnswer::Kept;
        };
        walk.started = [] { return true; };
        entries::walkCrossings(walk);
    }
    if (asked)
        state.SkipWithError("crossings found in a crossing-free outline");
}
BENCHMARK(BM_CrossingCheckWithoutCrossings)->Unit(benchmark::kMillisecond);

void BM_NearestVertex(benchmark::State& state)
{
    std::vector<QPoint> rows = circle();
    rows.emplace_back(-16000, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(entries::nearestVertex(rows, 2000, 16000));
}
BENCHMARK(BM_NearestVertex)->Unit(benchmark::kMicrosecond);

}  // namespace
