// What the redraw keeps between redraws (the rows read from the entry table,
// text sprites) never changes what it draws: a whole redraw after changes of
// zoom, scroll and data equals one with every kept thing dropped, and the
// kept rows follow every way the table changes.
#include "RedrawFixture.h"
#include "document/DatabaseMaintenance.h"
#include "document/EntryDatabase.h"
#include "document/LoadTable.h"
#include "entries/Palette.h"
#include "mapview/EntryRegions.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawState.h"
#include "mapview/Zoom.h"
#include "platform/dao/Database.h"
#include "platform/gdi/PixelSpans.h"
#include "platform/gdi/Surface.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

using namespace redrawfixture;

namespace {

// The hit regions in order: bookmark, kind, bounding box and the number of
// pixels each holds.
QStringList regionList()
{
    QStringList out;
    for (int i = 1; i <= mapview::regionCount(); ++i) {
        const gdi::EntryRegion& r = mapview::arrRegion.at(i);
        const QRect box = r.hRgn.boundingRect();
        int pixels = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                pixels += r.hRgn.contains(x, y);
        out << QStringLiteral("%1/%2 %3,%4 %5x%6 %7")
                   .arg(r.Bookmark)
                   .arg(r.Kind)
                   .arg(box.x())
                   .arg(box.y())
                   .arg(box.width())
                   .arg(box.height())
                   .arg(pixels);
    }
    return out;
}

// A table of texts of every kind the redraw draws differently: faces (a
// symbol face among them), styles, sizes, turned texts,
// frames, marks, two-line texts, reference-line feet, hidden and inactive rows.
QVector<Row> mixedRows()
{
    static const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "Wingdings", "Arial"};
    static const char* const styles[] = {"", "-B", "-I", "-B-I", "-U", "-T"};
    static const int angles[] = {15, 30, 45, 90, -45, 180, 270};
    QVector<Row> rows{header()};
    rows[0][7] = 4000;
    rows[0][8] = 3000;
    for (int i = 0; i < 120; ++i) {
        QString schrift = QLatin1String(faces[i % 5]) + QLatin1String(styles[(i / 5) % 6]);
        if (i % 4 == 1)
            schrift += QStringLiteral("<%1").arg(angles[(i / 4) % 7]);
        const int typ = (i % 4) + (i % 13 == 0 ? 100 : i % 17 == 0 ? 200 : 0);
        const int ra = i % 3 == 0 ? 100 * (1 + i % 3) + i % 16 : -1;
        const QString text = i % 11 == 0 ? QStringLiteral("zwei\r\nZeilen %1").arg(i) : QStringLiteral("Eintrag %1").arg(i);
        const QString id = i % 19 == 0 ? QStringLiteral("-Text%1").arg(i) : QStringLiteral("Text%1").arg(i);
        Row r{id, text, schrift, 6 + (i * 7) % 25, i % 16, (i * 5) % 16, ra, (i * 331) % 3900, (i * 197) % 2950,
              0, 0, typ};
        if (i % 23 == 0)
            r[11] = -1;  // hidden
        if (i % 29 == 5) {  // a foot
            r[9] = (i * 331) % 3900 + 60;
            r[10] = (i * 197) % 2950 + 80;
        }
        rows << r;
    }
    return rows;
}

struct Drawn {
    QImage image;
    QStringList regions;
};

Drawn redraw(forms::Map& map)
{
    mapview::Redraw_Map();
    return {map.surface().Image(), regionList()};
}

// The same redraw with everything the redraw keeps dropped: the table read
// afresh through a new recordset, no text sprites, every fill through the
// painter instead of straight into the pixels.
Drawn redrawFromNothing(forms::Map& map)
{
    QCoreApplication::processEvents();  // the pending edits reach the file
    doc::Open_Tabelle(1);
    map.surface().setKeepTextSprites(false);
    map.surface().setKeepTextSprites(true);
    gdi::setDirectPixelWrites(false);
    Drawn drawn = redraw(map);
    gdi::setDirectPixelWrites(true);
    return drawn;
}

void expectSame(const Drawn& kept, const Drawn& fresh, const char* when)
{
    EXPECT_EQ(kept.regions, fresh.regions) << when;
    ASSERT_EQ(kept.image.size(), fresh.image.size()) << when;
    int differing = 0;
    for (int y = 0; y < kept.image.height(); ++y)
        for (int x = 0; x < kept.image.width(); ++x)
            differing += kept.image.pixel(x, y) != fresh.image.pixel(x, y);
    EXPECT_EQ(differing, 0) << when;
}

}  // namespace

