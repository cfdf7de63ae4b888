// The undo snapshot and the layer order over 10,000 texts and 100 lines of
// 500 vertices each. BM_UndoSnapshot: Move_Eintrag with mode 0, the working
// copy of the whole database and the table opened again. BM_LastEntryToBack:
// the last entry moved to the back, every row above the header shifted up
// in one transaction, without the snapshot and the redraw.
#include "BenchMap.h"
#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kLines = 100;
constexpr int kVertices = 500;

// The bench map's 10,000 texts and, as the last rows, 100 lines with their
// point tables.
QString orderDatabase()
{
    const QString path = bench::folder().path() + QStringLiteral("/Ebenen.MDB");
    if (QFile::exists(path))
        return path;
    if (!QFile::copy(bench::entryDatabase(10000), path))
        std::abort();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int line = 1; line <= kLines; ++line) {
        const QByteArray name = "Linie" + QByteArray::number(line);
        sqlite3_exec(db, ("INSERT INTO MapData VALUES ('" + name + "', 'Weg', 'Arial', -8, 2, 15, 0, 100, 100, 2, 1, 4)")
                             .constData(),
                     nullptr, nullptr, nullptr);
        bench::addPointTable(db, name, kVertices,
                             [&](int v) { return QPoint((line * 37 + v * 11) % 6000, (line * 23 + v * 7) % 4000); });
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_UndoSnapshot(benchmark::State& state)
{
    bench::openDatabaseAt(orderDatabase(), 1.0f);
    for (auto _ : state) {
        doc::rsMapData.MoveLast();
        int mode = 0;
        entries::Move_Eintrag(mode);
    }
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

void BM_LastEntryToBack(benchmark::State& state)
{
    bench::openDatabaseAt(orderDatabase(), 1.0f);
    for (auto _ : state) {
        doc::rsMapData.MoveLast();
        entries::detail::orderMove(-10);
    }
}
BENCHMARK(BM_LastEntryToBack)->Unit(benchmark::kMillisecond);

}  // namespace
