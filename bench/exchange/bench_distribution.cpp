// Distribution maps and the sibling program's exchange file: the exchange of
// 2,000 source lines against 10,000 entries, the observation table from
// 2,000 data lines (200 pages), and the export and import of 10,000 entries.
// Goal: each under 1 s.
#include "BenchMap.h"
#include "exchange/DistributionMap.h"
#include "exchange/KolvaniFile.h"
#include "exchange/NotePad.h"
#include "platform/runtime/Cp1252.h"
#include "platform/ui/TestUiHost.h"

#include <benchmark/benchmark.h>

namespace {

// Times the exchange, the building of the observation table, and the export and import of entries,
// all on generated files in the bench folder. The source file and the numbered table fit together:
// its lines carry the numbers that stand as texts in the table, and the table's header row names
// the file. Each benchmark calls host() first, because that also sets up the application, the
// program folder and the test host that answers the dialogs. Fresh copies and prepared answers are
// made while the clock is paused.
ui::TestUiHost& host()
{
    static ui::TestUiHost h;
    // The static initialiser runs once, on the first call. Later calls only return the host, which
    // stays installed.
    static const bool installed = [] {
        bench::ensureApp();
        vb::setProgramFolder(bench::folder().path());
        ui::setHost(&h);
        return true;
    }();
    (void)installed;
    return h;
}

const QChar kSep(0x00B1);

// 200 pages of ten data lines: points 1 to 2000 with four further columns.
QString sourceFile()
{
    const QString path = bench::folder().path() + QStringLiteral("/Gross.src");
    if (QFile::exists(path))
        return path;
    QStringList lines{QStringLiteral("1,2,3,4,5,6,7,8")};
    // Both header lines come to 34 + 4 * (1 + 14) = 94 characters, the length of the dashed line
    // below them. The separators stand at index 34, 49, 64 and 79.
    QString h1 = QString(34, u' '), h2 = QString(34, u' ');
    for (const char* name : {"Anz. Brut", "Eier", "Datum", "Bemerkung"}) {
        h1 += kSep + QString::fromLatin1(name).leftJustified(14);
        h2 += kSep + QString(14, u' ');
    }
    for (int page = 0; page < 200; ++page) {
        lines << QStringLiteral("FELDOK Seite %1").arg(page + 1) << QStringLiteral("Titel")
              << QStringLiteral("Kontrolle") << h1 << h2 << QString(94, u'-');
        for (int i = 0; i < 10; ++i) {
            const int n = page * 10 + i + 1;
            // The widths must match the header: 4 + 10 + 21 = 35 characters come before the first
            // value, and each padded value takes 15, so the values start at 35, 50, 65 and 80,
            // just after the separators. Line n = 13 holds 13 % 7 = 6 and 13 % 5 = 3.
            lines << QString::number(n).rightJustified(4) + QStringLiteral("      Pm  ") +
                         QStringLiteral("Ort").leftJustified(21) + QString::number(n % 7).leftJustified(15) +
                         QString::number(n % 5).leftJustified(15) + QStringLiteral("1.5.").leftJustified(15) +
                         QStringLiteral("gut");
        }
    }
    QFile f(path);
    // Opened without text mode, so the line ends and the Windows-1252 bytes are written exactly as
    // encoded.
    f.open(QIODevice::WriteOnly);
    f.write(vb::cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return path;
}

// 10,000 texts "1" to "10000", the map linked to the source file.
QString numberedDatabase()
{
    const QString src = sourceFile();
    // Row 1 is the header, hence rowid - 1: row 2 becomes "1" and row 10001 becomes "10000". The
    // 2,000 source lines thus have counterparts in the first 2,000 texts, and the other 8,000 have
    // none.
    static const QByteArray sql =
        ("UPDATE MapData SET Eintrag = CAST(rowid - 1 AS TEXT) WHERE rowid > 1;"
         "UPDATE MapData SET ID = '!" + src.toUtf8() + "' WHERE rowid = 1;");
    return bench::derivedDatabase(bench::folder().path() + QStringLiteral("/Nummern.tpl"), 10000, sql.constData());
}

void BM_Exchange_2000LinesAgainst10000Entries(benchmark::State& state)
{
    host();
    bench::mapWindow();
    const QString tpl = numberedDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        bench::openFreshCopy(tpl, QStringLiteral("Austausch"));
        // The call with -1 builds the observation table, which BM_ObservationTable_2000DataLines
        // measures by itself. Here it runs with the clock paused, so only the exchange for column
        // 6 counts.
        int build = -1;
        exchange::Make_Verbreitungskarte(build);
        host().reset();
        host().answerMessage(ui::vbOK);
        state.ResumeTiming();
        int nCol = 6;
        exchange::Make_Verbreitungskarte(nCol);
        state.PauseTiming();
        delete exchange::currentNotePad();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Exchange_2000LinesAgainst10000Entries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ObservationTable_2000DataLines(benchmark::State& state)
{
    host();
    bench::mapWindow();
    bench::openFreshCopy(numberedDatabase(), QStringLiteral("Beobachtung"));
    for (auto _ : state) {
        int build = -1;
        exchange::Make_Verbreitungskarte(build);
    }
}
BENCHMARK(BM_ObservationTable_2000DataLines)->Unit(benchmark::kMillisecond)->Iterations(3);

QString exportPath()
{
    return bench::folder().path() + QStringLiteral("/Export.kvx");
}

void BM_KvxExport_10000Entries(benchmark::State& state)
{
    host();
    bench::mapWindow();
    bench::openFreshCopy(bench::entryDatabase(10000, true), QStringLiteral("Export"));
    for (auto _ : state) {
        state.PauseTiming();
        // The old file goes before each round, so every export creates its file anew. The last
        // round leaves one behind, which the import can read.
        QFile::remove(exportPath());
        host().reset();
        host().answerFile(exportPath()).answerMessage(ui::vbOK);
        state.ResumeTiming();
        exchange::Export_Kolv();
    }
}
BENCHMARK(BM_KvxExport_10000Entries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KvxImport_10000Entries(benchmark::State& state)
{
    host();
    bench::mapWindow();
    // When the export benchmark was filtered out or runs later, there is no file yet, so one is
    // written here outside the timing.
    if (!QFile::exists(exportPath())) {
        bench::openFreshCopy(bench::entryDatabase(10000, true), QStringLiteral("Export"));
        host().answerFile(exportPath()).answerMessage(ui::vbOK);
        exchange::Export_Kolv();
    }
    // Only the header row is left, and each round imports into a new copy, so rows don't pile up
    // from round to round. The counter at the end therefore shows the header and one import.
    const QString empty = bench::derivedDatabase(bench::folder().path() + QStringLiteral("/Leer.tpl"), 10000,
                                                 "DELETE FROM MapData WHERE rowid > 1;");
    for (auto _ : state) {
        state.PauseTiming();
        bench::openFreshCopy(empty, QStringLiteral("Import"));
        host().reset();
        host().answerFile(exportPath());
        state.ResumeTiming();
        exchange::Import_Kolv();
    }
    state.counters["rows"] = doc::rsMapData.RecordCount();
}
BENCHMARK(BM_KvxImport_10000Entries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
