// Reading and listing a GPS track of 30,000 points on a UTM map of 10,000
// entries: every point converted, tested against the map's sides and the
// existing entries, and listed.
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "exchange/GpsList.h"
#include "exchange/frmGPS.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/FileOps.h"

#include "MetricMap.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// Holds the map and track for the whole run; dir is declared before db, so the database object is
// destroyed before its folder is removed.
struct TrackMap {
    QTemporaryDir dir;
    dao::Database db;

    TrackMap()
    {
        // The fixed seed repeats the same map and points in every run with the same standard
        // library.
        std::mt19937 rng(5);
        bench::makeMetricMap(dir.path() + QStringLiteral("/Karte.MDB"), db, 10000, 20, 32, rng);
        QStringList lines{QStringLiteral("D WGS-84"), QStringLiteral("M UTM")};
        // Both ranges are inclusive and keep to six and seven digits, so the padded fields below
        // need no blanks.
        std::uniform_int_distribution<int> east(498000, 514000), north(5330000, 5342000);
        for (int i = 0; i < 30000; ++i)
            lines << QStringLiteral("T 32U    %1    %2 01-JAN-26 00:00:00      P%3")
                         .arg(east(rng), 6)
                         .arg(north(rng), 7)
                         .arg(i);
        exchange::strImportFile = dir.path() + QStringLiteral("/Track.trk");
        vb::writeTextLines(exchange::strImportFile, lines);
    }
};

void BM_ReadTrack_30000PointsOn10000Entries(benchmark::State& state)
{
    // The library may call this function several times to settle the iteration count; static
    // builds the map once, outside the timed loop.
    static TrackMap map;
    forms::frmGPS& gps = *::frmGPS;
    for (auto _ : state)
        gps.Read_Track();
    state.counters["listed"] = double(gps.list->rowCount());
    state.counters["importable"] = gps.nOk;
}
BENCHMARK(BM_ReadTrack_30000PointsOn10000Entries)->Unit(benchmark::kMillisecond);

}  // namespace
