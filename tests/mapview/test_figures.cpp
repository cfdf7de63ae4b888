// Figures: the figure step of the full redraw (outline, fills by code,
// frames, clipping, cells), their point tables (free names, making and
// renewing tables), the region and texture refresh, the hatch computation
// and the drawing of stored hatches, probed by pixels, regions and the rows
// in the database file.
#include "PixelColours.h"
#include "RedrawFixture.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "exchange/ExportValues.h"
#include "printing/PageValues.h"
#include "entries/Palette.h"
#include "mapview/EntryRegions.h"
#include "mapview/Figures.h"
#include "gridsquares/GridLabels.h"
#include "mapview/Handles.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/PixelSpans.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/VbError.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace redrawfixture;
using namespace pixelcolours;

namespace {

// Palette indexes the rows use (PixelColours.h sets them).
constexpr int Black = 0, Red = 12, Yellow = 14, White = 15;

// A figure row: black on yellow, RA as given (-1: no frame, width 1).
Row figure(const QString& id, const QString& schrift, int x, int y, int w, int h, int typ = 20, int ra = -1)
{
    // Schrift holds the fill code of a figure ("F 1", "F-3"). Typ 20 is a plain rectangle.
    return {id, QStringLiteral("Rechteck"), schrift, 0, Black, Yellow, ra, x, y, w, h, typ};
}

// Reads one window pixel with its alpha byte set, so that it can be compared with the opaque
// colour constants.
QRgb at(forms::Map& map, int x, int y)
{
    return map.surface().screenImage().pixel(x, y) | 0xff000000u;
}

// The drawn entries are numbered from 1, the same count that RcNr gives.
QRect regionBox(int i)
{
    return mapview::arrRegion.at(i).hRgn.boundingRect();
}

// The point table of a figure: its marker and segment ends.
QString figureTable(const QString& name, int spacing, std::initializer_list<QPoint> ends = {})
{
    // The marker row comes first: x is -16000 and y the spacing. The drawing takes what follows in
    // pairs, start and end of a segment.
    QString sql = QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"
                                 "INSERT INTO \"%1\" VALUES (-16000, %2);")
                      .arg(name)
                      .arg(spacing);
    // The points are inserted in the order given, so the list needs an even number of them.
    for (const QPoint& p : ends)
        sql += QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3);").arg(name).arg(p.x()).arg(p.y());
    return sql;
}

// A hash of the whole file, to show that nothing at all was written. Pending events run first,
// because a write still waiting there would otherwise come after the hash and go unnoticed.
QByteArray fileHash(const QString& path)
{
    QCoreApplication::processEvents();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

using Segment = std::array<int, 4>;

// Collects what walkHatch hands to its callback as start and end points. In these tests s is the
// distance of rows and columns, d that of the diagonals along x, and p the fill code: 2 rows, 3
// columns, 4 and 5 diagonals.
std::vector<Segment> hatch(const gdi::Region& r, int L, int T, int R, int B, int s, int d, int p)
{
    std::vector<Segment> out;
    mapview::walkHatch(r, L, T, R, B, s, d, p,
                       [&](int a, int b, int c, int e) { out.push_back({a, b, c, e}); });
    return out;
}

class Figures : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPalette();
        // Red is used by no default row here, so a red outline can be traced to the grid text
        // colour.
        gridsquares::nGridTextColor = gdi::vbRGB(255, 0, 0);
    }
    void TearDown() override
    {
        frmMDI->Karte = false;
        // Some tests register a surface that lives on their own stack. The pointer has to be taken
        // back, or a later drawing would go to a destroyed surface.
        gdi::registerDrawTarget(gdi::target::Picture, nullptr);
    }
};

}  // namespace

// --- the figure step -------------------------------------------------------

TEST_F(Figures, RectangleOutlineFillAndRegion)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 1"), 50, 40, 100, 50)});
    ASSERT_EQ(map.RcNr, 1);
    // The region has the figure's plain size and ends at x 149, while the outline reaches one
    // pixel beyond corner plus size, to 151.
    EXPECT_EQ(regionBox(1), QRect(50, 40, 100, 50));
    // Outlined from the corner to corner + size + 1, filled in the background.
    EXPECT_EQ(at(map, 50, 40), kBlack);
    EXPECT_EQ(at(map, 151, 91), kBlack);
    EXPECT_EQ(at(map, 152, 91), kWhite);
    EXPECT_EQ(at(map, 151, 92), kWhite);
    EXPECT_EQ(at(map, 100, 60), kYellow);
}

// A sign in the code chooses how the fill is laid on: "F 1" and "F 8" cover the map with the
// background and the foreground colour, while the minus codes combine with what lies below. "F0"
// draws nothing, and a Schrift that is no fill code leaves the bare outline.
TEST_F(Figures, FillCodesDrawTheirColours)
{
    struct Case {
        const char* schrift;
        QRgb inside;
        QRgb edge;
    };
    // Over the white map: not-xor of yellow leaves yellow, of black gives black.
    const Case cases[] = {
        {"F 1", kYellow, kBlack}, {"F 8", kBlack, kBlack}, {"F-1", kYellow, kYellow},
        {"F-8", kBlack, kBlack},  {"F0", kWhite, kWhite},  {"Arial", kWhite, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schrift);
        forms::Map& map =
            openMap({header(), figure(QStringLiteral("Figur1"), QString::fromLatin1(c.schrift), 50, 40, 100, 50)});
        EXPECT_EQ(map.RcNr, 1);  // "F0" draws nothing and still gets its region
        EXPECT_EQ(at(map, 100, 60), c.inside);
        if (QByteArray(c.schrift) != "Arial") {
            EXPECT_EQ(at(map, 50, 60), c.edge);
        }
    }
}