TEST(RedrawCaches, WholeRedrawEqualsOneWithEverythingDroppedAfterZoomScrollAndData)
{
    entries::setStandardPalette();
    forms::Map& map = openMap(mixedRows(), QSize(4000, 3000), qRgb(240, 230, 200));
    mapview::Redraw_Map();  // the sprites exist now
    expectSame(redraw(map), redrawFromNothing(map), "at 100 %");
    ASSERT_GT(map.RcNr, 5);

    mapview::Set_Zoom(2);
    mapview::Redraw_Map();
    expectSame(redraw(map), redrawFromNothing(map), "after zooming to 50 %");

    ASSERT_FALSE(map.HScroller->isHidden());
    map.HScroller->setValue(60);
    map.VScroller->setValue(40);
    mapview::Redraw_Map();
    ASSERT_GT(map.SX, 0);
    expectSame(redraw(map), redrawFromNothing(map), "after scrolling");

    // Data: an edit through the recordset, an SQL statement, a deletion and a new row.
    dao::Recordset rs = doc::rsMapData;
    rs.setBookmark(QStringLiteral("5"));
    rs.Edit();
    rs.Fields("Xmap") = 2400;
    rs.Fields("Eintrag") = QStringLiteral("verschoben");
    rs.Update();
    doc::dbMap.Execute(QStringLiteral("UPDATE MapData SET Schrift = 'Arial-B<60', Größe = 20 WHERE ID = 'Text9'"));
    rs.setBookmark(QStringLiteral("12"));
    rs.Delete();
    rs.AddNew();
    rs.Fields("ID") = QStringLiteral("Neu1");
    rs.Fields("Eintrag") = QStringLiteral("neu");
    rs.Fields("Schrift") = QStringLiteral("Times New Roman-I");
    rs.Fields("Größe") = 14;
    rs.Fields("VG") = 4;
    rs.Fields("HG") = 14;
    rs.Fields("RA") = 101;
    rs.Fields("Xmap") = 2500;
    rs.Fields("Ymap") = 1700;
    rs.Fields("Xline") = 0;
    rs.Fields("Yline") = 0;
    rs.Fields("Typ") = 1;
    rs.Update();
    expectSame(redraw(map), redrawFromNothing(map), "after changing the data");
}

// Turned texts at every 15 degrees, plain, framed with each pen width,
// transparent, marked once and twice: boxes, frames and dotted outlines
// filled straight into the pixels equal the painter's.
TEST(RedrawCaches, TurnedFramedAndMarkedTextsEqualThePaintersAtEveryAngle)
{
    entries::setStandardPalette();
    QVector<Row> rows{header()};
    rows[0][7] = 2000;
    rows[0][8] = 1500;
    int n = 0;
    for (int angle = 0; angle < 360; angle += 15)
        for (int kind = 0; kind < 6; ++kind) {
            static const char* const styles[] = {"", "-B", "-T", "-I", "-T", ""};
            const QString schrift = QStringLiteral("Arial%1<%2").arg(QLatin1String(styles[kind])).arg(angle);
            const int ra = kind == 1 ? 101 : kind == 2 ? 202 : kind == 3 ? 303 : -1;
            const int typ = kind == 4 ? 101 : kind == 5 ? 201 : 1;
            const int x = 80 + (n % 12) * 160, y = 60 + (n / 12) * 120;
            rows << Row{QStringLiteral("Text%1").arg(n), QStringLiteral("Winkel %1").arg(angle), schrift,
                        8 + n % 15, n % 16, (n * 7) % 16, ra, x, y, 0, 0, typ};
            ++n;
        }
    forms::Map& map = openMap(rows, QSize(2000, 1500), qRgb(200, 220, 240));
    mapview::Redraw_Map();
    expectSame(redraw(map), redrawFromNothing(map), "at 100 %");
    EXPECT_GT(mapview::nMarkedCount, 10);  // the view shows a part of the map
    mapview::Set_Zoom(2);
    mapview::Redraw_Map();
    expectSame(redraw(map), redrawFromNothing(map), "at 50 %");
}

// --- the kept rows follow every change of the table --------------------------

