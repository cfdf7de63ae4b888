// The vertex correction on an area of 10,000 vertices: the self-crossing
// check of an outline without crossings, and the search for the vertex under
// a press, alone and with the read of the area's point table it needs.
#include "BenchMap.h"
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

// A press in the vertex editor reads the area's point table anew: the read
// is most of the search.
void BM_NearestVertexFromTable(benchmark::State& state)
{
    const QString path = bench::folder().path() + QStringLiteral("/Ecken.MDB");
    if (!QFile::exists(path)) {
        sqlite3* db = bench::startEntryDatabase(path);
        sqlite3_exec(db,
                     "INSERT INTO MapData VALUES ('Fl1', 'Fl1', 'Arial', 10, 0, 15, 0, 3000, 2000, 1, 1, 40)",
                     nullptr, nullptr, nullptr);
        const std::vector<QPoint> rows = circle();
        bench::addPointTable(db, "Fl1", kVertices, [&](int k) { return rows[size_t(k)]; });
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    bench::openDatabaseAt(path, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(entries::nearestVertex(entries::pointRows(QStringLiteral("Fl1")), 2000, 16000));
}
BENCHMARK(BM_NearestVertexFromTable)->Unit(benchmark::kMillisecond);

}  // namespace