TEST_F(Figures, FramesOnlyForANonNegativeFrameCode)
{
    // 100 + Red is 112: width 1 in colour 12. The second row's -1 has no frame, so its edge stays
    // in the foreground colour black.
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 1"), 50, 40, 100, 50, 20, 100 + Red),
                               figure(QStringLiteral("Figur2"), QStringLiteral("F 1"), 250, 40, 100, 50, 20, -1)});
    EXPECT_EQ(at(map, 50, 60), kRed);
    EXPECT_EQ(at(map, 250, 60), kBlack);
}

TEST_F(Figures, HatchAtWidthOneIsTheSurfacesPattern)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 3"), 50, 40, 100, 50)});
    // Solid background, then vertical lines on x = 8k in the foreground.
    EXPECT_EQ(at(map, 96, 60), kBlack);
    // 96 is 8 * 12 and lies on a hatch line; 97 and 100 lie between two lines and show the
    // background.
    EXPECT_EQ(at(map, 97, 60), kYellow);
    EXPECT_EQ(at(map, 100, 60), kYellow);
}

TEST_F(Figures, HatchWiderThanOnePixelDrawsTheStoredTexture)
{
    // One vertical segment at x 70 from y 50 to 80, placed off the 8 pixel raster so that the
    // stored texture and the surface's own pattern can be told apart.
    nextMapSql << figureTable(QStringLiteral("Figur1"), 12, {{70, 50}, {70, 80}});
    // RA -300: no frame, width 3.
    forms::Map& map =
        openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 3"), 50, 40, 100, 50, 20, -300)});
    EXPECT_EQ(at(map, 70, 65), kBlack);
    // 96 is a multiple of 8 and would be black if the surface pattern had been used here.
    EXPECT_EQ(at(map, 96, 60), kYellow);  // no surface hatch
    EXPECT_EQ(at(map, 100, 60), kYellow);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// A transparent hatched figure on a white background ("F-3"): at every
// line width its hatch shows in the foreground colour over the white map.
TEST_F(Figures, TransparentHatchShowsInItsColourAtEveryWidth)
{
    // The codes stand for widths 1, 3 and 5, all without a frame.
    for (const int ra : {-1, -300, -500}) {
        SCOPED_TRACE(ra);
        nextMapSql << figureTable(QStringLiteral("Figur1"), 12, {{70, 50}, {70, 80}});
        Row row = figure(QStringLiteral("Figur1"), QStringLiteral("F-3"), 50, 40, 100, 50, 20, ra);
        // Field 5 is HG. With a white background the transparent fill must leave the white map as
        // it is.
        row[5] = White;
        forms::Map& map = openMap({header(), row});
        const QImage shown = map.surface().screenImage();
        int black = 0, other = 0;
        // The scan stays 5 pixels inside the figure, so that even the outline at width 5 does not
        // count as hatch.
        for (int y = 45; y < 85; ++y)
            for (int x = 55; x < 145; ++x) {
                const QRgb c = shown.pixel(x, y) | 0xff000000u;
                black += c == kBlack;
                // A third colour would mean that the not-xor of hatch, background and map had
                // mixed into something that is neither.
                other += c != kBlack && c != kWhite;
            }
        EXPECT_GT(black, 20);
        EXPECT_EQ(other, 0);
        // At width 1 the surface's own pattern is drawn, which has no line at x 70; the stored
        // segment shows from the wider pens on.
        if (ra != -1) {
            EXPECT_EQ(at(map, 70, 65), kBlack);
        }
    }
}

TEST_F(Figures, EllipseAndCircleBounds)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 8"), 100, 100, 60, 30, 22),
                               figure(QStringLiteral("Figur2"), QStringLiteral("F 8"), 300, 100, 31, 31, 23)});
    ASSERT_EQ(map.RcNr, 2);
    // Ellipse: r 31, centre (129, 113.5), 62 × 31 across.
    int left = 1000, right = 0, top = 1000, bottom = 0;
    // The box ends before x 300, so the circle does not enter the ellipse's bounds.
    for (int y = 80; y < 150; ++y)
        for (int x = 80; x < 200; ++x)
            if (at(map, x, y) == kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Half the width is 31 around 129, which gives 98 to 160. Half the height is 15.5 around
    // 113.5, which gives 98 to 129. One pixel of play is left for the rounding of the curve.
    EXPECT_NEAR(left, 98, 1);
    EXPECT_NEAR(right, 160, 1);
    EXPECT_NEAR(top, 98, 1);
    EXPECT_NEAR(bottom, 129, 1);
    // Circle: r 16.5 around (314.5, 114.5).
    EXPECT_EQ(at(map, 314, 114), kBlack);
    // The circle's left end is 314.5 - 16.5 = 298, so 296 is just outside.
    EXPECT_EQ(at(map, 296, 114), kWhite);
    // Elliptic regions: the centre hits, the box corner does not.
    EXPECT_EQ(mapview::arrRegion.hit(130, 115), 1);
    // (101, 101) lies in the bounding box of the ellipse; a region made from the box would be hit
    // here.
    EXPECT_EQ(mapview::arrRegion.hit(101, 101), 0);
}

