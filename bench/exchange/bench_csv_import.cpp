// Reading a CSV file of 100,000 rows (Windows-1252, Gauss-Krüger zone 4)
// into the import window and writing its rows as entries into a map of
// 1,000 entries, without the snapshot and the closing redraw. Goal: under
// 2 s for both together.
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "exchange/frmCSVImport.h"
#include "exchange/frmGPS.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/FileOps.h"

#include "BenchApp.h"
#include "BenchMapData.h"

#include <QStringListModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

struct CsvMap {
    QTemporaryDir dir;
    dao::Database db;

    CsvMap()
    {
        bench::ensureApp();
        doc::nMapWidth = 6000;
        doc::nMapHeight = 4000;
        bench::makeMapDataTable(dir.path() + QStringLiteral("/Karte.MDB"), db);
        db.Execute(QStringLiteral("INSERT INTO MapData VALUES ('!Unbekannt', '', 'Karte.bmp', 0, 0, 0, 0, 6000, 4000, 1, 1000, -1)"));
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> px(0, 5999), py(0, 3999);
        for (int i = 0; i < 1000; ++i)
            db.Execute(QStringLiteral("INSERT INTO MapData VALUES ('Text', 'Eintrag %1', 'Arial', 10, 0, 15, 0, %2, %3, %2, %3, 1)")
                           .arg(i)
                           .arg(px(rng))
                           .arg(py(rng)));
        doc::rsMapData = db.OpenRecordset(QStringLiteral("MapData"));
        frmMDI.get();
        Map->Grid = 22;
        // Zone 4 at 2 m per pixel, reference pixel (0, 0) at R 500000, H 5340000.
        coordinates::nGridXmap0 = coordinates::nGridXmap = 0;
        coordinates::nGridYmap0 = coordinates::nGridYmap = 0;
        coordinates::nGridRechts = 500000;
        coordinates::nGridHoch = 5340000;
        coordinates::dInclin = 0;
        coordinates::dMeterPerPix = 2;
        coordinates::nGridZone = 4;
        Get_GridTyp_Text();
        QStringList lines{QStringLiteral("#GAUSS;;;;"), QStringLiteral("Nr;#Eintrag;#X;#Y;Bemerkung")};
        std::uniform_int_distribution<int> east(500000, 511990), north(5332010, 5340000);
        for (int i = 0; i < 100000; ++i)
            lines << QStringLiteral("%1;Weißdorn Nr. %1;4%2;%3;Hecke am Bach").arg(i).arg(east(rng)).arg(north(rng));
        exchange::strImportFile = dir.path() + QStringLiteral("/Daten.csv");
        vb::writeTextLines(exchange::strImportFile, lines);
    }
};

void BM_ReadAndImportCsv_100000RowsInto1000Entries(benchmark::State& state)
{
    static CsvMap map;
    forms::frmCSVImport& w = *::frmCSVImport;
    for (auto _ : state) {
        w.Read_CSV();
        w.importRows();
    }
    state.counters["listed"] = double(w.listModel->rowCount());
    state.counters["written"] = w.written();
}
BENCHMARK(BM_ReadAndImportCsv_100000RowsInto1000Entries)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reading alone, to tell its share from the writing's.
void BM_ReadCsv_100000Rows(benchmark::State& state)
{
    static CsvMap map;
    forms::frmCSVImport& w = *::frmCSVImport;
    for (auto _ : state)
        w.Read_CSV();
    state.counters["listed"] = double(w.listModel->rowCount());
}
BENCHMARK(BM_ReadCsv_100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
