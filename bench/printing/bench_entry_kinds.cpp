// The print run with every kind of entry: 6,000 texts, 1,000 lines and
// 1,000 areas of 100 vertices (500 areas hatched, their stored spacing one
// map pixel, well under 1 mm on paper, so laid anew at printer resolution),
// 1,000 figures, a grid of 900 squares and 100 pictures on the 6000 × 4000
// map, 2 × 2 landscape A4 pages at 600 dpi, to PDF. One run per kind too,
// and the hatched areas printed plain, for the texture's share.
#include "BenchApp.h"
#include "BenchMap.h"
#include "PrintBench.h"
#include "entries/PointTables.h"
#include "mapview/Map.h"
#include "platform/gdi/PictureCache.h"
#include "platform/ui/TestUiHost.h"
#include "printing/MapPrint.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"

#include <QFileInfo>
#include <QImage>
#include <QMarginsF>
#include <QPrinter>
#include <QSizeF>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Bit flags, so kinds can be combined: All is 1 + 2 + 4 + 8 + 16 + 32, and 0 stands for a map
// without entries.
enum Kinds : int { Texts = 1, Lines = 2, Areas = 4, Figures = 8, Squares = 16, Pictures = 32, All = 63 };

// Writes one row through the prepared statement: parameters 1 to 3 are texts, 4 to 12 the nine
// integers. The order of values must match the table's columns.
void insert(sqlite3_stmt* st, const QByteArray& id, const QByteArray& text, const QByteArray& schrift, int groesse,
            int vg, int hg, int ra, int x, int y, int xline, int yline, int typ)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so callers may pass temporaries; -1 reads up to
    // the terminating zero.
    sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, text.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, schrift.constData(), -1, SQLITE_TRANSIENT);
    const int values[] = {groesse, vg, hg, ra, x, y, xline, yline, typ};
    for (int i = 0; i < 9; ++i)
        sqlite3_bind_int(st, 4 + i, values[i]);
    sqlite3_step(st);
    // A stepped statement must be reset before it can be bound again for the next row.
    sqlite3_reset(st);
}

// The entry database of the kinds asked for; `plainAreas` prints every area
// with a solid fill (no hatch).
QString kindsDatabase(int kinds, bool plainAreas)
{
    // Each variant has its own file: hatched areas give Arten4.MDB, plain ones Arten4p.MDB.
    const QString path =
        bench::folder().path() + QStringLiteral("/Arten%1%2.MDB").arg(kinds).arg(plainAreas ? "p" : "");
    // A file already there is reused as it stands, so a second call with the same arguments builds
    // nothing.
    if (QFile::exists(path))
        return path;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(200, 120, 40));
    // Saved in the database's folder, since the picture entries below name only Bild.bmp without a
    // path.
    picture.save(bench::folder().path() + QStringLiteral("/Bild.bmp"), "BMP");
    sqlite3* db = bench::startEntryDatabase(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
    // The seed is fixed, but all kinds draw from this one sequence, so an entry's position depends
    // on which kinds were inserted before it.
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> px(100, 5800), py(100, 3800), colour(0, 14), step(-40, 40);
    // Texts keep clear of the pages' lower edges (rows 1700 to 2300 and
    // beyond 3700), where each would ask whether to move it up.
    std::uniform_int_distribution<int> textY(100, 3100);
    if (kinds & Texts)
        for (int i = 0; i < 6000; ++i) {
            const bench::MixedText t = bench::mixedText(rng);
            // Drawn first because it is used twice below: 1699 stays, while 1700 becomes 2300 and
            // 3100 becomes 3700, which leaves the band between empty.
            const int y = textY(rng);
            insert(st, "Text" + QByteArray::number(i), "Eintrag " + QByteArray::number(i), t.schrift, t.groesse,
                   colour(rng), 15, t.ra, px(rng), y < 1700 ? y : y + 600, 0, 0, t.typ);
        }
    for (int i = 0; i < 1000; ++i) {
        // Line and area of the same number share this centre when both kinds are asked for.
        const int cx = px(rng), cy = py(rng);
        if (kinds & Lines) {
            const QByteArray name = "Linie" + QByteArray::number(i + 1);
            int x = cx, y = cy;
            // The vertices are a random walk from the centre, at most 40 pixels per step on each
            // axis and clamped to the map. The lambda carries x and y from call to call.
            bench::addPointTable(db, name, 100, [&](int) {
                x = std::clamp(x + step(rng), 0, 5999);
                y = std::clamp(y + step(rng), 0, 3999);
                return QPoint(x, y);
            });
            // Every fourth line has a longer name in its row, while its point table keeps the
            // short one.
            const QByteArray id = i % 4 == 0 ? name + " - P1110L003B002" : name;
            insert(st, id, "", "Arial", 10, colour(rng), 15, -1, cx, cy, 1 + i % 3, 1 + i % 4, i % 2 ? 4 : 40);
        }
        if (kinds & Areas) {
            const QByteArray name = "Flaeche" + QByteArray::number(i + 1);
            // Hatching uses no random draw, so the plain database has the same centres, radii and
            // colours as the hatched one, and the two runs differ in the fill alone.
            const bool hatched = i % 2 == 0 && !plainAreas;
            const double r = 40 + (i % 7) * 15;
            // A hatched area stores two more points behind its 100 vertices: index 100 holds
            // (-16000, 1), which no vertex here can equal, and index 101 the centre.
            bench::addPointTable(db, name, hatched ? 102 : 100, [&](int k) {
                if (k == 100)
                    return QPoint(-16000, 1);
                if (k == 101)
                    return QPoint(cx, cy);
                // Steps of 3.6 degrees; the last vertex, k = 99, stops one step short of the
                // first, so the start is not stored twice.
                const double a = k * 2 * M_PI / 100;
                return QPoint(int(cx + r * std::cos(a)), int(cy + r * std::sin(a)));
            });
            // Solid areas store 1 in the second line column. Hatched ones have an even i, so 2 + i
            // % 6 yields only 2, 4 and 6.
            insert(st, name, "", "Arial", 10, 0, colour(rng), -1, cx, cy, 1, hatched ? 2 + i % 6 : 1,
                   i % 3 ? 4 : 40);
        }
    }
    if (kinds & Figures)
        for (int i = 0; i < 1000; ++i) {
            // Only multiples of four get another fill, again just F2, F4 or F6: i = 8 gives F4.
            // Those figures are all of type 20, because the type also follows i % 4.
            const QByteArray fill = i % 4 == 0 ? "F" + QByteArray::number(2 + i % 6) : QByteArray("F1");
            insert(st, "Figur" + QByteArray::number(i + 1), "Figur", fill, 10, 0, colour(rng), i % 5 ? -1 : 3,
                   px(rng), py(rng), 60, 40, 20 + i % 4);
        }
    if (kinds & Squares) {
        // One row of type 17 precedes the 900 squares of type 16. The squares adjoin without gaps,
        // from 100 to 5800 across and 100 to 3850 down; column letters start again at A after 26.
        insert(st, "Raster", "Raster", "Arial", 8, 0, 15, -1, 0, 1, 0, 0, 17);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 30; ++c)
                insert(st, "Q" + QByteArray::number(r * 30 + c), QByteArray(1, char('A' + c % 26)) + "-" +
                           QByteArray::number(r + 1), "Arial", 8, 0, 15, -1, 100 + c * 190, 100 + r * 125, 190, 125, 16);
    }
    if (kinds & Pictures)
        for (int i = 0; i < 100; ++i)
            insert(st, "Bild" + QByteArray::number(i + 1), "Bild.bmp", "Arial", 10, 0, 15, i % 2 ? 12 : -1,
                   px(rng), py(rng), 0, 0, 5);
    // Must come before sqlite3_close, which refuses to close a connection with an open statement.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Opens the variant's database, then sets printer and map sizes, so the sizes from usePrintRun