TEST_F(Figures, KindsAboveTwentyFiveEndInTheOutline)
{
    // Typ 30 is no known kind. The row with "F 1" leaves no region, while the one with "F0" still
    // gets its own, before the kind matters.
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 1"), 50, 40, 100, 50, 30),
                               figure(QStringLiteral("Figur2"), QStringLiteral("F0"), 250, 40, 100, 50, 30)});
    ASSERT_EQ(map.RcNr, 1);
    // Bookmark "3" is the third row, so the one region belongs to Figur2 and not to Figur1.
    EXPECT_EQ(mapview::arrRegion.at(1).Bookmark, QStringLiteral("3"));
    EXPECT_EQ(at(map, 100, 60), kWhite);
}

TEST_F(Figures, RectangleHalfLeftOfTheWindowIsClipped)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 1"), -50, 40, 100, 50)});
    ASSERT_EQ(map.RcNr, 1);
    // From -50 to 50 only the right half is in the window, so the region starts at 0 and is 50
    // wide.
    EXPECT_EQ(regionBox(1), QRect(0, 40, 50, 50));
    EXPECT_EQ(at(map, 0, 60), kBlack);  // an edge at the window border
    EXPECT_EQ(at(map, 30, 60), kYellow);
}

TEST_F(Figures, CellIsOutlinedInTheGridTextColourAtItsSize)
{
    // The label carries blanks on both sides; the recorded cell below has it trimmed.
    Row cell = {QStringLiteral("Plan\x1f"), QStringLiteral(" A1 "), QStringLiteral("F 1"), 0, Black, Yellow, -1,
                50, 40, 100, 50, 16};
    forms::Map& map = openMap({header(), cell});
    EXPECT_EQ(at(map, 50, 60), kRed);
    // The cell's right edge is at 50 + 100 = 150 and 151 is already white. A figure of the same
    // size is outlined one pixel further out.
    EXPECT_EQ(at(map, 150, 60), kRed);
    EXPECT_EQ(at(map, 151, 60), kWhite);
    EXPECT_EQ(at(map, 100, 60), kYellow);
    // The cells have a list of their own, counted from 0, unlike the entries in arrRegion.
    ASSERT_EQ(mapview::arrRegion2.size(), 1u);
    EXPECT_EQ(mapview::arrRegion2[0].Label, QStringLiteral("A1"));
}

TEST_F(Figures, CellOutsideTheWindowIsNotRecorded)
{
    Row cell = {QStringLiteral("Plan\x1f"), QStringLiteral("A1"), QStringLiteral("F 1"), 0, Black, Yellow, -1,
                5000, 40, 100, 50, 16};
    // The map is 6000 wide, so the cell lies on the map and merely outside the visible window.
    openMap({header(), cell}, QSize(6000, 600));
    EXPECT_TRUE(mapview::arrRegion2.empty());
}

TEST_F(Figures, CellWithoutTableIsDrawnWithoutHatchAndNotRepaired)
{
    // Code "F 3" at width 3 asks for a stored texture, and there is no table to take it from. A
    // figure in this state gets a new name and table; a cell must keep its ID, so it is drawn with
    // its background alone.
    Row cell = {QStringLiteral("Plan\x1f"), QStringLiteral("A1"), QStringLiteral("F 3"), 0, Black, Yellow, -300,
                50, 40, 100, 50, 16};
    forms::Map& map = openMap({header(), cell});
    EXPECT_EQ(at(map, 100, 60), kYellow);
    EXPECT_EQ(idsInFile(entryDbPath()).value(1), QStringLiteral("Plan\x1f"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// At 1000 % a figure 4,000 map pixels wide spans 40,000 window pixels; its
// corner in the window or 3,500 map pixels left of it, it is drawn and hit.
// The figures reach 1,900 map pixels above the map, so that the window lies
// inside the ellipse too.
TEST_F(Figures, LargeFiguresZoomedInAreDrawnAndHit)
{
    for (int x : {10, -3500}) {
        for (int typ : {20, 22}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(x).arg(typ).toStdString());
            forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 8"), x, -1900, 4000,
                                                        4000, typ)});
            // At Bzf 0.1 one map pixel is 10 window pixels: the corner at 10 lies at window x 100,
            // the one at -3500 at -35000.
            map.Bzf = 0.1f;
            mapview::Redraw_Map();
            // The positions probed below hold only while the window starts at map x 0.
            ASSERT_EQ(map.SX, 0);
            ASSERT_EQ(map.RcNr, 1);
            // For the ellipse with its corner at 10 the centre is at about (20100, 1000) and half
            // the width at 20000. The point (400, 500) is then 19700 left of the centre and just
            // inside, so a small error in the large numbers would miss it.
            EXPECT_EQ(mapview::arrRegion.hit(400, 500), 1);
            EXPECT_EQ(at(map, 400, 500), kBlack);
        }
    }
}

TEST_F(Figures, RedrawOfSoundFiguresLeavesTheFileUnchanged)
{
    // Both figures are sound in the sense of the redraw: one table has a segment, the other the
    // marker alone, and neither may set off a repair.
    nextMapSql << figureTable(QStringLiteral("Figur1"), 12, {{70, 50}, {70, 80}})
               << figureTable(QStringLiteral("Figur2"), 12);
    openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 3"), 50, 40, 100, 50, 20, -300),
             figure(QStringLiteral("Figur2"), QStringLiteral("F 7"), 250, 40, 100, 50, 22, -300)});
    // Opening the map has already drawn once; the hash is taken after that, so it covers the two
    // further redraws.
    const QByteArray before = fileHash(entryDbPath());
    mapview::Redraw_Map();
    mapview::Redraw_Map();
    EXPECT_EQ(fileHash(entryDbPath()), before);
}

// --- stored hatches --------------------------------------------------------

