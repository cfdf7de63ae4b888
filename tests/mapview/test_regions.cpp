// Hit regions of the full redraw: the region of a drawn row by its shape,
// the foot region of a reference line, inactive entries, topmost wins, the
// grid-square cell list, and freeing.
#include "mapview/EntryRegions.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

using namespace mapview;

namespace {

void setBox(int x, int y, int w, int h)
{
    nBoxX = x;
    nBoxY = y;
    nBoxBreite = w;
    nBoxHoehe = h;
}

// The bookmark of the topmost region at the point, or "" when none is hit.
QString hitAt(int x, int y)
{
    const int i = arrRegion.hit(x, y);
    return i ? arrRegion.at(i).Bookmark : QString();
}

}  // namespace

TEST(EntryRegions, RectangleCoversTheBoxWithoutItsRightAndBottomEdge)
{
    setBox(10, 20, 30, 15);
    Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("7"));
    ASSERT_EQ(regionCount(), 1);
    EXPECT_EQ(arrRegion.at(1).Bookmark, QStringLiteral("7"));
    EXPECT_EQ(arrRegion.at(1).Kind, RegionKindEntry);
    EXPECT_EQ(hitAt(10, 20), QStringLiteral("7"));
    EXPECT_EQ(hitAt(39, 34), QStringLiteral("7"));
    EXPECT_EQ(hitAt(40, 20), QString());
    EXPECT_EQ(hitAt(10, 35), QString());
    EXPECT_TRUE(arrRegion.overEntries(25, 25));
    EXPECT_FALSE(arrRegion.overEntries(9, 25));
}

TEST(EntryRegions, BoxBelowOnePixelGrowsToThree)
{
    struct Case {
        int w, h, expectW, expectH;
    };
    for (const Case c : {Case{0, 10, 3, 10}, Case{-4, 0, 3, 3}, Case{1, 1, 1, 1}}) {
        Delete_Regions();
        setBox(100, 100, c.w, c.h);
        Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("1"));
        EXPECT_EQ(nBoxBreite, c.expectW);
        EXPECT_EQ(nBoxHoehe, c.expectH);
        EXPECT_EQ(hitAt(100 + c.expectW - 1, 100 + c.expectH - 1), QStringLiteral("1"));
        EXPECT_EQ(hitAt(100 + c.expectW, 100), QString());
    }
}

TEST(EntryRegions, EllipseShapeIsUsedOnceThenRectangleAgain)
{
    setBox(0, 0, 40, 20);
    nRegionShape = RegionEllipse;
    Make_EntryRegion(QStringLiteral("Figur1"), QStringLiteral("1"));
    EXPECT_EQ(nRegionShape, RegionRect);
    EXPECT_EQ(hitAt(20, 10), QStringLiteral("1"));
    EXPECT_EQ(hitAt(1, 1), QString());  // corner of the box, outside the ellipse

    setBox(100, 0, 40, 20);
    Make_EntryRegion(QStringLiteral("Figur2"), QStringLiteral("2"));
    EXPECT_EQ(hitAt(101, 1), QStringLiteral("2"));
}

TEST(EntryRegions, ConnectingLineTextIsHitNearItsLineAndOnItsText)
{
    // Line from the box corner (100, 100) to the foot (200, 120): more across
    // than down, so the band is 5 pixels above and below the line; the text
    // box is hit too.
    setBox(100, 100, 60, 20);
    setFootPoint(200, 120);
    nRegionShape = RegionBand;
    Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("1"));
    EXPECT_EQ(nRegionShape, RegionRect);
    EXPECT_EQ(hitAt(150, 110), QStringLiteral("1"));  // on the line
    EXPECT_EQ(hitAt(150, 106), QStringLiteral("1"));
    EXPECT_EQ(hitAt(185, 125), QString());  // beyond the band
    EXPECT_EQ(hitAt(140, 118), QStringLiteral("1"));  // inside the text box, away from the line
    EXPECT_EQ(hitAt(199, 119), QStringLiteral("1"));  // at the foot
}

TEST(EntryRegions, BandOfASteepOrDiagonalLineIsWidenedAcross)
{
    // |dx| == |dy|: widened horizontally (5 left and right of the line).
    setBox(100, 100, 10, 10);
    setFootPoint(140, 140);
    nRegionShape = RegionBand;
    Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("1"));
    EXPECT_EQ(hitAt(123, 120), QStringLiteral("1"));
    EXPECT_EQ(hitAt(116, 120), QStringLiteral("1"));
    EXPECT_EQ(hitAt(126, 120), QString());
    EXPECT_EQ(hitAt(114, 120), QString());
}

