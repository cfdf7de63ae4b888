// Colouring a whole grid of grid squares from the colour window: the walk
// that writes the chosen colours into 10,000 squares after the active one,
// followed by the redraw that Apply_Farben ends with.
#include "document/EntryDatabase.h"
#include "entries/ColourWindow.h"
#include "entries/EntryAttributes.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

#include "BenchMap.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a table of grid squares once, then times Apply_Farben on the map opened from it. Each
// round puts doc::rsMapData back on the same bookmark and sets another colour in
// entries::nFarbeVG; both have to be in place before the call. After the timed loop the table is
// read back, and a wrong count of squares in the last colour turns the result into an error.
constexpr int kSquares = 10000;

QString gridDatabase()
{
    const QString path = bench::folder().path() + QStringLiteral("/Raster.MDB");
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::startEntryDatabase(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, 'Arial', 10, 0, 15, 100, ?, ?, ?, ?, 16)", -1, &st,
                       nullptr);
    for (int i = 0; i < kSquares; ++i) {
        const QByteArray id = QByteArray("\x1f") + "Plan" + QByteArray::number(i);
        const QByteArray text = QByteArray("Q") + QByteArray::number(i);
        // A hundred squares to a row, laid edge to edge: i = 250 gives x = 50 * 59 = 2950 and y =
        // 2 * 39 = 78, and its far corner (3009, 117) is where square 351 begins.
        const int x = (i % 100) * 59;
        const int y = (i / 100) * 39;
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, x);
        sqlite3_bind_int(st, 4, y);
        sqlite3_bind_int(st, 5, x + 59);
        sqlite3_bind_int(st, 6, y + 39);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // The statement has to go first: sqlite3_close refuses a connection that still holds an
    // unfinalized one.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_ColourWholeGrid(benchmark::State& state)
{
    forms::Map& map = bench::openDatabaseAt(gridDatabase(), 1.0f);
    map.Text2->hide();
    map.lblShape->hide();
    map.imgBild->hide();
    map.PolyAkt = false;
    forms::frmRaster& raster = *frmRaster;
    forms::frmFarb& colour = *frmFarb;
    short c = 0;
    for (auto _ : state) {
        raster.btnFarbe->Tag = QStringLiteral("cg");
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        // The five rounds use 0 to 4, so the check below looks for 4, which no earlier round
        // wrote.
        entries::nFarbeVG = short(c++ % 15);
        colour.Apply_Farben();
    }
    // Every square took the last colour, or the walk stopped early.
    const short last = entries::nFarbeVG;
    int coloured = 0;
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        coloured += rs.Fields("VG").Value().toInt() == last ? 1 : 0;
    if (coloured != kSquares)
        state.SkipWithError("not every square was coloured");
    state.counters["squares"] = coloured;
}
BENCHMARK(BM_ColourWholeGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