TEST_F(Figures, StoredSegmentsAreClippedToTheWindow)
{
    struct Case {
        const char* schrift;
        QPoint start;  // where the clipped line begins
    };
    // Both codes get the same segment from (-10, 20) to (30, 60). For the diagonal code 4 the
    // start moves along the line, 10 to the right and 10 down, to (0, 30). For the row code 2 the
    // start moves along x alone and keeps its y of 20.
    for (const Case c : {Case{"F 4", {0, 30}}, Case{"F 2", {0, 20}}}) {
        SCOPED_TRACE(c.schrift);
        nextMapSql << figureTable(QStringLiteral("Figur1"), 12, {{-10, 20}, {30, 60}, {-10, 5}, {-2, 5}});
        forms::Map& map =
            openMap({header(), figure(QStringLiteral("Figur1"), QString::fromLatin1(c.schrift), -40, 0, 100, 100, 20, -300)});
        EXPECT_EQ(at(map, c.start.x(), c.start.y()), kBlack);
        EXPECT_EQ(at(map, 30, 60), kBlack);
        // The second pair runs from x -10 to -2. Were its ends merely pulled to the window border,
        // a stray mark would appear there.
        EXPECT_EQ(at(map, 5, 5), kYellow);  // the segment wholly left is skipped
    }
}

TEST_F(Figures, MarkerOnlyTableDrawsAndRepairsNothing)
{
    // The table exists but holds no segments, which is a valid state: the figure is drawn plain,
    // and the marker keeps its spacing of 12.
    nextMapSql << figureTable(QStringLiteral("Figur1"), 12);
    forms::Map& map =
        openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 3"), 50, 40, 100, 50, 20, -300)});
    EXPECT_EQ(at(map, 70, 65), kYellow);
    EXPECT_EQ(idsInFile(entryDbPath()).value(1), QStringLiteral("Figur1"));
    // A repair would have renamed the row and computed a texture; name and table are both as
    // before.
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur1")), (QVector<QPoint>{{-16000, 12}}));
}

TEST_F(Figures, MissingTableIsRepairedAfterTheWalk)
{
    bool walking = false;
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur4"), QStringLiteral("F 3"), 50, 40, 100, 50, 20, -300),
                               figure(QStringLiteral("Figur9"), QStringLiteral("F 1"), 250, 40, 100, 50)});
    (void)walking;
    // The row got a new name and a table with a fresh texture.
    EXPECT_EQ(idsInFile(entryDbPath()).value(1), QStringLiteral("Figur10"));
    const QVector<QPoint> table = pointsInFile(QStringLiteral("Figur10"));
    // The marker and at least one segment make three rows.
    ASSERT_GT(table.size(), 2);
    EXPECT_EQ(table[0].x(), -16000);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // The redraw that followed shows the hatch and no handles.
    EXPECT_TRUE(map.lblShape->isHidden());
    // The repair comes with another redraw, whose count starts afresh; two figures must not add up
    // to four regions.
    EXPECT_EQ(map.RcNr, 2);
}

TEST_F(Figures, PartsOfAFigureKeepItsTableAndHatch)
{
    // The table bears the name before the "<". Looking for a table with the full ID would find
    // none and would set off the repair, which renames the row.
    nextMapSql << figureTable(QStringLiteral("Figur3"), 12, {{70, 50}, {70, 80}});
    forms::Map& map = openMap(
        {header(), figure(QStringLiteral("Figur3< 2"), QStringLiteral("F 3"), 50, 40, 100, 50, 20, -300)});
    EXPECT_EQ(idsInFile(entryDbPath()).value(1), QStringLiteral("Figur3< 2"));
    EXPECT_EQ(at(map, 70, 65), kBlack);
}

// --- point tables ----------------------------------------------------------

