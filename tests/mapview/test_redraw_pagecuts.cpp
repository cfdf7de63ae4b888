// Page-cut lines of the full redraw: only borders inside the visible part,
// with page numbers and row letters beside them.
#include "mapview/PageCuts.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

using namespace mapview;

namespace {

const gdi::VbColor kBlue = gdi::vbRGB(0, 0, 255);

int blueIn(gdi::Surface& s, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += s.Point(x, y) == kBlue;
    return n;
}

gdi::Surface& prepared(gdi::Surface& s)
{
    s.setBackColor(gdi::vbRGB(192, 192, 192));
    s.setForeColor(kBlue);
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(12);
    s.setDrawWidth(2);
    return s;
}

}  // namespace

TEST(PageCuts, OnlyBordersInsideTheVisiblePartAreDrawn)
{
    gdi::Surface s(QSize(1600, 600));
    prepared(s);
    PageCutView v;
    v.sx = 1200;
    v.viewRight = 2400;
    v.sy = 0;
    v.viewBottom = 600;
    v.scrollBarX = 20;
    Draw_PageCuts(s, v, {1000, 2000}, {});

    // The line of border 2 at window x 800, down to the scroll-bar strip.
    EXPECT_GT(blueIn(s, 799, 100, 801, 100), 0);
    EXPECT_GT(blueIn(s, 799, 570, 801, 578), 0);
    EXPECT_EQ(blueIn(s, 0, 590, 1599, 599), 0);
    // Nothing for border 1 (left of the view) and nowhere else in the middle.
    EXPECT_EQ(blueIn(s, 0, 300, 790, 300), 0);
    EXPECT_EQ(blueIn(s, 810, 300, 1599, 300), 0);
    // Page numbers 2 and 3 either side of the line, at the top.
    EXPECT_GT(blueIn(s, 765, 1, 797, 25), 0);
    EXPECT_GT(blueIn(s, 810, 1, 840, 25), 0);
}

TEST(PageCuts, RowsAreLetteredAlongTheLeftEdgeAtTheZoom)
{
    gdi::Surface s(QSize(400, 400));
    prepared(s);
    PageCutView v;
    v.sx = 0;
    v.viewRight = 800;
    v.sy = 0;
    v.viewBottom = 800;
    v.zoom = 2;  // 50 %: border 400 lies at window y 200
    v.scrollBarY = 20;
    Draw_PageCuts(s, v, {}, {400, 800});  // 800 is the view's edge: not drawn
    EXPECT_GT(blueIn(s, 100, 199, 100, 201), 0);
    EXPECT_EQ(blueIn(s, 385, 199, 399, 201), 0);  // the vertical bar's strip
    EXPECT_EQ(blueIn(s, 100, 380, 100, 399), 0);
    EXPECT_GT(blueIn(s, 1, 170, 20, 195), 0);  // "A" above
    EXPECT_GT(blueIn(s, 1, 210, 20, 235), 0);  // "B" below
}

TEST(PageCuts, NoBordersDrawNothing)
{
    gdi::Surface s(QSize(100, 100));
    prepared(s);
    Draw_PageCuts(s, PageCutView{0, 0, 100, 100, 1, 0, 0}, {}, {});
    EXPECT_EQ(blueIn(s, 0, 0, 99, 99), 0);
}
