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

#include "MetricMap.h"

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
        std::mt19937 rng(7);
        bench::makeMetricMap(dir.path() + QStringLiteral("/Karte.MDB"), db, 1000, 22, 4, rng);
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