TEST_F(Figures, FreeFigureNames)
{
    struct Case {
        QVector<Row> rows;
        const char* name;
        QStringList tables;
    };
    // A row named like a figure but with Typ 0 is no figure, so its 9 does not count and Figur1 is
    // free.
    Row t9 = figure(QStringLiteral("Figur9"), QStringLiteral("Arial"), 0, 0, 1, 1, 0);
    // The free number is one above the highest of all figures, hundreds in Typ or not: 2, 7 and 5
    // give 8. Of a name with a part behind ">" the leading number counts, so "Figur12>Flaeche3"
    // leads to 13. After that the existing tables are looked at, and taken numbers are skipped.
    const Case cases[] = {
        {{header()}, "Figur1", {}},
        {{header(), figure(QStringLiteral("Figur2"), QStringLiteral("F 1"), 0, 0, 9, 9, 20),
          figure(QStringLiteral("Figur7"), QStringLiteral("F 1"), 0, 0, 9, 9, 123),
          figure(QStringLiteral("Figur5"), QStringLiteral("F 1"), 0, 0, 9, 9, 221)},
         "Figur8",
         {}},
        {{header(), t9}, "Figur1", {}},
        {{header(), figure(QStringLiteral("Figur12>Flaeche3"), QStringLiteral("F 1"), 0, 0, 9, 9, 22)}, "Figur13", {}},
        // Hidden and inactive figures keep their numbers.
        {{header(), figure(QStringLiteral("Figur9"), QStringLiteral("F 1"), 0, 0, 9, 9, -20),
          figure(QStringLiteral("-Figur11"), QStringLiteral("F 1"), 0, 0, 9, 9, 21)},
         "Figur12",
         {}},
        // A number whose table exists is passed over.
        {{header()}, "Figur3", {QStringLiteral("Figur1"), QStringLiteral("Figur2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& t : c.tables)
            nextMapSql << figureTable(t, -1);
        openMap(c.rows);
        // The search goes through the rows, so a known position is set first and must be found
        // again afterwards.
        doc::rsMapData.MoveLast();
        const QString at = doc::rsMapData.Bookmark();
        EXPECT_EQ(mapview::Get_FigurName(), QString::fromLatin1(c.name));
        EXPECT_EQ(doc::rsMapData.Bookmark(), at);
        // The map's bookmark names the same row after the call, so the active entry is not lost to
        // the search.
        EXPECT_EQ(::Map->Lesezeichen, at);
    }
}

TEST_F(Figures, MakePointTableReplacesOnlyPointTables)
{
    // The table has content, so that emptying it can be seen.
    nextMapSql << figureTable(QStringLiteral("Figur1"), 12, {{1, 2}, {3, 4}});
    openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 1"), 50, 40, 100, 50)});
    mapview::Make_Punkttabelle(QStringLiteral("Figur1"));
    // The remade table has no rows at all, not even the marker; writing that is left to the
    // caller.
    EXPECT_TRUE(pointsInFile(QStringLiteral("Figur1")).isEmpty());
    EXPECT_TRUE(doc::dbMap.TableExists(QStringLiteral("Figur1")));
    mapview::Make_Punkttabelle(QStringLiteral("Figur6"));
    EXPECT_TRUE(doc::dbMap.TableExists(QStringLiteral("Figur6")));
    // The entry table is no point table: it stays, and the making fails.
    testenv::host().answerMessage(ui::vbOK);
    mapview::Make_Punkttabelle(QStringLiteral("MapData"));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("Fehler:  3010\r")));
    // The header and the figure are both still in the entry table after the failed making.
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
}

TEST_F(Figures, RenewGivesTheFigureANewNameAndTable)
{
    nextMapSql << figureTable(QStringLiteral("Figur4"), 12, {{1, 2}, {3, 4}});
    openMap({header(), figure(QStringLiteral("Figur4"), QStringLiteral("F 1"), 50, 40, 100, 50),
             figure(QStringLiteral("Figur9"), QStringLiteral("F 1"), 250, 40, 100, 50)});
    ::Tbl->Data1->recordset().MoveFirst();
    ::Tbl->Data1->recordset().MoveNext();
    // Works on the row that the table window's recordset stands on, here the second one, Figur4.
    mapview::Renew_FigurTabelle();
    EXPECT_EQ(idsInFile(entryDbPath()).value(1), QStringLiteral("Figur10"));
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur10")), (QVector<QPoint>{{-16000, -1}}));
    // The old table is kept with its texture. The figure gets a new table with the marker and a
    // spacing of -1, where no texture is computed yet.
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur4")), (QVector<QPoint>{{-16000, 12}, {1, 2}, {3, 4}}));
    // The entry window is marked as changed, since the row's ID is a different one.
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
}

// --- region and texture refresh ----------------------------------------------

TEST_F(Figures, SetFigurRegionStoresTheTextureOfTheWindowBox)
{
    nextMapSql << figureTable(QStringLiteral("Figur1"), -1);
    // In the window the figure lies at (220 - 200) / 2 = 10 and (110 - 100) / 2 = 5, and measures
    // 30 by 20.
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), QStringLiteral("F 2"), 220, 110, 60, 40)});
    map.Bzf = 2;
    map.SX = 200;
    map.SY = 100;
    doc::rsMapData.MoveLast();
    mapview::Set_FigurRegion();
    // Box (10, 5)-(40, 25), width 1: spacing 8 map pixels = 4 window pixels;
    // rows y = 4, 8, ... 24 of the widened box; runs from x 10 + 1 to 39.
    const QVector<QPoint> table = pointsInFile(QStringLiteral("Figur1"));
    ASSERT_GE(table.size(), 3);
    // The points are stored in map pixels: the run from 11 to 39 on row 8 becomes 200 + 22 = 222
    // to 200 + 78 = 278 at y 100 + 16 = 116.
    EXPECT_EQ(table[0], QPoint(-16000, 4));
    EXPECT_EQ(table[1], QPoint(222, 116));
    EXPECT_EQ(table[2], QPoint(278, 116));
    EXPECT_EQ(table.size(), 1 + 2 * 5);  // rows 8, 12, 16, 20, 24
    // The region and the point recordset are shared with other steps, so both must be released
    // when the call ends.
    EXPECT_TRUE(mapview::rgnEintrag.isEmpty());
    EXPECT_FALSE(entries::rsPunkte.isOpen());
    EXPECT_FALSE(map.lblShape->isHidden());
    EXPECT_EQ(map.surface().DrawWidth(), 1);
    // Half a map pixel to a window pixel doubles the pen: width 1 is drawn as 2. At Bzf 2 it would
    // be half a pixel and is kept at 1.
    map.Bzf = 0.5f;
    mapview::Set_FigurRegion();
    EXPECT_EQ(map.surface().DrawWidth(), 2);
}

TEST_F(Figures, InactiveFigureEndsBeforeItsTexture)
{
    // The leading minus marks the figure as inactive and is no part of the table's name, so the
    // table is Figur5.
    nextMapSql << figureTable(QStringLiteral("Figur5"), -1);
    forms::Map& map = openMap({header(), figure(QStringLiteral("-Figur5"), QStringLiteral("F 2"), 20, 10, 60, 40)});
    doc::rsMapData.MoveLast();
    mapview::Show_Handles(0);
    mapview::Set_FigurRegion();
    // The spacing of -1 shows that no texture was computed; a computation would have rewritten the
    // marker.
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur5")), (QVector<QPoint>{{-16000, -1}}));
    EXPECT_TRUE(map.lblShape->isHidden());
}