TEST(EntryRegions, ConnectingLineTextWithoutFootIsHitOnItsBox)
{
    // A stale foot from an earlier row must not shape this row's region.
    setFootPoint(900, 900);
    bFootSet = false;
    setBox(10, 10, 50, 20);
    nRegionShape = RegionBand;
    Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("1"));
    EXPECT_EQ(hitAt(30, 20), QStringLiteral("1"));
    EXPECT_EQ(hitAt(500, 500), QString());
}

TEST(EntryRegions, InactiveEntryGetsNoRegionAndIsCounted)
{
    nInactiveCount = 0;
    setBox(10, 10, 20, 20);
    nRegionShape = RegionEllipse;
    setFootPoint(50, 50);
    Make_FootRegion(QStringLiteral("-Text1"), QStringLiteral("1"));
    Make_EntryRegion(QStringLiteral("-Text1"), QStringLiteral("1"));
    EXPECT_EQ(regionCount(), 0);
    EXPECT_EQ(nInactiveCount, 1);  // once, also with a reference line
    EXPECT_EQ(nRegionShape, RegionRect);
    EXPECT_FALSE(arrRegion.overEntries(15, 15));
}

TEST(EntryRegions, FootRegionIsACircleOfFiveMapPixels)
{
    // Zoom 50 %: five map pixels are 2.5 window pixels; the box edges round
    // to the even neighbour: 97.5 -> 98, 102.5 -> 102.
    sngPointRadius = 5.0f / 2.0f;
    setFootPoint(100, 100);
    Make_FootRegion(QStringLiteral("Text1"), QStringLiteral("4"));
    ASSERT_EQ(regionCount(), 1);
    EXPECT_EQ(arrRegion.at(1).Kind, RegionKindFoot);
    EXPECT_EQ(arrRegion.at(1).hRgn.boundingRect(), QRect(QPoint(98, 98), QPoint(101, 101)));
    EXPECT_EQ(hitAt(100, 100), QStringLiteral("4"));
    EXPECT_EQ(hitAt(103, 100), QString());
}

TEST(EntryRegions, TextBoxLiesAboveItsOwnFootAndLaterEntriesAboveEarlierOnes)
{
    sngPointRadius = 5;
    // Foot inside its own box: the foot region comes first, the box wins.
    setFootPoint(20, 20);
    Make_FootRegion(QStringLiteral("Text1"), QStringLiteral("1"));
    setBox(10, 10, 40, 20);
    Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("1"));
    const int top = arrRegion.hit(20, 20);
    EXPECT_EQ(arrRegion.at(top).Kind, RegionKindEntry);

    // A later entry overlapping it wins where both lie.
    setBox(40, 15, 40, 20);
    Make_EntryRegion(QStringLiteral("Text2"), QStringLiteral("2"));
    EXPECT_EQ(hitAt(45, 20), QStringLiteral("2"));
    EXPECT_EQ(hitAt(35, 20), QStringLiteral("1"));
    EXPECT_EQ(regionCount(), 3);
}

TEST(EntryRegions, ManyRegionsAreKeptInOrder)
{
    for (int i = 1; i <= 11; ++i) {
        setBox(i * 20, 0, 10, 10);
        Make_EntryRegion(QStringLiteral("Text"), QString::number(i));
    }
    ASSERT_EQ(regionCount(), 11);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(arrRegion.at(i).Bookmark, QString::number(i));
}

// A large entry zoomed in: its corner lies beyond 16 bits of window pixels
// and its region still reaches into the window.
TEST(EntryRegions, BoxBeyondSixteenBitsStillGetsItsRegion)
{
    setBox(-40000, 5, 40010, 10);
    Make_EntryRegion(QStringLiteral("Figur1"), QStringLiteral("1"));
    ASSERT_EQ(regionCount(), 1);
    EXPECT_EQ(arrRegion.hit(5, 10), 1);
    EXPECT_EQ(arrRegion.hit(10, 10), 0);
}

