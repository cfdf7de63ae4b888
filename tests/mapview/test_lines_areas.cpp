// Lines and areas through the full redraw and as the active entry: pixels,
// hit regions, the questions after the walk, the vertex region and handles.
#include "PixelColours.h"
#include "RedrawFixture.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "mapview/EntryRegions.h"
#include "platform/runtime/StringTable.h"

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

using namespace pixelcolours;

constexpr int Black = 0, Green = 2, Blue = 9, Red = 12, Yellow = 14, White = 15;

// A line or area row: no label (negative Größe), the frame hidden unless ra
// is given.
Row poly(const QString& id, int typ, int xline, int yline, int vg = Black, int hg = White, int ra = -1)
{
    return {id, QStringLiteral("Weg"), QStringLiteral("Arial"), -1, vg, hg, ra, 0, 0, xline, yline, typ};
}

forms::Map& openWith(const QVector<Row>& rows, const QStringList& tables, QSize mapSize = QSize(800, 600))
{
    nextMapSql = tables;
    return openMap(rows, mapSize);
}

QRgb at(forms::Map& map, int x, int y)
{
    return map.surface().screenImage().pixel(x, y) | 0xff000000u;
}

int countIn(forms::Map& map, QRect r, QRgb colour)
{
    const QImage image = map.surface().screenImage();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == colour;
    return n;
}

QString hitAt(int x, int y)
{
    const int i = mapview::arrRegion.hit(x, y);
    return i == 0 ? QString() : mapview::arrRegion.at(i).Bookmark;
}

class LinesAreas : public ::testing::Test {
protected:
    void SetUp() override { entries::setStandardPalette(); }
    void TearDown() override { frmMDI->Karte = false; }
};

}  // namespace