// --- the hatch ---------------------------------------------------------------

TEST(Hatch, RectangleRowsAndColumns)
{
    // The right and bottom bounds are not part of a rectangle region, so it covers the pixels 10
    // to 19 both ways.
    const gdi::Region r = gdi::CreateRectRgn(10, 10, 20, 20);
    // Rows start one spacing below the top bound: 9 + 4 = 13, then 17, and 21 is outside. A row's
    // run begins one pixel inside, at 11, and ends on the last pixel, 19.
    EXPECT_EQ(hatch(r, 9, 9, 21, 21, 4, 6, 2), (std::vector<Segment>{{11, 13, 19, 13}, {11, 17, 19, 17}}));
    // The sign of the code says how the fill is laid on and has no effect on where the lines run.
    EXPECT_EQ(hatch(r, 9, 9, 21, 21, 4, 6, -2), hatch(r, 9, 9, 21, 21, 4, 6, 2));
    // Columns lie at 14 and 18 and take the full height from 10 to 19, without the one pixel inset
    // that rows have at their start.
    EXPECT_EQ(hatch(r, 9, 9, 21, 21, 4, 6, 3), (std::vector<Segment>{{14, 10, 14, 19}, {18, 10, 18, 19}}));
    // 0, 1 and 8 are the codes for no fill and for the solid ones, so there is nothing to hatch.
    for (int p : {0, 1, 8})
        EXPECT_TRUE(hatch(r, 9, 9, 21, 21, 4, 6, p).empty());
}

// Each diagonal run is a whole run of the region along its direction, the
// runs do not overlap, and the lines lie d apart.
TEST(Hatch, DiagonalsOfAnEllipseAreWholeRuns)
{
    const gdi::Region r = gdi::CreateEllipticRgn(20, 30, 120, 90);
    for (int p : {4, 5}) {
        SCOPED_TRACE(p);
        // Code 4 falls to the right, y growing with x, and code 5 rises.
        const int dy = p == 4 ? 1 : -1;
        const auto segs = hatch(r, 19, 29, 121, 91, 4, 6, p);
        ASSERT_GT(segs.size(), 10u);
        std::set<int> lines;
        int covered = 0;
        for (const Segment& s : segs) {
            const int n = s[2] - s[0];
            ASSERT_GE(n, 0);
            ASSERT_EQ(s[3] - s[1], dy * n);
            for (int i = 0; i <= n; ++i)
                ASSERT_TRUE(r.contains(s[0] + i, s[1] + dy * i));
            // One step before the start and one after the end must lie outside; otherwise the run
            // would have been cut short.
            EXPECT_FALSE(r.contains(s[0] - 1, s[1] - dy));
            EXPECT_FALSE(r.contains(s[2] + 1, s[3] + dy));
            // The key is constant along a line: x - y for the falling ones, x + y for the rising
            // ones. Two runs on one line would give the same key.
            lines.insert(p == 4 ? s[0] - s[1] : s[0] + s[1]);
            // A run from x to x + n covers n + 1 pixels. The sum should come near 4712 / 6 = 785,
            // with 5 percent, about 39 pixels, for the jagged border.
            covered += n + 1;
        }
        EXPECT_EQ(lines.size(), segs.size());  // a convex region: one run per line
        // Neighbouring lines lie d = 6 apart along x.
        int last = *lines.begin();
        for (auto it = std::next(lines.begin()); it != lines.end(); ++it) {
            EXPECT_EQ(*it - last, 6);
            last = *it;
        }
        // The lines cross the whole ellipse: its area over the spacing along x.
        EXPECT_NEAR(covered, 3.14159 * 50 * 30 / 6, 3.14159 * 50 * 30 / 6 * 0.05);
    }
}

TEST_F(Figures, TexturDrawnOnTheExportPicture)
{
    openMap({header()});
    gdi::Surface picture(QSize(40, 40));
    picture.setBackColor(gdi::vbRGB(255, 255, 255));
    // The name "Bild" in the call below sends the hatch to this registered picture instead of the
    // map.
    gdi::registerDrawTarget(gdi::target::Picture, &picture);
    entries::nRgbVG = gdi::vbRGB(0, 0, 255);
    ::Map->Bzf = 1;
    ::Map->surface().setDrawWidth(1);
    ::Map->surface().setDrawMode(gdi::DrawMode::CopyPen);
    // Passed by reference: the call widens the box by one pixel on each side, and the widened box
    // is checked afterwards.
    int x1 = 10, y1 = 10, x2 = 20, y2 = 20;
    mapview::Textur_Berechnen(gdi::CreateRectRgn(10, 10, 20, 20), x1, y1, x2, y2, -2, QStringLiteral("Bild"));
    EXPECT_EQ(QRect(QPoint(x1, y1), QPoint(x2, y2)), QRect(QPoint(9, 9), QPoint(21, 21)));
    // The rows are at 9 + 4 = 13 and at 17. The code is negative, so they are drawn in not-xor,
    // which over white gives the pen colour itself; row 15 between them stays white.
    EXPECT_EQ(picture.Point(15, 13), gdi::vbRGB(0, 0, 255));
    EXPECT_EQ(picture.Point(15, 17), gdi::vbRGB(0, 0, 255));
    EXPECT_EQ(picture.Point(15, 15), gdi::vbRGB(255, 255, 255));
    // The test had set CopyPen before, so the transparent code has switched the map's mode as
    // well.
    EXPECT_EQ(::Map->surface().DrawMode(), gdi::DrawMode::NotXorPen);
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QStringLiteral("Textur wird neu berechnet:"));
}

