// The full redraw of a 6000 × 4000 map in a window whose view is about
// 1600 × 1000, at the zoom that shows the whole map (25 %) and at 100 %.
// BM_Redraw: 1,000 and 10,000 texts in Arial 10 (Typ 0 to 3). An empty map
// (header row only) gives the fixed part; (time − empty time) / rows is the
// cost of one row. BM_RedrawMixed: 10,000 texts of mixed faces, sizes,
// styles and angles (a quarter rotated, some marked, some framed), the case
// the redraw is built for. BM_TextRowsOnly: the same texts drawn by the text
// step alone, without the database, the walk and the regions.
#include "BenchMap.h"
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
#include "platform/runtime/VbError.h"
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
#include <vector>

namespace {

using bench::ensureApp;
using bench::entryDatabase;
using bench::folder;
using bench::mapWindow;
using bench::MixedText;
using bench::mixedText;

void BM_Redraw(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const float zoom = state.range(1) == 100 ? 1.0f : 4.0f;
    bench::OpenedMap map(state, rows, zoom);
    for (auto _ : state)
        mapview::Redraw_Map();
    if (!map)
        return;
    state.counters["regions"] = map->RcNr;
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
    bench::OpenedMap map(state, 10000, zoom, true);
    for (auto _ : state)
        mapview::Redraw_Map();
    if (!map)
        return;
    state.counters["regions"] = map->RcNr;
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
    bench::OpenedMap map(state, rows, 1.0f);
    if (!map)
        return;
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
    bench::OpenedMap map(state, 10000, zoom, true);
    for (auto _ : state) {
        state.PauseTiming();
        map->surface().setKeepTextSprites(false);
        map->surface().setKeepTextSprites(true);
        state.ResumeTiming();
        mapview::Redraw_Map();
    }
    if (!map)
        return;
    state.counters["regions"] = map->RcNr;
    state.counters["zoom_pct"] = double(state.range(0));
}
BENCHMARK(BM_RedrawMixedFirstAtZoom)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// Opening a 6000 × 4000 map with 10,000 mixed entries from its file, to the
// end of its first redraw: map picture, zoom levels, entry table, working
// copy, view and redraw. The map is closed between openings (not timed). An
// opening that fails, or shows a message, stops the benchmark with it.
void BM_OpenMap(benchmark::State& state)
{
    if (!bench::folderReady(state))
        return;
    mapWindow();
    entries::setStandardPalette();
    bench::QuietHost& host = bench::quietHost();
    QApplication::setQuitOnLastWindowClosed(false);
    const QString dir = folder().path() + QStringLiteral("/open");
    const QString bmp = dir + QStringLiteral("/Gross.bmp");
    // A map that cannot be written stops this benchmark, not the program.
    const auto skip = [&](const QString& why) { state.SkipWithError(why.toUtf8().constData()); };
    if (!QFile::exists(bmp)) {
        try {
            QDir().mkpath(dir);
            gdi::saveBmp(bench::largeMapPicture(), bmp, 11811, 11811);
        } catch (const vb::VbError& e) {
            skip(QStringLiteral("writing ") + bmp + QStringLiteral(" failed: ") + e.description());
            return;
        }
        if (!QFile::copy(entryDatabase(10000, true), dir + QStringLiteral("/Gross.MDB"))) {
            skip(QStringLiteral("writing ") + dir + QStringLiteral("/Gross.MDB failed"));
            return;
        }
        const QString muster = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/MUSTER.MDB");
        QFile::copy(muster, folder().path() + QStringLiteral("/MUSTER.MDB"));
    }
    int opened = 0;
    int regions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (Map.loaded())
            Map.unload();
        QApplication::processEvents();
        host.reset();
        state.ResumeTiming();
        const bool done = doc::Open_Karte(bmp) == doc::OpenResult::Opened;
        state.PauseTiming();
        if (!done || !host.messages().isEmpty()) {
            const QByteArray why = (QStringLiteral("opening ") + bmp + QStringLiteral(" failed: ") +
                                    bench::keptMessages()).toUtf8();
            state.SkipWithError(why.constData());
            break;
        }
        ++opened;
        regions = Map->RcNr;
        state.ResumeTiming();
    }
    if (Map.loaded())
        Map.unload();
    QApplication::processEvents();
    host.reset();
    if (state.error_occurred())
        return;
    state.counters["opened"] = opened;
    state.counters["regions"] = regions;
}
BENCHMARK(BM_OpenMap)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
