// Property transfer over 10,000 texts on a 6000 × 4000 map, without the
// redraw that follows it: BM_TransferSimilar gives the properties to the
// 1,000 texts (every tenth row) that contain "Amsel" after a prefix, each
// round on a fresh copy of the table so that every round changes them all.
// BM_TransferEqualsNone walks the same table with a pattern no row equals.
#include "BenchMap.h"
#include "document/EntryDatabase.h"
#include "entries/PropTransfer.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString transferTemplate()
{
    return bench::derivedDatabase(bench::folder().path() + QStringLiteral("/Amsel.vorlage"), 10000,
                                  "UPDATE MapData SET Eintrag = rowid || ' Amsel' WHERE rowid > 1 AND rowid % 10 = 0");
}

void openTransferCopy(const QString& templatePath)
{
    bench::openFreshCopy(templatePath, QStringLiteral("Amsel"));
}

entries::TransferSource source()
{
    entries::TransferSource s;
    s.schrift = QStringLiteral("Times New Roman-B");
    s.groesse = 14;
    s.vg = 4;
    s.hg = 11;
    s.ra = 1204;
    return s;
}

void BM_TransferSimilar(benchmark::State& state)
{
    bench::openAt(10000, 1.0f);
    const QString templatePath = transferTemplate();
    int changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openTransferCopy(templatePath);
        state.ResumeTiming();
        changed = entries::transferProperties(entries::TransferMode::Similar, QStringLiteral("Amsel"), source(),
                                              entries::TransferChoice{});
    }
    state.counters["changed"] = changed;
}
BENCHMARK(BM_TransferSimilar)->Unit(benchmark::kMillisecond);

void BM_TransferEqualsNone(benchmark::State& state)
{
    bench::openAt(10000, 1.0f);
    openTransferCopy(transferTemplate());
    for (auto _ : state)
        entries::transferProperties(entries::TransferMode::Equals, QStringLiteral("Drossel"), source(),
                                    entries::TransferChoice{});
}
BENCHMARK(BM_TransferEqualsNone)->Unit(benchmark::kMillisecond);

}  // namespace