TEST_F(Figures, TextureRewriteKeepsAnAreasVerticesAndEmptiesAFiguresTable)
{
    // A figure's table begins with the marker. An area's table has the vertices of its outline
    // first and the texture from the marker on, so a rewrite that emptied the table would destroy
    // the area.
    nextMapSql << figureTable(QStringLiteral("Figur1"), 4, {{1, 1}, {2, 2}})
               << pointTableSql(QStringLiteral("Flaeche1"), {{5, 5}, {50, 5}, {50, 50}}, {{7, 7}, {8, 8}});
    openMap({header()});
    ::Map->surface().setDrawWidth(1);
    for (const char* table : {"Figur1", "Flaeche1"}) {
        // The rewrite takes its table from this shared name, which has to be set before the call.
        entries::strPunkttabelle = QString::fromLatin1(table);
        // Set anew for each table, because the call widens the box it is given.
        int x1 = 10, y1 = 10, x2 = 20, y2 = 20;
        mapview::Textur_Berechnen(gdi::CreateRectRgn(10, 10, 20, 20), x1, y1, x2, y2, 8, QStringLiteral("Map"));
    }
    // Code 8 is solid and has no segments, so what remains is the marker, with its spacing of 4.
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur1")), (QVector<QPoint>{{-16000, 4}}));
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")),
              (QVector<QPoint>{{5, 5}, {50, 5}, {50, 50}, {-16000, 4}}));
}

// A spacing that rounds to 0 is kept at 1 before the division by the zoom.
TEST_F(Figures, NarrowSpacingAtHighZoomEnds)
{
    nextMapSql << figureTable(QStringLiteral("Figur1"), 4);
    // At Bzf 0.1 the spacing of a pen of width 1 comes out below half a pixel. A step of 0 would
    // not move the walk forward at all.
    openMap({header()});
    ::Map->Bzf = 0.1f;
    ::Map->surface().setDrawWidth(1);
    entries::strPunkttabelle = QStringLiteral("Figur1");
    int x1 = 10, y1 = 10, x2 = 60, y2 = 60;
    mapview::Textur_Berechnen(gdi::CreateEllipticRgn(10, 10, 60, 60), x1, y1, x2, y2, 7, QStringLiteral("Map"));
    const QVector<QPoint> table = pointsInFile(QStringLiteral("Figur1"));
    ASSERT_FALSE(table.isEmpty());
    // The spacing of 1 divided by 0.1 is 10 window pixels.
    EXPECT_EQ(table[0], QPoint(-16000, 10));
    // More than five rows are the marker and at least three segments, so the walk went on past its
    // first lines.
    EXPECT_GT(table.size(), 5);
}

// A segment beyond the stored fields fails the computation: the old
// texture stays.
TEST_F(Figures, FailedTextureKeepsTheOldOne)
{
    // The point fields are SMALLINT and end at 32767.
    nextMapSql << figureTable(QStringLiteral("Figur1"), 4, {{1, 1}, {2, 2}});
    openMap({header()});
    ::Map->Bzf = 2;
    ::Map->SX = 0;
    ::Map->surface().setDrawWidth(1);
    entries::strPunkttabelle = QStringLiteral("Figur1");
    testenv::host().answerMessage(ui::vbOK);
    // At Bzf 2 the left end of a row, about 16001, is stored as 32002 and still fits. The right
    // end near 16399 would be 32798 and overflows, which is error 6.
    int x1 = 16000, y1 = 10, x2 = 16400, y2 = 60;
    mapview::Textur_Berechnen(gdi::CreateRectRgn(16000, 10, 16400, 60), x1, y1, x2, y2, 2, QStringLiteral("Map"));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("Error:  6\r")));
    // Marker and segments are as they were, although the failure comes in the middle of the first
    // new segment: the old rows may not be lost before the new texture is complete.
    EXPECT_EQ(pointsInFile(QStringLiteral("Figur1")), (QVector<QPoint>{{-16000, 4}, {1, 1}, {2, 2}}));
}

