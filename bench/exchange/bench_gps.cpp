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

#include "BenchApp.h"
#include "BenchMapData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

struct TrackMap {
    QTemporaryDir dir;
    dao::Database db;

    TrackMap()
    {
        bench::ensureApp();
        doc::nMapWidth = 6000;
        doc::nMapHeight = 4000;
        dao::Recordset rs = bench::makeMapDataTable(dir.path() + QStringLiteral("/Karte.MDB"), db);
        db.Execute(QStringLiteral("INSERT INTO MapData VALUES ('!Unbekannt', '', 'Karte.bmp', 0, 0, 0, 0, 6000, 4000, 1, 1000, -1)"));
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> px(0, 5999), py(0, 3999);
        for (int i = 0; i < 10000; ++i)
            db.Execute(QStringLiteral("INSERT INTO MapData VALUES ('Text', 'Eintrag %1', 'Arial', 10, 0, 15, 0, %2, %3, %2, %3, 1)")
                           .arg(i)
                           .arg(px(rng))
                           .arg(py(rng)));
        doc::rsMapData = db.OpenRecordset(QStringLiteral("MapData"));
        frmMDI.get();
        Map->Grid = 20;
        // Zone 32 at 2 m per pixel, reference pixel (0, 0) at R 500000, H 5340000.
        coordinates::nGridXmap0 = coordinates::nGridXmap = 0;
        coordinates::nGridYmap0 = coordinates::nGridYmap = 0;
        coordinates::nGridRechts = 500000;
        coordinates::nGridHoch = 5340000;
        coordinates::dInclin = 0;
        coordinates::dMeterPerPix = 2;
        coordinates::nGridZone = 32;
        coordinates::strKartendatum = QStringLiteral("WGS-84");
        Get_GridTyp_Text();
        QStringList lines{QStringLiteral("D WGS-84"), QStringLiteral("M UTM")};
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
    static TrackMap map;
    forms::frmGPS& gps = *::frmGPS;
    for (auto _ : state)
        gps.Read_Track();
    state.counters["listed"] = double(gps.list->rowCount());
    state.counters["importable"] = gps.nOk;
}
BENCHMARK(BM_ReadTrack_30000PointsOn10000Entries)->Unit(benchmark::kMillisecond);

}  // namespace
