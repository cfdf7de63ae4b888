// The full redraw of a 6000 × 4000 map in a window whose view is about
// 1600 × 1000, at the zoom that shows the whole map (25 %) and at 100 %.
// BM_Redraw: 1,000 and 10,000 texts in Arial 10 (Typ 0 to 3). An empty map
// (header row only) gives the fixed part; (time − empty time) / rows is the
// cost of one row. BM_RedrawMixed: 10,000 texts of mixed faces, sizes,
// styles and angles (a quarter rotated, some marked, some framed), the case
// the redraw is built for. BM_TextRowsOnly: the same texts drawn by the text
// step alone, without the database, the walk and the regions.
#include "BenchApp.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "entries/Palette.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "mapview/TextRender.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/TestUiHost.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using bench::ensureApp;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One text of the mixed set: face, size, style, angle, mark and frame.
struct MixedText {
    QByteArray schrift;
    int groesse;
    int typ;
    int ra;
};

MixedText mixedText(std::mt19937& rng)
{
    static const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "Arial", "Wingdings"};
    static const char* const styles[] = {"", "-B", "-I", "-B-I", "-U", "-T"};
    static const int angles[] = {15, 30, 45, 90, -45, 180, 270};
    std::uniform_int_distribution<int> face(0, 4), style(0, 5), size(6, 30), pick(0, 99), angle(0, 6), kind(0, 3);
    MixedText t;
    t.schrift = faces[face(rng)];
    t.schrift += styles[style(rng)];
    if (pick(rng) < 25)
        t.schrift += "<" + QByteArray::number(angles[angle(rng)]);
    t.groesse = size(rng);
    const int mark = pick(rng);
    t.typ = kind(rng) + (mark < 5 ? 100 : mark < 8 ? 200 : 0);
    t.ra = pick(rng) < 30 ? 100 * (1 + pick(rng) % 3) + pick(rng) % 16 : -1;
    return t;
}

// An entry database with the header row and `rows` texts spread over the
// map: all Arial 10, or the mixed set.
QString entryDatabase(int rows, bool mixed = false)
{
    const QString path =
        folder().path() + QStringLiteral("/Karte%1%2.MDB").arg(rows).arg(mixed ? QStringLiteral("m") : QString());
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
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, ?, ?, ?, 15, ?, ?, ?, 0, 0, ?)", -1, &st, nullptr);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> px(0, 5900), py(0, 3950), colour(0, 15), kind(0, 3);
    for (int i = 0; i < rows; ++i) {
        const QByteArray id = QByteArray("Text") + QByteArray::number(i + 1);
        const QByteArray text = QByteArray("Eintrag ") + QByteArray::number(i + 1);
        const MixedText t = mixed ? mixedText(rng) : MixedText{"Arial", 10, kind(rng), 0};
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, t.schrift.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, t.groesse);
        sqlite3_bind_int(st, 5, colour(rng));
        sqlite3_bind_int(st, 6, t.ra);
        sqlite3_bind_int(st, 7, px(rng));
        sqlite3_bind_int(st, 8, py(rng));
        sqlite3_bind_int(st, 9, t.typ);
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
    static const bool shown = [] {
        vb::setProgramFolder(folder().path());
        frmMDI->resize(1620, 1110);
        frmMDI->show();
        QApplication::processEvents();
        return true;
    }();
    (void)shown;
    // The map opening's benchmark unloads the window: a new one gets the picture again.
    forms::Map* m = Map.get();
    if (m->MapClip[0].Picture().size() != QSize(6000, 4000)) {
        m->MapClip[0].setPicture(bench::largeMapPicture());
        m->Tag = QStringLiteral("Map");
    }
    return *m;
}

