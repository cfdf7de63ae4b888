/*
 * Moves the scroll bars of a 4000 by 3000 map in a 900 by 700 window, by value, arrow action or
 * ScrollMap, and checks the clip the map then shows. Tests that need visible bars call bigMap(),
 * which opens the map afresh, so no bar position carries over. The clip is read from MapClip at
 * index map.kn.
 */
#include "MapFixture.h"
#include "mapview/Scrolling.h"
#include "mapview/ViewRebuild.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mapfixture;

namespace {

// A map much larger than the window, shown at 100 % with both bars.
forms::Map& bigMap()
{
    forms::Map& map = openMap(blockMap(4000, 3000, 50), QSize(900, 700));
    map.Tag = QStringLiteral("Map");
    mapview::Update_MapView();
    return map;
}

TEST(Scrolling, ValueHundredShowsTheExactRightEdge)
{
    forms::Map& map = bigMap();
    ASSERT_FALSE(map.HScroller->isHidden());
    map.HScroller->setValue(100);
    const gdi::PictureClip& level = map.MapClip[map.kn];
    // At value 100 the clip's left edge is the picture width less the clip width, so the clip ends
    // exactly at column 3999.
    EXPECT_EQ(level.ClipX, level.Width() - level.ClipWidth);
    EXPECT_EQ(map.SX, level.ClipX);
    // The last shown column is the picture's last column.
    EXPECT_EQ(shownAt(map, map.ViewBr - 1, 10), blockColour(3999, map.SY + 10, 50) | 0xff000000u);
}

TEST(Scrolling, ArrowClicksDoubleTheStep)
{
    forms::Map& map = bigMap();
    map.HScroller->setValue(40);
    map.HScroller->setSingleStep(2);
    std::vector<int> steps;
    for (int i = 0; i < 3; ++i) {
        // The step is read before its click: the clicks move by 2, 4 and 8, so 40 becomes 54.
        steps.push_back(map.HScroller->singleStep());
        map.HScroller->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 4, 8}));
    EXPECT_EQ(map.HScroller->value(), 54);
}

TEST(Scrolling, ZeroResetsTheStepThenDoublesIt)
{
    forms::Map& map = bigMap();
    // Qt signals only a changed value, so the bar must leave 0 before it can be set to 0.
    map.VScroller->setValue(1);
    map.VScroller->setValue(0);
    EXPECT_EQ(map.VScroller->singleStep(), 2);
    EXPECT_EQ(map.MapClip[map.kn].ClipY, 0);
}

TEST(Scrolling, ArrowStepDoublingDoesNotOverflow)
{
    int step = 1;
    // Plain doubling from 1 would pass the largest 32-bit int at the 31st round.
    for (int i = 0; i < 100; ++i)
        step = mapview::doubledArrowStep(step);
    EXPECT_GT(step, 0);
    EXPECT_EQ(mapview::doubledArrowStep(16384), 32768);
}

TEST(ScrollMap, PutsThePointAtAFifthAndHalfway)
{
    forms::Map& map = bigMap();
    // A reference, so the reads below see the clip as ScrollMap leaves it.
    const gdi::PictureClip& level = map.MapClip[map.kn];
    map.ScrollMap(2000, 1500);
    const double fromLeft = 2000 - level.ClipX;
    const double fromTop = 1500 - level.ClipY;
    EXPECT_NEAR(fromLeft, level.ClipWidth / 5.0, map.Xunit / 2 + 1);
    EXPECT_NEAR(fromTop, level.ClipHeight / 2.0, map.Yunit / 2 + 1);
}

TEST(ScrollMap, HiddenBarsChangeNothing)
{
    forms::Map& map = openMap(blockMap(300, 200, 50), QSize(900, 700));
    mapview::Update_MapView();
    ASSERT_TRUE(map.HScroller->isHidden());
    map.ScrollMap(250, 150);
    EXPECT_EQ(map.HScroller->value(), 0);
    EXPECT_EQ(map.VScroller->value(), 0);
}

TEST(MapPrimitives, sMapLineContinuesFromTheLastLine)
{
    forms::Map& map = bigMap();
    map.surface().setForeColor(gdi::vbRGB(255, 0, 0));
    map.MapLine(10, 10, 100, 10);
    map.sMapLine(100, 100);
    EXPECT_EQ(map.surface().CurrentX(), 100);
    EXPECT_EQ(map.surface().CurrentY(), 100);
    // Column 100 at height 50 is red only if the second line starts at (100, 10), where the first
    // ended.
    EXPECT_EQ(shownAt(map, 100, 50), qRgb(255, 0, 0));
}

}  // namespace
