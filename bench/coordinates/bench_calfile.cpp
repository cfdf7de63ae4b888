// Reading the calibration file of a large geographic map: a 10,000 × 8,000
// map whose six lines have courses of step 1, so the latitude lines are
// about 50,000 characters long.
#include "coordinates/CalFile.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

#include "BenchApp.h"
#include "BenchCalFile.h"
#include "BenchMapData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 10000;
constexpr int kHeight = 8000;

struct BenchMap {
    QTemporaryDir dir;
    dao::Database db;
    QString cal;

    BenchMap()
    {
        bench::ensureApp();
        doc::nMapWidth = kWidth;
        doc::nMapHeight = kHeight;
        dao::Recordset rs = bench::makeMapDataTable(dir.path() + QStringLiteral("/Karte.MDB"), db);
        rs.AddNew();
        rs.Fields(QStringLiteral("ID")) = QStringLiteral("!Unbekannt");
        rs.Fields(QStringLiteral("Typ")) = -1;
        rs.Update();
        doc::rsMapData = rs;
        frmMDI.get();
        Map.get();

        cal = dir.path() + QStringLiteral("/Karte.cal");
        bench::writeGeoCalFile(cal, kWidth, kHeight, QStringLiteral(".05"));
        coordinates::strCalFile = cal;
    }
};

BenchMap& benchMap()
{
    static BenchMap map;
    return map;
}

void BM_ReadGeographicCalFile_10000x8000(benchmark::State& state)
{
    benchMap();
    for (auto _ : state) {
        const bool ok = Read_CalFile();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["samples"] = double(coordinates::arrBVerlauf[1].size() - 1);
}
BENCHMARK(BM_ReadGeographicCalFile_10000x8000)->Unit(benchmark::kMillisecond);

}  // namespace
