// The marking frames of marked entries and the status text of the redraw.
#include "mapview/RedrawEnd.h"
#include "mapview/RedrawState.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

using namespace mapview;

namespace {

// Pixels of a row (or column) between two positions that are no longer white.
int inkInRow(gdi::Surface& s, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += s.Point(x, y) != gdi::vbRGB(255, 255, 255);
    return n;
}
int inkInColumn(gdi::Surface& s, int x, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += s.Point(x, y) != gdi::vbRGB(255, 255, 255);
    return n;
}

}  // namespace

TEST(MarkFrame, LevelTwoDrawsTwoDottedInvertedFramesOutsideTheBox)
{
    gdi::Surface s(QSize(200, 200));
    s.Cls();
    s.setDrawWidth(3);
    nMarkedCount = 0;
    nBoxX = 50;
    nBoxY = 50;
    nBoxBreite = 20;
    nBoxHoehe = 10;
    Draw_MarkFrame(s, 2);

    // Width 3: the frames lie 8 and 11 pixels outside the box.
    EXPECT_GT(inkInRow(s, 42, 42, 78), 5);
    EXPECT_GT(inkInRow(s, 39, 39, 81), 5);
    EXPECT_GT(inkInColumn(s, 42, 42, 68), 5);
    EXPECT_GT(inkInColumn(s, 81, 39, 71), 5);
    // Dotted: gaps along the edge; nothing between the frames or inside.
    EXPECT_LT(inkInRow(s, 42, 42, 78), 37);
    EXPECT_EQ(inkInRow(s, 40, 40, 80), 0);
    EXPECT_EQ(inkInRow(s, 41, 43, 77), 0);
    EXPECT_EQ(inkInRow(s, 55, 43, 77), 0);
    EXPECT_EQ(inkInRow(s, 73, 30, 90), 0);

    EXPECT_EQ(nBoxBreite, 20 + 16 + 6);
    EXPECT_EQ(nBoxHoehe, 10 + 16 + 6);
    EXPECT_EQ(nMarkedCount, 1);
    EXPECT_EQ(s.DrawWidth(), 3);
    EXPECT_EQ(s.DrawStyle(), gdi::DrawStyle::Solid);
    EXPECT_EQ(s.DrawMode(), gdi::DrawMode::CopyPen);
}

TEST(MarkFrame, LevelOneDrawsOneFrameAndInvertsWhatLiesBelow)
{
    gdi::Surface s(QSize(100, 100));
    s.setBackColor(gdi::vbRGB(0, 0, 0));  // black: the inverted frame shows white
    s.setDrawWidth(1);
    nBoxX = 20;
    nBoxY = 20;
    nBoxBreite = 10;
    nBoxHoehe = 10;
    Draw_MarkFrame(s, 1);
    int white = 0;
    for (int x = 14; x <= 36; ++x)
        white += s.Point(x, 14) == gdi::vbRGB(255, 255, 255);
    EXPECT_GT(white, 3);
    EXPECT_EQ(nBoxBreite, 22);
    EXPECT_EQ(nMarkedCount, 1);
}

TEST(MarkFrame, UnmarkedRowDrawsNothing)
{
    gdi::Surface s(QSize(50, 50));
    s.Cls();
    nBoxX = nBoxY = 10;
    nBoxBreite = nBoxHoehe = 10;
    Draw_MarkFrame(s, 0);
    EXPECT_EQ(nMarkedCount, 0);
    EXPECT_EQ(nBoxBreite, 10);
    for (int y = 0; y < 50; ++y)
        ASSERT_EQ(inkInRow(s, y, 0, 49), 0);
}

TEST(RedrawStatus, HiddenAndInactiveCounts)
{
    struct Case {
        int hidden, inactive;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "1 Objekt unsichtbar"},
        {0, 2, "  2 Objekte inaktiv"},
        {1, 1, "1 Objekt unsichtbar  1 Objekt inaktiv"},
        {12, 1, "12 Objekte unsichtbar  1 Objekt inaktiv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hiddenInactiveText(c.hidden, c.inactive), QString::fromUtf8(c.text));
}
