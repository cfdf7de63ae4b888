// The line-end shapes of printed and exported lines: arrow corners as the
// printer's arithmetic rounds them, boxes of rectangles and ellipses, and
// what one call draws on a device.
#include "printing/LineEndShapes.h"
#include "support/TestEnv.h"

#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

struct ArrowCase {
    const char* what;
    int x1, y1, x2, y2, a, b;
    QPoint p2, p3;
};

int inkAt(gdi::Surface& s, int x, int y)
{
    return (s.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
}

}  // namespace

TEST(LineEndShapes, ArrowCornersFollowTheLineAndRoundHalvesToEven)
{
    const ArrowCase cases[] = {
        {"diagonal", 100, 100, 200, 200, 10, 5, {110, 118}, {118, 110}},
        {"pointing right, neighbour to the left", 50, 40, 10, 40, 6, 3, {38, 43}, {38, 37}},
        {"vertical", 0, 0, 0, 100, 5, 2, {-2, 10}, {2, 10}},
        {"tip and neighbour on one point: the base through the tip", 30, 30, 30, 30, 4, 3, {27, 30}, {33, 30}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LineEndShape s = lineEndShape(80, c.x1, c.y1, c.x2, c.y2, c.a, c.b);
        EXPECT_EQ(s.kind, LineEndShape::Arrow);
        EXPECT_EQ(s.corners[0], QPoint(c.x1, c.y1));
        EXPECT_EQ(s.corners[1], c.p2);
        EXPECT_EQ(s.corners[2], c.p3);
    }
}

TEST(LineEndShapes, RectangleAndEllipseSitAxisAlignedOnTheEndPoint)
{
    for (const int code : {82, 67}) {
        SCOPED_TRACE(code);
        // The neighbour has no effect on either.
        for (const QPoint n : {QPoint(0, 0), QPoint(500, -40)}) {
            const LineEndShape s = lineEndShape(code, 20, 20, n.x(), n.y(), 3, 5);
            EXPECT_EQ(s.kind, code == 82 ? LineEndShape::Rectangle : LineEndShape::Ellipse);
            EXPECT_EQ(s.left, 15);
            EXPECT_EQ(s.top, 17);
            EXPECT_EQ(s.right, 25);
            EXPECT_EQ(s.bottom, 23);
        }
    }
}

TEST(LineEndShapes, FailuresGoToTheCaller)
{
    // An arrow of no length divides by zero; rectangles and ellipses of no
    // length are drawn.
    EXPECT_EQ(testenv::errorOf([] { lineEndShape(80, 10, 10, 50, 20, 0, 3); }), 11);
    EXPECT_EQ(testenv::errorOf([] { lineEndShape(80, 10, 10, 10, 50, 0, 3); }), 11);
    EXPECT_EQ(testenv::errorOf([] { lineEndShape(82, 10, 10, 10, 50, 0, 3); }), 0);
    // A difference beyond 16 bits is an overflow.
    EXPECT_EQ(testenv::errorOf([] { lineEndShape(80, -20000, 0, 20000, 5, 4, 2); }), vb::err::Overflow);
    EXPECT_EQ(testenv::errorOf([] { lineEndShape(80, 32760, 0, 32700, 0, 10, 2); }), 0);
}

TEST(LineEndShapes, DrawingUsesTheStateAndTheDevicesPenAndBrush)
{
    gdi::Surface s(QSize(120, 120));
    s.Cls();
    s.setForeColor(gdi::VbColor(0));
    s.setFillColor(gdi::VbColor(0));
    s.setFillStyle(gdi::FillStyle::Solid);
    s.setDrawWidth(1);
    nLineEndCode = 80;
    nPrtX1 = 60;
    nPrtY1 = 20;
    nPrtX2 = 60;
    nPrtY2 = 110;
    nPrtArrowA = 20;
    nPrtArrowB = 10;
    Draw_Linienende(s);
    // A filled arrow from the tip at (60, 20) to its base 40 pixels down,
    // 20 wide: filled inside, nothing beside or beyond it.
    EXPECT_EQ(inkAt(s, 60, 40), 1);
    EXPECT_EQ(inkAt(s, 60, 58), 1);
    EXPECT_EQ(inkAt(s, 53, 56), 1);
    EXPECT_EQ(inkAt(s, 45, 30), 0);
    EXPECT_EQ(inkAt(s, 60, 70), 0);
    EXPECT_EQ(inkAt(s, 60, 15), 0);

    // A hollow rectangle: outline only.
    s.Cls();
    s.setFillStyle(gdi::FillStyle::Transparent);
    nLineEndCode = 82;
    Draw_Linienende(s);
    EXPECT_EQ(inkAt(s, 50, 20), 1);  // left edge at x1 - B
    EXPECT_EQ(inkAt(s, 60, 0), 1);  // top edge at y1 - A
    EXPECT_EQ(inkAt(s, 60, 20), 0);  // hollow inside
    EXPECT_EQ(inkAt(s, 75, 20), 0);
}
