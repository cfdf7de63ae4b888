// The full redraw of a 6000 × 4000 map in a window whose view is about
// 1600 × 1000, with 1,000 and 10,000 entries, at the zoom that shows the
// whole map (25 %) and at 100 %. The entries are texts, whose drawing is
// still empty: what is measured is the walk over the rows, their hit
// regions and the end of the redraw. An empty map (header row only) gives
// the fixed part; (time − empty time) / rows is the cost of one row.
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "bench_redraw";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    new QApplication(argc, argv);
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// An entry database with the header row and `rows` texts spread over the map.
QString entryDatabase(int rows)
{
    const QString path = folder().path() + QStringLiteral("/Karte%1.MDB").arg(rows);
    if (QFile::exists(path))
        return path;
    const QString muster = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/MUSTER.MDB");
    if (!QFile::copy(muster, path))
        std::abort();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO MapData VALUES ('!Unbekannt','', 'Karte.bmp', 0, 0, 0, 0, 6000, 4000, 1, 1000, -2)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, 'Arial', 10, ?, 15, 0, ?, ?, 0, 0, ?)", -1, &st, nullptr);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> px(0, 5900), py(0, 3950), colour(0, 15), kind(0, 3);
    for (int i = 0; i < rows; ++i) {
        const QByteArray id = QByteArray("Text") + QByteArray::number(i + 1);
        const QByteArray text = QByteArray("Eintrag ") + QByteArray::number(i + 1);
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, colour(rng));
        sqlite3_bind_int(st, 4, px(rng));
        sqlite3_bind_int(st, 5, py(rng));
        sqlite3_bind_int(st, 6, kind(rng));
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

forms::Map& mapWindow()
{
    ensureApp();
    static forms::Map* map = [] {
        vb::setProgramFolder(folder().path());
        frmMDI->resize(1620, 1110);
        frmMDI->show();
        QApplication::processEvents();
        QImage picture(6000, 4000, QImage::Format_RGB888);
        for (int y = 0; y < picture.height(); ++y) {
            uchar* line = picture.scanLine(y);
            for (int x = 0; x < 3 * picture.width(); ++x)
                line[x] = uchar((x * 7 + y * 13) & 0xff);
        }
        forms::Map* m = Map.get();
        m->MapClip[0].setPicture(picture);
        m->Tag = QStringLiteral("Map");
        return m;
    }();
    return *map;
}

// Opens the map with `rows` entries at the zoom; the view rebuild redraws once.
forms::Map& openAt(int rows, float zoom)
{
    forms::Map& map = mapWindow();
    const QString mdb = entryDatabase(rows);
    doc::strMapPath = QFileInfo(mdb).path() + QLatin1Char('/') + QFileInfo(mdb).completeBaseName() +
                      QStringLiteral(".bmp");
    doc::Open_Tabelle(1);
    // The table window lies minimised: the map window takes the main window's height.
    ui::setWindowState(Tbl.get(), ui::vbMinimized);
    frmMDI->Karte = true;
    mapview::Set_Zoom(zoom);
    mapview::Update_MapView();
    return map;
}

void BM_Redraw(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const float zoom = state.range(1) == 100 ? 1.0f : 4.0f;
    forms::Map& map = openAt(rows, zoom);
    for (auto _ : state)
        mapview::Redraw_Map();
    state.counters["regions"] = map.RcNr;
    state.counters["view_right"] = mapview::nViewRight;
    state.counters["view_bottom"] = mapview::nViewBottom;
    state.counters["zoom_pct"] = double(state.range(1));
    if (rows > 0)
        state.counters["rows"] = rows;
}
BENCHMARK(BM_Redraw)
    ->ArgsProduct({{0, 1000, 10000}, {25, 100}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The database's share: walking the rows and reading, through the redraw's
// row reader, the fields a row reads before it is found outside the view
// (Typ, VG, HG, RA, Größe, Xmap, Ymap).
void BM_ReadRowsOnly(benchmark::State& state)
{
    const int rows = int(state.range(0));
    openAt(rows, 1.0f);
    dao::Recordset rs = doc::rsMapData;
    mapview::RedrawQuestions questions;
    mapview::RowErrors errors(questions);
    mapview::RedrawRow row(rs, errors);
    long sum = 0;
    for (auto _ : state) {
        rs.MoveFirst();
        for (;;) {
            rs.MoveNext();
            if (rs.Eof())
                break;
            row.next();
            sum += row.Typ() + row.VG() + row.HG() + row.RA() + row.Groesse() + row.Xmap() + row.Ymap();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ReadRowsOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