// Opens the map with `rows` entries at the zoom; the view rebuild redraws once.
forms::Map& openAt(int rows, float zoom, bool mixed = false)
{
    forms::Map& map = mapWindow();
    entries::setStandardPalette();
    const QString mdb = entryDatabase(rows, mixed);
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

void BM_RedrawMixed(benchmark::State& state)
{
    const float zoom = state.range(0) == 100 ? 1.0f : 4.0f;
    forms::Map& map = openAt(10000, zoom, true);
    for (auto _ : state)
        mapview::Redraw_Map();
    state.counters["regions"] = map.RcNr;
    state.counters["marked"] = mapview::nMarkedCount;
    state.counters["zoom_pct"] = double(state.range(0));
}
BENCHMARK(BM_RedrawMixed)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// The text step alone: the mixed texts, already decoded, drawn on a surface
// of the window's size at 25 %, without the database, the walk or the regions
// (rotated texts still make theirs).
void BM_TextRowsOnly(benchmark::State& state)
{
    ensureApp();
    entries::setStandardPalette();
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> px(0, 5900), py(0, 3950), colour(0, 15), kind(0, 3);
    std::vector<mapview::TextRow> rows;
    for (int i = 0; i < 10000; ++i) {
        (void)colour(rng);
        const MixedText t = mixedText(rng);
        mapview::TextRow r;
        const QString code = QString::fromLatin1(t.schrift);
        const qsizetype lt = code.indexOf(u'<');
        const QString styles = lt < 0 ? code : code.left(lt);
        r.font.face = styles.section(u'-', 0, 0);
        r.font.bold = styles.contains(QLatin1String("-B"));
        r.font.italic = styles.contains(QLatin1String("-I"));
        r.font.underline = styles.contains(QLatin1String("-U"));
        r.font.transparent = styles.contains(QLatin1String("-T"));
        r.font.rotated = lt >= 0;
        r.font.angle = lt < 0 ? 0 : code.mid(lt + 1).toInt();
        r.id = QStringLiteral("Text%1").arg(i + 1);
        r.bookmark = QString::number(i + 2);
        r.text = QStringLiteral("Eintrag %1").arg(i + 1);
        r.groesse = t.groesse;
        r.typ = t.typ;
        r.rowTyp = t.typ % 100;
        r.boxX = px(rng) / 4;
        r.boxY = py(rng) / 4;
        r.rgbVG = 0;
        r.rgbHG = gdi::vbRGB(255, 255, 0);
        r.rgbRA = gdi::vbRGB(255, 0, 0);
        r.rahmen = t.ra > 0;
        r.drawBreite = t.ra > 0 ? t.ra / 100 : 1;
        r.hg = 14;
        rows.push_back(r);
    }
    gdi::Surface surface(QSize(1600, 1000));
    surface.setAutoRedraw(true);
    surface.setKeepTextSprites(true);  // as the map window's
    const mapview::MapZoom zoom{4.0f, 0, 0};
    for (auto _ : state) {
        mapview::Delete_Regions();
        for (const mapview::TextRow& r : rows)
            mapview::Draw_TextRow(surface, r, zoom);
    }
    state.counters["rows"] = 10000;
}
BENCHMARK(BM_TextRowsOnly)->Unit(benchmark::kMillisecond);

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

namespace {

// The first redraw at a zoom: the text sprites are not made yet (a zoom
// change leaves none that fit), so every text is drawn into its sprite. The
// measured widths and laid-out texts of the fonts stay from the last redraw.
void BM_RedrawMixedFirstAtZoom(benchmark::State& state)
{
    const float zoom = state.range(0) == 100 ? 1.0f : 4.0f;
    forms::Map& map = openAt(10000, zoom, true);
    for (auto _ : state) {
        state.PauseTiming();
        map.surface().setKeepTextSprites(false);
        map.surface().setKeepTextSprites(true);
        state.ResumeTiming();
        mapview::Redraw_Map();
    }
    state.counters["regions"] = map.RcNr;
    state.counters["zoom_pct"] = double(state.range(0));
}
BENCHMARK(BM_RedrawMixedFirstAtZoom)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// Answers every message box with its escape answer and counts them.
struct QuietHost : ui::TestUiHost {
    QuietHost()
    {
        onFailure = [](const QString&) {};
    }
};

// Opening a 6000 × 4000 map with 10,000 mixed entries from its file, to the
// end of its first redraw: map picture, zoom levels, entry table, working
// copy, view and redraw. The map is closed between openings (not timed).
void BM_OpenMap(benchmark::State& state)
{
    mapWindow();
    entries::setStandardPalette();
    static QuietHost host;
    ui::setHost(&host);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString dir = folder().path() + QStringLiteral("/open");
    const QString bmp = dir + QStringLiteral("/Gross.bmp");
    if (!QFile::exists(bmp)) {
        QDir().mkpath(dir);
        gdi::saveBmp(bench::largeMapPicture(), bmp, 11811, 11811);
        if (!QFile::copy(entryDatabase(10000, true), dir + QStringLiteral("/Gross.MDB")))
            std::abort();
        const QString muster = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/MUSTER.MDB");
        QFile::copy(muster, folder().path() + QStringLiteral("/MUSTER.MDB"));
    }
    int opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (Map.loaded())
            Map.unload();
        QApplication::processEvents();
        host.reset();
        state.ResumeTiming();
        opened += doc::Open_Karte(bmp) == doc::OpenResult::Opened;
    }
    state.counters["opened"] = opened;
    state.counters["messages"] = double(host.messages().size());
    state.counters["regions"] = Map.loaded() ? Map->RcNr : 0;
    for (const QString& m : host.messages())
        fprintf(stderr, "message: %s\n", qPrintable(m));
    if (Map.loaded())
        Map.unload();
}
BENCHMARK(BM_OpenMap)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
