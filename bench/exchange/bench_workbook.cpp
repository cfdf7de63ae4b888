// The entry table as a workbook: the sheet "MapData" of 10,000 rows filled
// from an entry recordset and written as .xlsx, and a 10,000-row workbook
// read back. Goal: each under 1 s.
#include "BenchApp.h"
#include "BenchMapData.h"
#include "exchange/DataLinks.h"
#include "platform/sheet/Workbook.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& folder()
{
    // Shared by the database and both workbooks, and removed at program exit.
    static QTemporaryDir dir;
    return dir;
}

// 10,000 entries of texts and numbers.
dao::Recordset& entries()
{
    // Declared before rs, so it is ready when the lambda runs and outlives the recordset.
    static dao::Database db;
    static dao::Recordset rs = [] {
        bench::ensureApp();
        dao::Recordset r = bench::makeMapDataTable(folder().path() + QStringLiteral("/Gross.MDB"), db);
        // One transaction spans all inserts, which spares a commit per row.
        db.BeginTrans();
        // Row 4001, for example, gets the name T4001 and the numbers 1, 1, 1333 and 4 from the
        // four expressions in i.
        for (int i = 0; i < 10000; ++i)
            db.Execute(QStringLiteral("INSERT INTO MapData VALUES ('T%1', 'Eiche Nummer %1', 'Arial', 10, %2, 15, 0, "
                                      "%3, %4, 0, 0, %5)")
                           .arg(i)
                           .arg(i % 16)
                           .arg(i % 4000)
                           .arg(i / 3)
                           .arg(i % 7));
        db.CommitTrans();
        return db.OpenRecordset(QStringLiteral("MapData"));
    }();
    return rs;
}

void BM_WriteMapDataSheet(benchmark::State& state)
{
    dao::Recordset& rs = entries();
    const QString path = folder().path() + QStringLiteral("/Karte.xlsx");
    for (auto _ : state) {
        sheet::Workbook book(path);
        // The recordset is shared by both benchmarks and by all iterations, so each fill sets its
        // starting row itself.
        rs.MoveFirst();
        exchange::Fill_EntrySheet(book.add(QStringLiteral("MapData")), rs);
        book.Save();
    }
}
BENCHMARK(BM_WriteMapDataSheet)->Unit(benchmark::kMillisecond);

void BM_ReadWorkbook(benchmark::State& state)
{
    const QString path = folder().path() + QStringLiteral("/Lesen.xlsx");
    {
        // The inner block ends the writing workbook before the timed reading starts.
        dao::Recordset& rs = entries();
        sheet::Workbook book(path);
        rs.MoveFirst();
        exchange::Fill_EntrySheet(book.add(QStringLiteral("MapData")), rs);
        book.Save();
    }
    for (auto _ : state) {
        sheet::Workbook book(path);
        const auto loaded = book.load(path);
        // 10,000 entries must end at row 10001, one more than their number; a shorter or partial
        // read ends the benchmark with an error instead of a time.
        if (loaded.state != sheet::Workbook::Loaded::Whole || book.at(0).lastRow() != 10001)
            state.SkipWithError("not read whole");
    }
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
