// Reading the attributes of every row, as each full redraw does: 10,000
// entries, the colours and frame code of each, and its font code.
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"

#include "BenchMapData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the decoding of colours and fonts over 10,000 rows, next to a bare walk over the same
// rows. Get_Farben() and Decode_Schrift() take no arguments: they work on the current row of
// doc::rsMapData and leave their results in globals of entries, so benchDb() has to install the
// recordset and the palette before the first walk.
constexpr int kEntries = 10000;

struct BenchDb {
    QTemporaryDir dir;
    dao::Database db;

    BenchDb()
    {
        dao::Recordset rs = bench::makeMapDataTable(dir.path() + QStringLiteral("/Karte.MDB"), db);
        db.BeginTrans();
        for (int i = 0; i < kEntries; ++i) {
            rs.AddNew();
            rs.Fields(QStringLiteral("ID")) = QStringLiteral("Text%1").arg(i);
            rs.Fields(QStringLiteral("Schrift")) = i % 2 ? QStringLiteral("Arial-B-U< 45") : QStringLiteral("Arial");
            rs.Fields(QStringLiteral("VG")) = i % 16;
            rs.Fields(QStringLiteral("HG")) = 15;
            // Odd rows get a negative code. Row 17 gives -(1000 + 8 × 100 + 1) = -1801 and row 20
            // gives 1000 + 2 × 100 + 4 = 1204; the amount never exceeds 1815.
            rs.Fields(QStringLiteral("RA")) = (i % 2 ? -1 : 1) * (1000 + (i % 9) * 100 + i % 16);
            rs.Update();
        }
        db.CommitTrans();
        doc::rsMapData = rs;
        entries::setStandardPalette();
    }
};

BenchDb& benchDb()
{
    static BenchDb db;
    return db;
}

void BM_GetFarbenAllRows(benchmark::State& state)
{
    benchDb();
    for (auto _ : state) {
        // The previous round left the recordset at its end, so without this the loop would find no
        // rows.
        doc::rsMapData.MoveFirst();
        while (!doc::rsMapData.Eof()) {
            entries::Get_Farben();
            doc::rsMapData.MoveNext();
        }
        benchmark::DoNotOptimize(entries::nRgbRA);
    }
}
BENCHMARK(BM_GetFarbenAllRows)->Unit(benchmark::kMillisecond);

void BM_DecodeSchriftAllRows(benchmark::State& state)
{
    benchDb();
    for (auto _ : state) {
        doc::rsMapData.MoveFirst();
        while (!doc::rsMapData.Eof()) {
            entries::Decode_Schrift();
            doc::rsMapData.MoveNext();
        }
        benchmark::DoNotOptimize(entries::nWinkel);
    }
}
BENCHMARK(BM_DecodeSchriftAllRows)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The walk alone, for comparison.
void BM_WalkAllRows(benchmark::State& state)
{
    // Has to walk the same rows as the two benchmarks above, so that its time can be taken off
    // theirs to leave the decoding.
    benchDb();
    for (auto _ : state) {
        doc::rsMapData.MoveFirst();
        while (!doc::rsMapData.Eof())
            doc::rsMapData.MoveNext();
    }
}
BENCHMARK(BM_WalkAllRows)->Unit(benchmark::kMillisecond);

}  // namespace