TEST(EntryRegions, DeleteRegionsFreesEverythingAndCanRunTwice)
{
    setBox(0, 0, 10, 10);
    Make_EntryRegion(QStringLiteral("Text1"), QStringLiteral("1"));
    rgnEintrag = gdi::CreateRectRgn(0, 0, 5, 5);
    Delete_Regions();
    EXPECT_EQ(regionCount(), 0);
    EXPECT_TRUE(rgnEintrag.isEmpty());
    EXPECT_EQ(arrRegion.hit(5, 5), 0);
    EXPECT_FALSE(arrRegion.overEntries(5, 5));
    Delete_Regions();
    EXPECT_EQ(regionCount(), 0);
}

TEST(EntryRegions, GridSquareCellsStartAfreshWithTheFirstCellOfARedraw)
{
    Begin_GridSquareCells();
    nCellX = -15;
    nCellY = 40;
    Record_GridSquareCell(QString(QStringLiteral("Plan")) + QChar(31), QStringLiteral("  A-1 "), 100,
                          QStringLiteral("3"));
    nCellX = 85;
    nInactiveCount = 0;
    Record_GridSquareCell(QStringLiteral("-Plan"), QStringLiteral("B-1"), 100, QStringLiteral("4"));
    ASSERT_EQ(arrRegion2.size(), 2u);
    EXPECT_EQ(arrRegion2[0].Label, QStringLiteral("A-1"));
    EXPECT_EQ(arrRegion2[0].X, -15);
    EXPECT_EQ(arrRegion2[0].Y, 40);
    EXPECT_EQ(arrRegion2[0].Typ, 16);
    EXPECT_EQ(arrRegion2[1].Bookmark, QStringLiteral("4"));
    EXPECT_EQ(nInactiveCount, 1);  // recorded all the same
    EXPECT_EQ(regionCount(), 0);  // grid squares get no hit region

    // A redraw without grid squares leaves the list; the next one with a
    // grid square starts it again.
    Begin_GridSquareCells();
    EXPECT_EQ(arrRegion2.size(), 2u);
    Record_GridSquareCell(QStringLiteral("Plan"), QStringLiteral("C-3"), 100, QStringLiteral("9"));
    ASSERT_EQ(arrRegion2.size(), 1u);
    EXPECT_EQ(arrRegion2[0].Label, QStringLiteral("C-3"));
}

namespace {

// A painted area's region as it was made before strokes were made lazily:
// the simplified outline of the stroke, at once.
gdi::Region strokedAtOnce(const QPainterPath& path, double half)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * half);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return gdi::Region::path(stroker.createStroke(path).simplified());
}

struct PaintedCase {
    const char* kind;
    std::function<void(PaintedArea&, double)> paint;            // at a zoom factor
    std::function<gdi::Region(double)> atOnce;                   // the same, stroked at once
};

int scaled(double v, double zoom)
{
    return int(std::lround(v * zoom));
}

int penAt(int pen, double zoom)
{
    return std::max(1, scaled(pen, zoom));
}

// A text box turned by 30 degrees, as four corners around (200, 150).
std::vector<QPoint> turnedBox(double zoom)
{
    std::vector<QPoint> pts;
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    for (const QPointF& p : {QPointF(-60, -15), QPointF(60, -15), QPointF(60, 15), QPointF(-60, 15)})
        pts.emplace_back(scaled(200 + p.x() * c - p.y() * s, zoom), scaled(150 + p.x() * s + p.y() * c, zoom));
    return pts;
}

gdi::Region polygonAtOnce(const std::vector<QPoint>& points, int pen)
{
    QPolygonF ring;
    for (const QPoint& p : points)
        ring << QPointF(p) + QPointF(0.5, 0.5);
    ring << ring.front();
    QPainterPath path;
    path.addPolygon(ring);
    return gdi::Region::combine(gdi::Region::path(path), strokedAtOnce(path, std::max(pen, 1) / 2.0 + 0.75),
                                gdi::RGN_OR);
}

gdi::Region lineAtOnce(double x1, double y1, double x2, double y2, int width)
{
    QPainterPath path;
    path.moveTo(x1 + 0.5, y1 + 0.5);
    path.lineTo(x2 + 0.5, y2 + 0.5);
    return strokedAtOnce(path, std::max(width, 1) / 2.0 + 0.75);
}

