// Hit regions of the full redraw: the region of a drawn row by its shape,
// the foot region of a reference line, inactive entries, topmost wins, the
// grid-square cell list, and freeing.
#include "mapview/EntryRegions.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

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