// replace whatever the opening left. The host is static and is detached again at the end.
void printRun(benchmark::State& state, int kinds, bool plainAreas)
{
    static ui::TestUiHost host;
    ui::setHost(&host);
    bench::openDatabaseAt(kindsDatabase(kinds, plainAreas), 1.0f);
    bench::usePrintRun(QStringLiteral("Arten.pdf"));
    // Both counts are taken after the opening, so that only reads and decodes during printing are
    // reported.
    const int tablesBefore = entries::pointTableReads();
    const int picturesBefore = gdi::pictureDecodeCount();
    int runs = 0;
    for (auto _ : state) {
        host.reset();
        // The missing-picture and repair questions are never asked; any
        // other box is answered OK.
        host.answerPrint(ui::PrintRequest{});
        printing::Karte_Drucken();
        ++runs;
    }
    state.counters["pages"] = double(::Map->Seitenzahl);
    // Cast before dividing, so a fraction per run is kept.
    state.counters["tableReads"] = double(entries::pointTableReads() - tablesBefore) / runs;
    state.counters["pictureDecodes"] = double(gdi::pictureDecodeCount() - picturesBefore) / runs;
    state.counters["messages"] = double(host.messages().size());
    // Size of the file the last run left, in units of 1,000,000 bytes.
    state.counters["pdfMB"] = double(QFileInfo(bench::folder().path() + QStringLiteral("/Arten.pdf")).size()) / 1e6;
    for (const QString& m : host.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.left(120)));
    ui::setHost(nullptr);
}

void BM_PrintAllKinds(benchmark::State& state)
{
    printRun(state, All, false);
}
// Fixed at one iteration, so the library does not repeat the long run to settle its timing.
BENCHMARK(BM_PrintAllKinds)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintTexts(benchmark::State& state)
{
    printRun(state, Texts, false);
}
BENCHMARK(BM_PrintTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintLines(benchmark::State& state)
{
    printRun(state, Lines, false);
}
BENCHMARK(BM_PrintLines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintAreas(benchmark::State& state)
{
    printRun(state, Areas, false);
}
BENCHMARK(BM_PrintAreas)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same areas with a solid fill: the difference is the hatch's share.
void BM_PrintAreasUnhatched(benchmark::State& state)
{
    printRun(state, Areas, true);
}
BENCHMARK(BM_PrintAreasUnhatched)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintFigures(benchmark::State& state)
{
    printRun(state, Figures, false);
}
BENCHMARK(BM_PrintFigures)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints 901 rows: the squares and the single type 17 row.
void BM_PrintGridSquares(benchmark::State& state)
{
    printRun(state, Squares, false);
}
BENCHMARK(BM_PrintGridSquares)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintPictures(benchmark::State& state)
{
    printRun(state, Pictures, false);
}
BENCHMARK(BM_PrintPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

// The empty map: the image part of the pages alone.
void BM_PrintNoEntries(benchmark::State& state)
{
    // No bit is set, so the table stays empty.
    printRun(state, 0, false);
}
BENCHMARK(BM_PrintNoEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