std::vector<PaintedCase> paintedCases()
{
    auto line = [](double x1, double y1, double x2, double y2, int w) {
        return PaintedCase{"line",
                           [=](PaintedArea& a, double z) {
                               a.line(x1 * z, y1 * z, x2 * z, y2 * z, penAt(w, z));
                           },
                           [=](double z) { return lineAtOnce(x1 * z, y1 * z, x2 * z, y2 * z, penAt(w, z)); }};
    };
    auto polygon = [](std::function<std::vector<QPoint>(double)> pts, int pen) {
        return PaintedCase{"polygon", [=](PaintedArea& a, double z) { a.polygon(pts(z), penAt(pen, z)); },
                           [=](double z) { return polygonAtOnce(pts(z), penAt(pen, z)); }};
    };
    auto upright = [](double z) {
        return std::vector<QPoint>{QPoint(scaled(40, z), scaled(30, z)), QPoint(scaled(160, z), scaled(30, z)),
                                   QPoint(scaled(160, z), scaled(62, z)), QPoint(scaled(40, z), scaled(62, z))};
    };
    return {line(10, 10, 210, 90, 1), line(10, 40, 300, 40, 3), line(50, 10, 50, 200, 7),
            line(30, 200, 250, 20, 12), polygon(turnedBox, 1), polygon(turnedBox, 5), polygon(upright, 1),
            polygon(upright, 9)};
}

}  // namespace

// A stroked region is made when first asked; it holds exactly the pixels the
// stroke made at once held: inside, on its edge (a pixel held next to one
// not held) and outside, for lines and framed boxes at several zooms.
TEST(EntryRegions, PaintedAreaHoldsThePixelsOfItsStrokeAtEveryZoom)
{
    for (const PaintedCase& c : paintedCases()) {
        for (const double zoom : {0.25, 0.5, 1.0, 2.0, 4.0}) {
            SCOPED_TRACE(::testing::Message() << c.kind << " at " << zoom);
            PaintedArea area;
            c.paint(area, zoom);
            const gdi::Region lazy = area.region();
            const gdi::Region old = c.atOnce(zoom);
            ASSERT_FALSE(old.isEmpty());
            EXPECT_TRUE(lazy.boundingRect().contains(old.boundingRect()));
            const QRect scan = lazy.boundingRect().adjusted(-3, -3, 3, 3);
            int inside = 0, edge = 0, outside = 0, differ = 0;
            for (int y = scan.top(); y <= scan.bottom(); ++y) {
                for (int x = scan.left(); x <= scan.right(); ++x) {
                    const bool held = old.contains(x, y);
                    if (lazy.contains(x, y) != held)
                        ++differ;
                    if (!held)
                        ++outside;
                    else if (!old.contains(x - 1, y) || !old.contains(x + 1, y) || !old.contains(x, y - 1) ||
                             !old.contains(x, y + 1))
                        ++edge;
                    else
                        ++inside;
                }
            }
            EXPECT_EQ(differ, 0);
            EXPECT_GT(edge, 0);
            EXPECT_GT(outside, 0);
        }
    }
}

// Lazy regions in the store: topmost still wins, before and after their
// strokes are made, and the pointer-over test sees them.
TEST(EntryRegions, StrokedRegionsKeepTheirOrderInTheStore)
{
    PaintedArea under;
    under.line(0, 50, 200, 50, 5);
    Add_EntryRegion(under.region(), QStringLiteral("1"));
    setBox(90, 40, 20, 20);
    Make_EntryRegion(QStringLiteral("Text2"), QStringLiteral("2"));
    PaintedArea over;
    over.polygon(std::array{QPoint(100, 0), QPoint(120, 0), QPoint(120, 100), QPoint(100, 100)}, 3);
    Add_EntryRegion(over.region(), QStringLiteral("3"));
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(hitAt(20, 50), QStringLiteral("1"));
        EXPECT_EQ(hitAt(20, 53), QStringLiteral("1"));  // the line's edge: 2.5 + 0.75 pixels
        EXPECT_EQ(hitAt(20, 54), QString());
        EXPECT_EQ(hitAt(95, 45), QStringLiteral("2"));
        EXPECT_EQ(hitAt(105, 50), QStringLiteral("3"));
        EXPECT_EQ(hitAt(98, 10), QStringLiteral("3"));  // on the frame, left of the box
        EXPECT_EQ(hitAt(96, 10), QString());
        EXPECT_TRUE(arrRegion.overEntries(150, 51));
        EXPECT_FALSE(arrRegion.overEntries(150, 60));
    }
}