namespace {

struct ChangePath {
    const char* name;
    // Changes Text2 (bookmark 3, at x 300) by one way; returns where the
    // redraw must find its box afterwards, -1 when it must be gone.
    std::function<int()> change;
    int text1X = 100;  // where Text1 (bookmark 2) is found afterwards
};

void execute(const QString& sql)
{
    doc::dbMap.Execute(sql);
}

// The x of the box of the row with this bookmark, -1 without a region.
int regionX(const QString& bookmark)
{
    for (int i = 1; i <= mapview::regionCount(); ++i)
        if (mapview::arrRegion.at(i).Bookmark == bookmark)
            return mapview::arrRegion.at(i).hRgn.boundingRect().x();
    return -1;
}

const ChangePath kPaths[] = {
    {"an edit through the map's recordset",
     [] {
         dao::Recordset rs = doc::rsMapData;
         rs.setBookmark(QStringLiteral("3"));
         rs.Edit();
         rs.Fields("Xmap") = 500;
         rs.Update();
         return 500;
     }},
    {"an edit through another recordset",
     [] {
         dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
         rs.setBookmark(QStringLiteral("3"));
         rs.Edit();
         rs.Fields("Xmap") = 510;
         rs.Update();
         rs.Close();
         return 510;
     }},
    {"a deletion through the recordset",
     [] {
         dao::Recordset rs = doc::rsMapData;
         rs.setBookmark(QStringLiteral("2"));  // the row before: the kept rows move up
         rs.Delete();
         return 300;
     },
     -1},
    {"a deletion of the row itself",
     [] {
         dao::Recordset rs = doc::rsMapData;
         rs.setBookmark(QStringLiteral("3"));
         rs.Delete();
         return -1;
     }},
    {"an SQL statement", [] {
         execute(QStringLiteral("UPDATE MapData SET Xmap = 520 WHERE ID = 'Text2'"));
         return 520;
     }},
    {"undo",
     [] {
         // The working copy holds the table as it was (Text2 at 300).
         doc::Close_Tabelle(0);
         doc::Open_Tabelle(1);
         execute(QStringLiteral("UPDATE MapData SET Xmap = 530 WHERE ID = 'Text2'"));
         ::Tbl->Tag = QStringLiteral("Dirty");
         mapview::Redraw_Map();
         EXPECT_EQ(regionX(QStringLiteral("3")), 530);
         testenv::host().answerMessage(ui::vbOK);
         int mode = 3;
         doc::Save_Tabelle(mode);
         return 300;
     }},
    {"loading another table",
     [] {
         const QString other = QFileInfo(entryDbPath()).path() + QStringLiteral("/Andere.MDB");
         Row head = header();
         head[1] = other;
         makeEntryDb(other, {head, text(QStringLiteral("Text1"), QStringLiteral("Linde"), 100, 100),
                             text(QStringLiteral("Text2"), QStringLiteral("Birke"), 540, 200)});
         // The map's own entries are kept beside it; the message is answered.
         testenv::host().answerFile(other).answerMessage(ui::vbOK);
         QString path;
         EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
         return 540;
     }},
    {"compacting",
     [] {
         execute(QStringLiteral("UPDATE MapData SET Xmap = 550 WHERE ID = 'Text2'"));
         testenv::host().answerMessage(ui::vbOK);
         doc::Compress_Tabelle();
         return 550;
     }},
    {"a reopening after repair",
     [] {
         execute(QStringLiteral("UPDATE MapData SET Xmap = 560 WHERE ID = 'Text2'"));
         doc::Repair_Tabelle();
         return 560;
     }},
};

}  // namespace

class KeptRows : public ::testing::TestWithParam<ChangePath> {};

TEST_P(KeptRows, FollowTheChangeOfTheTable)
{
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 100),
             text(QStringLiteral("Text2"), QStringLiteral("Buche"), 300, 200)},
            QSize(1000, 750));
    ::Tbl->Tag = QStringLiteral("Clean");
    mapview::Redraw_Map();  // the rows are kept now
    ASSERT_EQ(regionX(QStringLiteral("3")), 300);
    const int expected = GetParam().change();
    mapview::Redraw_Map();
    EXPECT_EQ(regionX(QStringLiteral("3")), expected);
    EXPECT_EQ(regionX(QStringLiteral("2")), GetParam().text1X);
}

INSTANTIATE_TEST_SUITE_P(RedrawCaches, KeptRows, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<ChangePath>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });
