// The entry database at the size of a large map: 10,000 entries in MapData
// and 1,000 point tables of 50 vertices each.
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace dao;

namespace {

// Measures the DAO layer on a file database: reading all rows by field name, adding rows in one
// transaction, opening small tables and compacting the file. benchDb() builds the database on the
// first call and the benchmarks share it, so none may leave it changed: the insert benchmark works
// in tables of its own and drops them, and the compaction writes to a second file that is deleted
// after each round. kFields and mapDataFields() name the same twelve columns and have to be kept
// in step, as the walk looks up each name in a table made from the definitions.
constexpr int kEntries = 10000;
constexpr int kPointTables = 1000;
constexpr int kVertices = 50;

const QString kFields[] = {QStringLiteral("ID"), QStringLiteral("Eintrag"), QStringLiteral("Schrift"), QStringLiteral("Größe"), QStringLiteral("VG"), QStringLiteral("HG"),
                           QStringLiteral("RA"), QStringLiteral("Xmap"), QStringLiteral("Ymap"), QStringLiteral("Xline"), QStringLiteral("Yline"), QStringLiteral("Typ")};

QVector<FieldDef> mapDataFields()
{
    return {FieldDef::make("ID", dbText, 50),      FieldDef::make("Eintrag", dbText, 255),
            FieldDef::make("Schrift", dbText, 50), FieldDef::make("Größe", dbInteger),
            FieldDef::make("VG", dbInteger),       FieldDef::make("HG", dbInteger),
            FieldDef::make("RA", dbInteger),       FieldDef::make("Xmap", dbLong),
            FieldDef::make("Ymap", dbLong),        FieldDef::make("Xline", dbLong),
            FieldDef::make("Yline", dbLong),       FieldDef::make("Typ", dbInteger)};
}

// Row n depends only on its number, offset + i, so repeated runs store the same data; n = 2500
// gives VG 4, Xmap 500, Ymap 1000 and Typ 0. No transaction is opened here: both callers do that
// around the call, so the rows are committed together.
void addEntries(Recordset& rs, int count, int offset)
{
    for (int i = 0; i < count; ++i) {
        const int n = offset + i;
        rs.AddNew();
        rs.Fields("ID") = QStringLiteral("Text%1").arg(n);
        rs.Fields("Eintrag") = QStringLiteral("Eintrag Nummer %1").arg(n);
        rs.Fields("Schrift") = QStringLiteral("Arial");
        rs.Fields("Größe") = 10;
        rs.Fields("VG") = n % 16;
        rs.Fields("HG") = 15;
        rs.Fields("RA") = 0;
        rs.Fields("Xmap") = n % 2000;
        rs.Fields("Ymap") = n % 1500;
        rs.Fields("Xline") = 0;
        rs.Fields("Yline") = 0;
        rs.Fields("Typ") = n % 4;
        rs.Update();
    }
}

// The database is built once for all benchmarks.
struct BenchDb {
    QTemporaryDir dir;
    QString path;
    Database db;

    BenchDb()
    {
        path = dir.path() + QStringLiteral("/Karte.MDB");
        CreateDatabase(path);
        db = OpenDatabase(path);
        // One transaction covers all 1,001 tables and 10,000 + 50,000 rows, so the set-up does not
        // commit each row on its own.
        db.BeginTrans();
        db.CreateTableDef({QStringLiteral("MapData"), 0, mapDataFields()});
        Recordset rs = db.OpenRecordset(QStringLiteral("MapData"));
        addEntries(rs, kEntries, 0);
        rs.Close();
        // Counts from 1, so the names run from Linie1 to Linie1000, the range the point table
        // benchmark computes.
        for (int t = 1; t <= kPointTables; ++t) {
            const QString name = QStringLiteral("Linie%1").arg(t);
            db.CreateTableDef({name, 0, {FieldDef::make("xf", dbInteger), FieldDef::make("yf", dbInteger)}});
            Recordset pts = db.OpenRecordset(name);
            for (int v = 0; v < kVertices; ++v) {
                pts.AddNew();
                pts.Fields("xf") = v * 3;
                pts.Fields("yf") = v * 2;
                pts.Update();
            }
        }
        db.CommitTrans();
    }
};

BenchDb& benchDb()
{
    static BenchDb b;
    return b;
}

// Opens MapData and reads every field of every row, by name, as the redraw does.
Q_NEVER_INLINE qint64 walkAllRows(Database& db)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("MapData"));
    qint64 sum = 0;
    rs.MoveFirst();
    while (!rs.Eof()) {
        for (const QString& f : kFields) {
            const QVariant v = rs.Fields(f).Value();
            // An Int adds its value, any other type the length of its text, so "Arial" adds 5. The
            // sum makes each value read count towards the result.
            sum += v.typeId() == QMetaType::Int ? v.toInt() : v.toString().size();
        }
        rs.MoveNext();
    }
    return sum;
}

void BM_WalkAllRowsReadingTwelveFields(benchmark::State& state)
{
    Database& db = benchDb().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(walkAllRows(db));
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_WalkAllRowsReadingTwelveFields)->Unit(benchmark::kMillisecond);

// Adds the rows as the import does, field by field, and commits them.
Q_NEVER_INLINE void addInOneTransaction(Database& db, Recordset& rs)
{
    db.BeginTrans();
    addEntries(rs, kEntries, 0);
    db.CommitTrans();
}

void BM_AddTenThousandRowsInOneTransaction(benchmark::State& state)
{
    Database& db = benchDb().db;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A name per round gives each round an empty table. round starts at 0 again whenever the
        // library calls the function anew, which works only because every table is dropped below.
        const QString table = QStringLiteral("Neu%1").arg(round++);
        db.CreateTableDef({table, 0, mapDataFields()});
        Recordset rs = db.OpenRecordset(table);
        state.ResumeTiming();
        addInOneTransaction(db, rs);
        state.PauseTiming();
        rs.Close();
        db.DeleteTableDef(table);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_AddTenThousandRowsInOneTransaction)->Unit(benchmark::kMillisecond);

void BM_OpenOnePointTableAndReadIt(benchmark::State& state)
{
    Database& db = benchDb().db;
    int t = 0;
    for (auto _ : state) {
        // t = 0 opens Linie1, 999 opens Linie1000 and 1000 starts again at Linie1, so successive
        // rounds read different tables. Each one sums to 5 × (0 + … + 49) = 6125.
        Recordset rs = db.OpenRecordset(QStringLiteral("Linie%1").arg(t % kPointTables + 1));
        int sum = 0;
        rs.MoveFirst();
        while (!rs.Eof()) {
            sum += rs.Fields(QStringLiteral("xf")).Value().toInt() + rs.Fields(QStringLiteral("yf")).Value().toInt();
            rs.MoveNext();
        }
        rs.Close();
        benchmark::DoNotOptimize(sum);
        ++t;
    }
}
BENCHMARK(BM_OpenOnePointTableAndReadIt)->Unit(benchmark::kMicrosecond);

void BM_CompactIntoANewFile(benchmark::State& state)
{
    BenchDb& b = benchDb();
    const QString target = b.dir.path() + QStringLiteral("/SRTDATA.MDB");
    for (auto _ : state) {
        CompactDatabase(b.path, target);
        state.PauseTiming();
        // Removed outside the timing, so each round creates the file instead of meeting the last
        // one's.
        QFile::remove(target);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompactIntoANewFile)->Unit(benchmark::kMillisecond);

}  // namespace