TEST_F(LinesAreas, LineStylesAtOneAndTwoHundredPercent)
{
    forms::Map& map = openWith(
        {header(),
         poly(QStringLiteral("Linie1"), 4, 3, 1, Red),  // 2: solid, width 3
         poly(QStringLiteral("Linie2"), 4, 1, 2),  // 3: dashed, width 1
         poly(QStringLiteral("Linie3"), 4, 3, 2, Black, Yellow),  // 4: dashed, width 3
         poly(QStringLiteral("Linie4"), 4, 2, 3),  // 5: dotted, width 2
         poly(QStringLiteral("Linie5"), 4, 3, 1, Red, White, Blue),  // 6: framed in blue
         poly(QStringLiteral("Linie6"), 40, 2, 1),  // 7: smoothed
         poly(QStringLiteral("-Linie7 - P1011L005B002"), 4, 1, 1),  // 8: inactive, arrows
         poly(QStringLiteral("Linie8"), 4, 1, 4)},  // 9: dash-dot
        {pointTableSql(QStringLiteral("Linie1"), {{20, 20}, {200, 20}}), pointTableSql(QStringLiteral("Linie2"), {{20, 60}, {200, 60}}),
         pointTableSql(QStringLiteral("Linie3"), {{20, 100}, {200, 100}}),
         pointTableSql(QStringLiteral("Linie4"), {{20, 140}, {200, 140}}),
         pointTableSql(QStringLiteral("Linie5"), {{20, 180}, {200, 180}}),
         pointTableSql(QStringLiteral("Linie6"), {{20, 220}, {100, 270}, {180, 220}}),
         pointTableSql(QStringLiteral("Linie7"), {{250, 20}, {350, 20}, {350, 120}}),
         pointTableSql(QStringLiteral("Linie8"), {{20, 300}, {200, 300}})});
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // Solid: three rows of red.
    EXPECT_EQ(countIn(map, QRect(100, 10, 1, 20), kRed), 3);
    // Dashed width 1: the pen's own dashes.
    const int dashed = countIn(map, QRect(20, 60, 181, 1), kBlack);
    EXPECT_GT(dashed, 60);
    EXPECT_LT(dashed, 170);
    // Dashed width 3: a black base cut by yellow dots every 15 pixels from the start.
    for (int x : {20, 35, 50})
        EXPECT_EQ(at(map, x, 100), kYellow) << x;
    for (int x : {27, 42})
        EXPECT_EQ(at(map, x, 100), kBlack) << x;
    // Dotted width 2: dots of 4 every 8 pixels.
    for (int x : {20, 28, 36})
        EXPECT_EQ(at(map, x, 140), kBlack) << x;
    for (int x : {24, 32})
        EXPECT_EQ(at(map, x, 140), kWhite) << x;
    // Framed: the red line of 3 inside a blue frame of 6.
    EXPECT_EQ(countIn(map, QRect(100, 170, 1, 20), kRed), 3);
    EXPECT_EQ(countIn(map, QRect(100, 170, 1, 20), kBlue), 3);
    // Smoothed: through the segment midpoints, not through the inner vertex.
    EXPECT_EQ(at(map, 60, 245), kBlack);
    EXPECT_EQ(at(map, 100, 270), kWhite);
    EXPECT_GT(countIn(map, QRect(100, 240, 1, 25), kBlack), 0);
    // Arrows at the end of every segment, hollow; the line draws no hit region.
    EXPECT_GE(countIn(map, QRect(331, 10, 1, 20), kBlack), 6);
    EXPECT_GE(countIn(map, QRect(340, 101, 20, 1), kBlack), 6);
    // Dash-dot at width 1: the geometric pen is not needed, the pen's own style draws.
    EXPECT_GT(countIn(map, QRect(20, 300, 181, 1), kWhite), 20);

    // Hits: the band above each line (or right of a steep segment), none below.
    EXPECT_EQ(hitAt(100, 15), QStringLiteral("2"));
    EXPECT_EQ(hitAt(100, 25), QString());
    EXPECT_EQ(hitAt(100, 55), QStringLiteral("3"));
    EXPECT_EQ(hitAt(300, 15), QString());  // inactive
    EXPECT_EQ(map.RcNr, 7);

    // At 200 % everything is twice as far from the corner and as wide.
    map.Bzf = 0.5f;
    mapview::Redraw_Map();
    EXPECT_EQ(countIn(map, QRect(200, 25, 1, 30), kRed), 6);
    EXPECT_EQ(countIn(map, QRect(200, 345, 1, 30), kRed), 6);
    EXPECT_EQ(countIn(map, QRect(200, 345, 1, 30), kBlue), 5);
    EXPECT_EQ(hitAt(200, 30), QStringLiteral("2"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(LinesAreas, AreaFillsOutlinesTexturesAndHits)
{
    forms::Map& map = openWith(
        {header(),
         poly(QStringLiteral("Flaeche1"), 4, 1, 1, Black, Green, 0),  // 2: fill 1, black outline
         poly(QStringLiteral("Flaeche2"), 4, 1, 8, Blue, Yellow, 0),  // 3: fill 8
         poly(QStringLiteral("Linie1"), 4, 1, 1),  // 4: a line under the transparent area
         poly(QStringLiteral("Flaeche3"), 4, 1, -1, Black, Yellow, -1),  // 5: transparent
         poly(QStringLiteral("Flaeche4"), 4, 1, 0, Black, Green, 0),  // 6: not drawn
         poly(QStringLiteral("Flaeche5"), 40, 1, 1, Black, Green, 0),  // 7: smoothed
         poly(QStringLiteral("Flaeche6"), 4, 1, 1, Black, Yellow, -9),  // 8: negative RA: outlined
         poly(QStringLiteral("Flaeche7"), 4, 1, 2, Black, White, 0)},  // 9: stored texture
        {pointTableSql(QStringLiteral("Flaeche1"), {{20, 20}, {120, 20}, {120, 120}, {20, 120}}),
         pointTableSql(QStringLiteral("Flaeche2"), {{150, 20}, {250, 20}, {250, 120}, {150, 120}}),
         pointTableSql(QStringLiteral("Linie1"), {{270, 70}, {390, 70}}),
         pointTableSql(QStringLiteral("Flaeche3"), {{280, 20}, {380, 20}, {380, 120}, {280, 120}}),
         pointTableSql(QStringLiteral("Flaeche4"), {{20, 150}, {120, 150}, {120, 250}, {20, 250}}),
         pointTableSql(QStringLiteral("Flaeche5"), {{150, 150}, {250, 150}, {250, 250}, {150, 250}}),
         pointTableSql(QStringLiteral("Flaeche6"), {{280, 150}, {380, 150}, {380, 250}, {280, 250}}),
         pointTableSql(QStringLiteral("Flaeche7"), {{20, 280}, {120, 280}, {120, 330}, {20, 330}},
               {{30, 300}, {110, 300}, {30, 310}, {110, 310}})});
    const QStringList rows = rowsInFile(entryDbPath());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(at(map, 70, 70), kGreen);
    EXPECT_EQ(at(map, 20, 70), kBlack);
    EXPECT_EQ(at(map, 200, 70), kBlue);
    EXPECT_EQ(at(map, 330, 40), kYellow);  // transparent over white
    EXPECT_EQ(at(map, 330, 70), kBlack);  // and over the line
    EXPECT_EQ(at(map, 70, 200), kWhite);  // Yline 0
    EXPECT_EQ(at(map, 200, 200), kGreen);
    EXPECT_EQ(at(map, 152, 152), kWhite);  // the smoothed corner is rounded off
    EXPECT_EQ(at(map, 280, 200), kBlue);  // RA -9: outlined in colour 9 all the same
    EXPECT_EQ(at(map, 330, 200), kYellow);
    EXPECT_EQ(at(map, 70, 300), kBlack);  // texture segment
    EXPECT_EQ(at(map, 70, 305), kWhite);
    EXPECT_EQ(hitAt(70, 70), QStringLiteral("2"));
    EXPECT_EQ(hitAt(70, 200), QString());
    EXPECT_EQ(hitAt(200, 200), QStringLiteral("7"));
    EXPECT_EQ(hitAt(152, 152), QString());
    EXPECT_EQ(hitAt(330, 40), QStringLiteral("5"));

    map.Bzf = 0.5f;
    mapview::Redraw_Map();
    EXPECT_EQ(at(map, 140, 140), kGreen);
    EXPECT_EQ(at(map, 400, 140), kBlue);
    EXPECT_EQ(hitAt(400, 400), QStringLiteral("7"));
    // The redraw wrote nothing.
    EXPECT_EQ(rowsInFile(entryDbPath()), rows);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(LinesAreas, ClippedAreaFillsTheWindowAsTheWholeAreaWould)
{
    // At 200 % the area reaches far beyond the right edge; its closing edge
    // (from the last vertex back to the first) crosses the border too.
    forms::Map& map = openWith({header(), poly(QStringLiteral("Flaeche1"), 4, 1, 1, Black, Green, 0)},
                               {pointTableSql(QStringLiteral("Flaeche1"), {{300, 300}, {300, 100}, {4000, 100}, {4000, 300}})},
                               QSize(2000, 1400));
    map.Bzf = 0.5f;
    mapview::Redraw_Map();
    const QSize size = map.surface().pixelSize();
    gdi::Surface whole(size);
    whole.setBackColor(gdi::vbRGB(255, 255, 255));
    whole.Cls();
    whole.setForeColor(0);
    whole.setDrawWidth(2);
    whole.setFillColor(gdi::vbRGB(0, 128, 0));
    whole.setFillStyle(gdi::FillStyle::Solid);
    const QPoint points[] = {{600, 600}, {600, 200}, {8000, 200}, {8000, 600}};
    whole.Polygon(points);
    const QImage expected = whole.screenImage();
    const QImage drawn = map.surface().screenImage();
    // Up to the scroll bar, which the redraw's end paints over.
    const int right = map.VScroller->isHidden() ? size.width() : map.VScroller->x();
    int differ = 0;
    for (int y = 150; y < std::min(650, size.height()); ++y)
        for (int x = 550; x < right; ++x)
            differ += (drawn.pixel(x, y) | 0xff000000u) != (expected.pixel(x, y) | 0xff000000u);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(right, 1000);
    EXPECT_EQ(at(map, right - 1, 580), kGreen);
    EXPECT_EQ(hitAt(right - 1, 580), QStringLiteral("2"));
}

TEST_F(LinesAreas, AnAreaAroundTheWindowOrAnEdgeAcrossItAsksNothing)
{
    forms::Map& map = openWith(
        {header(), poly(QStringLiteral("Linie1"), 4, 1, 1),
         poly(QStringLiteral("Flaeche1"), 4, 1, 1, Black, Green, 0),
         poly(QStringLiteral("Flaeche2"), 4, 1, 1, Black, Yellow, 0)},
        {pointTableSql(QStringLiteral("Linie1"), {{10, 20}, {60, 20}}),
         pointTableSql(QStringLiteral("Flaeche1"), {{-5000, -5000}, {20000, -5000}, {20000, 20000}, {-5000, 20000}}),
         // Five vertices of which only the first edge crosses the window at 400 %.
         pointTableSql(QStringLiteral("Flaeche2"), {{-3000, 50}, {3000, 50}, {3000, 9000}, {0, 9000}, {-3000, 9000}})});
    EXPECT_EQ(at(map, 300, 300), kWhite);  // around the window: not drawn
    for (float zoom : {0.25f, 0.1f}) {
        map.Bzf = zoom;
        mapview::Redraw_Map();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << zoom;
        EXPECT_FALSE(map.PolyAkt) << zoom;
        EXPECT_TRUE(map.lblHandle[0]->isHidden()) << zoom;
        const int y = int(20 / zoom);
        EXPECT_EQ(hitAt(int(30 / zoom), y - 5), QStringLiteral("2")) << zoom;  // the line before is hit
    }
}

TEST_F(LinesAreas, MissingPointTablesAreAskedAboutAfterTheWalk)
{
    testenv::host().answerMessage(ui::vbNo);
    forms::Map& map = openWith({header(), poly(QStringLiteral("Linie1"), 4, 1, 1), poly(QStringLiteral("Linie9"), 4, 1, 1),
                                poly(QStringLiteral("Linie2"), 4, 1, 1)},
                               {pointTableSql(QStringLiteral("Linie1"), {{10, 20}, {60, 20}}),
                                pointTableSql(QStringLiteral("Linie2"), {{10, 40}, {60, 40}})});
    const ui::TestUiHost::Shown* asked = testenv::host().lastMessage();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(asked->title, QStringLiteral("Programmfehler  2099 beim Lesen der Tabelle."));
    EXPECT_TRUE(asked->text.startsWith(QStringLiteral("Linie9\rLinie9\r")));
    EXPECT_TRUE(asked->text.endsWith(vb::LoadResString(289)));
    EXPECT_EQ(at(map, 30, 20), kBlack);
    EXPECT_EQ(at(map, 30, 40), kBlack);  // the walk went on
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 4);  // No keeps the row
}

TEST_F(LinesAreas, SmoothedRowWithoutItsTableEndsTheWalkSilently)
{
    forms::Map& map = openWith({header(), poly(QStringLiteral("Linie1"), 4, 1, 1), poly(QStringLiteral("Linie9"), 40, 1, 1),
                                poly(QStringLiteral("Linie2"), 4, 1, 1)},
                               {pointTableSql(QStringLiteral("Linie1"), {{10, 20}, {60, 20}}),
                                pointTableSql(QStringLiteral("Linie2"), {{10, 40}, {60, 40}})});
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(at(map, 30, 20), kBlack);
    EXPECT_EQ(at(map, 30, 40), kWhite);
    EXPECT_FALSE(entries::bAreaRedraw);
}

TEST_F(LinesAreas, TwoVertexAreaIsOfferedForDeletionAfterTheWalk)
{
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbYes);
    openWith({header(), poly(QStringLiteral("Flaeche1"), 4, 1, 1, Black, Green, 0),
              poly(QStringLiteral("Linie2"), 4, 1, 1)},
             {pointTableSql(QStringLiteral("Flaeche1"), {{10, 20}, {60, 20}}), pointTableSql(QStringLiteral("Linie2"), {{10, 40}, {60, 40}})});
    const QStringList messages = testenv::host().messages();
    ASSERT_GE(messages.size(), 1);
    const ui::TestUiHost::Shown first = testenv::host().shown(ui::TestUiHost::Kind::Message).front();
    EXPECT_EQ(first.title, vb::LoadResString(377));
    EXPECT_EQ(first.text, QStringLiteral("\rFlaeche1\r") + vb::LoadResString(376) + QStringLiteral("\r") +
                              vb::LoadResString(140) + vb::LoadResString(144));
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Linie2")}));
}

TEST_F(LinesAreas, ActiveAreaGetsItsVertexRegionHandlesAndFrame)
{
    forms::Map& map = openWith({header(), poly(QStringLiteral("Linie1"), 4, 1, 1),
                                poly(QStringLiteral("Flaeche1"), 4, 1, 1, Black, Green, 0)},
                               {pointTableSql(QStringLiteral("Linie1"), {{300, 300}, {400, 300}}),
                                pointTableSql(QStringLiteral("Flaeche1"), {{100, 100}, {104, 100}, {200, 180}, {100, 180}})});
    EXPECT_EQ(hitAt(350, 295), QStringLiteral("2"));
    doc::rsMapData.setBookmark(QStringLiteral("3"));
    entries::Get_Farben();
    EXPECT_EQ(entries::Draw_Poly(true, 4), 4);
    EXPECT_TRUE(map.PolyAkt);
    EXPECT_TRUE(entries::bPArea);
    EXPECT_EQ(entries::nPunkte, 4);
    EXPECT_EQ(map.lblHandle[0]->pos(), QPoint(80, 80));
    EXPECT_EQ(map.lblHandle[4]->pos(), QPoint(220, 200));
    EXPECT_FALSE(map.lblHandle[0]->isHidden());
    EXPECT_TRUE(map.lblHandle[1]->isHidden());
    // The squares of two vertices 4 pixels apart: their overlap is no hit.
    EXPECT_TRUE(mapview::arrRegion.overEntries(97, 100));
    EXPECT_FALSE(mapview::arrRegion.overEntries(102, 100));
    EXPECT_TRUE(mapview::arrRegion.overEntries(106, 100));
    EXPECT_FALSE(mapview::arrRegion.overEntries(350, 295));  // every other region is gone
    // The frame between the handles.
    const int x1 = map.lblHandle[0]->x() + map.lblHandle[0]->width();
    const int y1 = map.lblHandle[0]->y() + map.lblHandle[0]->height();
    EXPECT_NE(countIn(map, QRect(x1 + 10, y1 - 1, 1, 3), kWhite), 3);
    EXPECT_EQ(entries::arrAktivPunkte.size(), 5u);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(LinesAreas, TheLineBeingEditedKeepsItsTableThroughARedrawOfLaterAreas)
{
    forms::Map& map = openWith({header(), poly(QStringLiteral("Linie1"), 4, 1, 1),
                                poly(QStringLiteral("Flaeche1"), 4, 1, 1, Black, Green, 0)},
                               {pointTableSql(QStringLiteral("Linie1"), {{300, 300}, {400, 300}}),
                                pointTableSql(QStringLiteral("Flaeche1"), {{100, 100}, {200, 100}, {200, 180}})});
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    entries::Get_Farben();
    entries::Draw_Poly(true, 4);
    ASSERT_EQ(entries::strPunkttabelle, QStringLiteral("Linie1"));
    // The double click's pop-up and the vertex editing read the name after
    // any redraw; the area drawn after the line must not take its place.
    mapview::Redraw_Map();
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Linie1"));
    EXPECT_TRUE(map.PolyAkt);
}

TEST_F(LinesAreas, AFailingRowGetsItsWidthRepairedAndKeepsItsStyle)
{
    Row broken = poly(QStringLiteral("Flaeche1"), 4, 1, -3, Black, Green, 0);
    broken[9] = QVariant();  // Xline without a value
    openWith({header(), broken}, {pointTableSql(QStringLiteral("Flaeche1"), {{20, 20}, {120, 20}, {120, 120}})});
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Xline\", \"Yline\"").at(1), QStringLiteral("2|-3"));
}