// The export picture and the printer draw the stored segments through their
// own origin and scale, unclipped, in the palette colours of nVG and nHG.
TEST_F(Figures, StoredHatchOnTheExportPictureAndThePrinter)
{
    nextMapSql << figureTable(QStringLiteral("Figur1"), 12, {{40, 30}, {80, 30}});
    openMap({header()});
    // 2 is the export picture and 3 the printer.
    for (int target : {2, 3}) {
        SCOPED_TRACE(target);
        gdi::Surface picture(QSize(60, 40));
        picture.setBackColor(gdi::vbRGB(255, 255, 255));
        gdi::registerDrawTarget(target == 2 ? gdi::target::Picture : gdi::target::Printer, &picture);
        // The picture subtracts its origin and divides by the stretch: (40 - 20) / 2 = 10, (30 -
        // 10) / 2 = 10 and (80 - 20) / 2 = 30.
        exchange::StartX = 20;
        exchange::StartY = 10;
        exchange::XStrtch = 2;
        exchange::YStrtch = 2;
        // The printer multiplies and then subtracts the page's offset: 40 * 0.5 - 10 = 10, 30 *
        // 0.5 - 5 = 10 and 80 * 0.5 - 10 = 30. Both ways lead to the same pixels, so one set of
        // checks serves both.
        printing::dPrintMmPerPixX = 0.5;
        printing::dPrintMmPerPixY = 0.5;
        printing::dSeiteX = 10;
        printing::dSeiteY = 5;
        printing::nRandLinks = 0;
        printing::nRandOben = 0;
        entries::nVG = Red;
        entries::nHG = Black;
        mapview::Draw_Figur(QStringLiteral("Figur1"), -2, target);
        // (40, 30)-(80, 30) lands on (10, 10)-(30, 10), in the hatch colour.
        EXPECT_EQ(picture.Point(10, 10), gdi::vbRGB(255, 0, 0));
        EXPECT_EQ(picture.Point(25, 10), gdi::vbRGB(255, 0, 0));
        // 35 is beyond the segment's end at 30, so a wrong scale would show as a line that is too
        // long.
        EXPECT_EQ(picture.Point(35, 10), gdi::vbRGB(255, 255, 255));
        EXPECT_EQ(picture.ForeColor(), gdi::vbRGB(255, 0, 0));
        // The surface ends with this pass, so its registration must end before it. The fixture's
        // clean-up covers the picture but not the printer.
        gdi::registerDrawTarget(target == 2 ? gdi::target::Picture : gdi::target::Printer, nullptr);
    }
    // These values are global; left as they are, they would shift and scale the output of later
    // tests.
    exchange::StartX = exchange::StartY = 0;
    exchange::XStrtch = exchange::YStrtch = 1;
    printing::dPrintMmPerPixX = printing::dPrintMmPerPixY = 1;
    printing::dSeiteX = printing::dSeiteY = 0;
}

// The redraw's quick ways (framed ellipses filled without their own stroke,
// box frames set once, fills written straight into the pixels) give the
// picture the plain drawing gives: every kind, every fill code, framed and
// unframed, at widths 1 to 3, overlapping one another.
TEST_F(Figures, QuickFiguresEqualThePlainDrawing)
{
    // The twelve codes with three widths, framed or not, and four kinds make 288 figures.
    const QStringList codes = {QStringLiteral("F 1"), QStringLiteral("F 8"), QStringLiteral("F-1"),
                               QStringLiteral("F-8"), QStringLiteral("F 2"), QStringLiteral("F 3"),
                               QStringLiteral("F 4"), QStringLiteral("F 5"), QStringLiteral("F 6"),
                               QStringLiteral("F 7"), QStringLiteral("F-5"), QStringLiteral("F 0")};
    QVector<Row> rows{header()};
    int n = 0;
    for (int width = 1; width <= 3; ++width)
        for (int framed = 0; framed < 2; ++framed)
            for (int typ = 20; typ <= 23; ++typ)
                for (const QString& code : codes) {
                    ++n;
                    const QString name = QStringLiteral("Figur%1").arg(n);
                    // The multipliers scatter the figures over the window without chance, so a
                    // difference can be reproduced, and at this number many overlap.
                    const int x = 10 + (n * 37) % 700, y = 10 + (n * 53) % 500;
                    // Square and circle need equal sides; the other two kinds get a height of
                    // their own.
                    const int w = 20 + (n * 7) % 90, h = typ == 21 || typ == 23 ? w : 15 + (n * 11) % 80;
                    // One vertical, one horizontal and one diagonal segment, so that the stored
                    // textures of the wide pens have lines in all directions.
                    nextMapSql << figureTable(name, 8, {{x + 4, y + 2}, {x + 4, y + h - 2},
                                                        {x + 2, y + 6}, {x + w - 2, y + 6},
                                                        {x + 3, y + 3}, {x + 20, y + 20}});
                    // For width 2 the framed code is 200 + 12 = 212 and the unframed one -200: the
                    // sign switches the frame off, and the hundreds keep the width.
                    const int ra = (framed ? 1 : -1) * (100 * width + (framed ? Red : 0));
                    Row row = figure(name, code, x, y, w, h, typ, ra);
                    row[4] = n % 16;
                    row[5] = (n * 5) % 16;
                    rows << row;
                }
    forms::Map& map = openMap(rows);
    // A copy of its own, so that the redraws below cannot change the picture held for comparison.
    const QImage quick = map.surface().screenImage().copy();
    // The switch is global. It is turned off for a single redraw and on again right after it, so
    // the later redraws here and in other tests take the quick way.
    gdi::setDirectPixelWrites(false);
    mapview::Redraw_Map();
    gdi::setDirectPixelWrites(true);
    const QImage plain = map.surface().screenImage().copy();
    ASSERT_EQ(quick.size(), plain.size());
    // Counts the pixels that differ from the plain picture, so a failure says how far apart the
    // two are.
    auto differing = [&](const QImage& drawn) {
        int n = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                n += (drawn.pixel(x, y) | 0xff000000u) != (plain.pixel(x, y) | 0xff000000u);
        return n;
    };
    EXPECT_EQ(differing(quick), 0);
    // Drawing the quick way again must repeat its first picture exactly. Not-xor fills laid over
    // remains of the redraw before would come out differently.
    mapview::Redraw_Map();
    EXPECT_EQ(map.surface().screenImage(), quick);
    // Drawn at once, and in strips of the window on several threads, whose
    // edges many figures cross (not-xor fills and hatches among them).
    for (int strips : {1, 2, 3, 5, 8}) {
        gdi::setDrawStrips(strips);
        mapview::Redraw_Map();
        // Set back before the check, so the strip count does not reach the next redraw outside
        // this loop.
        gdi::setDrawStrips(0);
        EXPECT_EQ(differing(map.surface().screenImage()), 0) << strips << " strips";
    }
}
