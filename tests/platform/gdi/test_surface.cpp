// Pixel probes of the drawing surface over known backgrounds.
#include "platform/gdi/Surface.h"
#include "platform/runtime/VbError.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace gdi;

namespace {

// Draws on in-memory surfaces and checks the resulting pixels, measurements, state and raised
// errors. The usual path is to build a Surface on a known background, set its drawing state, draw,
// then read back through Point(), Image() or screenImage(). Expected values are mostly exact
// colours and pixel bounds, so they depend on unblended lines and on which edge pixels are left
// out. The helpers supply the backgrounds and find "ink", meaning any pixel that differs from the
// background. A surface keeps its mode, style and colours between calls, so the order of the
// setters within a test matters.
constexpr VbColor kWhite = vbRGB(255, 255, 255);
constexpr VbColor kBlack = vbRGB(0, 0, 0);
constexpr VbColor kRed = vbRGB(255, 0, 0);
constexpr VbColor kBlue = vbRGB(0, 0, 255);
constexpr VbColor kGreen = vbRGB(0, 128, 0);

// A background of many colours, so that raster operations show.
QImage stripes(QSize size)
{
    // RGB32 matters because QImage equality also compares formats. The masks below wrap each
    // channel at 256, so at x = 7 red is 259 & 255 = 3.
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xff, (y * 53) & 0xff, ((x + y) * 11) & 0xff));
    return img;
}

// Sizes the surface from the picture, so that the picture covers it completely and no back colour
// shows through in later comparisons.
std::unique_ptr<Surface> surfaceOn(const QImage& background)
{
    auto s = std::make_unique<Surface>(background.size());
    s->setPicture(background);
    return s;
}

// Ink pixels: those that differ from the given colour.
QRect inkBox(const QImage& img, VbColor background)
{
    // A default QRect is null and united() with a null rectangle returns the other one, so the
    // first ink pixel starts the box. Without any ink the result stays null.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (fromQRgb(img.pixel(x, y)) != background)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Counts the pixels that differ from the background; zero proves that nothing was drawn, which a
// null box from inkBox would show less plainly.
int inkCount(const QImage& img, VbColor background)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += fromQRgb(img.pixel(x, y)) != background;
    return n;
}

// White is chosen because not-xor with a black pen turns it black and a second pass turns it white
// again, which makes double flips visible.
std::unique_ptr<Surface> whiteSurface(int w = 60, int h = 40)
{
    auto s = std::make_unique<Surface>(QSize(w, h));
    s->setBackColor(kWhite);
    return s;
}

}  // namespace

// ------------------------------------------------------------ raster modes

TEST(SurfaceRaster, NotXorAndInvertTwiceRestoreTheBackground)
{
    const QImage bg = stripes(QSize(80, 60));
    // Each of these modes is its own inverse: xor gives (d ^ p) ^ p = d, not-xor is the same as
    // xor with ~p, and inverting twice gives d. They also commute, so shapes that overlap within a
    // pass still cancel after the second one.
    for (int mode : {DrawMode::NotXorPen, DrawMode::Invert, DrawMode::XorPen}) {
        for (int width : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " width " << width);
            auto s = surfaceOn(bg);
            s->setDrawMode(mode);
            s->setDrawWidth(width);
            s->setForeColor(vbRGB(200, 30, 90));
            s->setFillColor(vbRGB(10, 220, 40));
            s->setFillStyle(FillStyle::Solid);
            const QPoint poly[] = {{5, 5}, {40, 8}, {45, 40}, {12, 30}};
            // Both passes must touch exactly the same pixels. A pixel blended at an edge, or
            // reached in one pass only, would be left changed. A pixel flipped twice within one
            // pass goes unnoticed here; the tests on joins and wide boxes look for that.
            for (int pass = 0; pass < 2; ++pass) {
                s->Line(3, 50, 70, 52);
                s->Line(10, 10, 30, 25, std::nullopt, LineBox::B);
                s->Line(50, 5, 70, 20, std::nullopt, LineBox::BF);
                s->Circle(60, 40, 9);
                s->PSet(20, 45);
                s->Polyline(poly);
                s->Polygon(poly);
            }
            EXPECT_EQ(s->Image(), bg.convertToFormat(QImage::Format_RGB32));
        }
    }
}

// Each corner is shared by two segments. Were both to draw it, the second flip would turn it white
// again, so a black corner means an odd number of flips.
TEST(SurfaceRaster, NotXorPolylineFlipsEveryJoinOnce)
{
    auto s = whiteSurface();
    s->setDrawMode(DrawMode::NotXorPen);
    s->setForeColor(kBlack);  // not(black xor white) = black
    const QPoint pts[] = {{5, 5}, {20, 5}, {20, 20}, {5, 5}};
    s->Polyline(pts);
    // The polyline starts and ends here. It comes out black because the first pixel is drawn while
    // the last one is left out.
    EXPECT_EQ(s->Point(5, 5), kBlack);
    EXPECT_EQ(s->Point(20, 5), kBlack);
    EXPECT_EQ(s->Point(20, 20), kBlack);
    EXPECT_EQ(s->Point(12, 5), kBlack);
}

TEST(SurfaceRaster, MaskPenAndCopyPenAsGdi)
{
    // The bits of the two colours overlap only in part, so the modes give different results. In
    // the first channel, 0x5a & 0xf0 = 0x50 for MaskPen, while not-xor gives ~(0x5a ^ 0xf0) =
    // 0x55.
    const VbColor bg = vbRGB(0x5a, 0xc3, 0x3c);
    const VbColor pen = vbRGB(0xf0, 0x0f, 0xaa);
    auto s = std::make_unique<Surface>(QSize(20, 20));
    s->setBackColor(bg);
    s->setForeColor(pen);
    s->setDrawMode(DrawMode::MaskPen);
    // Each mode draws on a row of its own, so the destination it combines with is still the plain
    // background.
    s->Line(0, 3, 15, 3);
    EXPECT_EQ(s->Point(7, 3), bg & pen);
    s->setDrawMode(DrawMode::CopyPen);
    s->Line(0, 6, 15, 6);
    EXPECT_EQ(s->Point(7, 6), pen);
    s->setDrawMode(DrawMode::NotXorPen);
    s->Line(0, 9, 15, 9);
    // The complement also sets the bits above the 24 colour bits; the mask removes them so that
    // the value can equal a colour read by Point().
    EXPECT_EQ(s->Point(7, 9), ~(bg ^ pen) & 0xffffff);
    s->setDrawMode(DrawMode::Invert);
    s->PSet(7, 12);
    EXPECT_EQ(s->Point(7, 12), ~bg & 0xffffff);
    s->setDrawMode(DrawMode::Nop);
    s->Line(0, 14, 15, 14);
    EXPECT_EQ(s->Point(7, 14), bg);
}

// Prints red on blue in several modes. The text has to come out in the plain fore colour, as if
// the mode were CopyPen.
TEST(SurfaceRaster, TextIgnoresTheDrawMode)
{
    for (int mode : {DrawMode::CopyPen, DrawMode::Invert, DrawMode::NotXorPen, DrawMode::MaskPen}) {
        SCOPED_TRACE(mode);
        auto s = std::make_unique<Surface>(QSize(80, 50));
        s->setBackColor(kBlue);
        s->setFontName(QStringLiteral("Arial"));
        s->setFontSize(28);
        s->setFontBold(true);
        s->setForeColor(kRed);
        s->setDrawMode(mode);
        s->setCurrentX(2);
        s->setCurrentY(2);
        s->Print(QStringLiteral("HM"));
        const QImage img = s->Image();
        int red = 0, other = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const VbColor c = fromQRgb(img.pixel(x, y));
                red += c == kRed;
                // Any inverted or combined blue would show green.
                other += (c >> 8 & 0xff) > 0;
            }
        // Requires enough pixels of pure red. This is what catches MaskPen, since red & blue is
        // black and has no green for the other count to find. Edge pixels blended from red and
        // blue are allowed, as they have no green either.
        EXPECT_GT(red, 50);
        EXPECT_EQ(other, 0);
    }
}

// ------------------------------------------------------------ styles

TEST(SurfaceStyle, DashesOnlyAtWidthOne)
{
    // A dash style takes effect at width 1 only; at width 2 the same line has to be solid.
    for (int style : {DrawStyle::Dash, DrawStyle::Dot, DrawStyle::DashDot, DrawStyle::DashDotDot}) {
        for (int width : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " width " << width);
            auto s = whiteSurface(120, 20);
            s->setDrawStyle(style);
            s->setDrawWidth(width);
            s->setForeColor(kBlack);
            s->Line(5, 10, 110, 10);
            int gaps = 0;
            // The probed range lies well inside the line from 5 to 110, so a white pixel here is a
            // gap between dashes and not a missing end.
            for (int x = 10; x < 100; ++x)
                gaps += s->Point(x, 10) == kWhite;
            if (width == 1)
                EXPECT_GT(gaps, 10);
            else
                EXPECT_EQ(gaps, 0);
        }
    }
}

// Covers the plain line and the box outline. The box leaves no ink only because the fill style of
// a new surface does not fill it.
TEST(SurfaceStyle, InvisibleDrawsNothing)
{
    auto s = whiteSurface();
    s->setDrawStyle(DrawStyle::Invisible);
    s->setForeColor(kBlack);
    s->Line(0, 5, 50, 5);
    s->Line(5, 10, 30, 30, std::nullopt, LineBox::B);
    EXPECT_EQ(inkCount(s->Image(), kWhite), 0);
}

// The colour passed to Line replaces the fore colour for the outline, which is why black is set
// but red expected. With B the inside follows the fill style and colour; with BF it takes the line
// colour even when a solid green fill is set.
TEST(SurfaceStyle, BoxUsesFillStyleAndBfTheLineColour)
{
    struct Case {
        LineBox box;
        int fillStyle;
        VbColor inside;
    };
    const Case cases[] = {
        {LineBox::B, FillStyle::Transparent, kWhite},
        {LineBox::B, FillStyle::Solid, kGreen},
        {LineBox::BF, FillStyle::Transparent, kRed},
        {LineBox::BF, FillStyle::Solid, kRed},
    };
    for (const Case& c : cases) {
        auto s = whiteSurface();
        s->setForeColor(kBlack);
        s->setFillColor(kGreen);
        s->setFillStyle(c.fillStyle);
        s->Line(10, 10, 20, 18, kRed, c.box);
        EXPECT_EQ(s->Point(15, 14), c.inside);
        // Both corners belong to the box; nothing beyond them.
        EXPECT_EQ(s->Point(10, 10), kRed);
        EXPECT_EQ(s->Point(20, 18), kRed);
        EXPECT_EQ(s->Point(21, 18), kWhite);
        EXPECT_EQ(s->Point(20, 19), kWhite);
        // The box form includes both given corners, unlike Rectangle, so its ink spans 10 to 20
        // and 10 to 18 inclusive.
        EXPECT_EQ(inkBox(s->Image(), kWhite), QRect(QPoint(10, 10), QPoint(20, 18)));
    }
}

// The hatch fill styles: one-pixel lines in the fill colour on an 8-pixel
// grid from the surface origin, only inside the outline; gaps keep what lies
// under them.
bool onHatch(int style, int x, int y)
{
    const bool row = y % 8 == 0, column = x % 8 == 0;
    // Along an upward line x + y is constant, along a downward one x - y is. That difference can
    // be negative and C++ keeps the sign in %, so 8 is added first: for (3, 10), -7 % 8 = -7, plus
    // 8 is 1, which is not on a line.
    const bool up = (x + y) % 8 == 0, down = ((x - y) % 8 + 8) % 8 == 0;
    // The crossed styles 6 and 7 use "or", so a crossing counts as one pixel. The not-xor test
    // relies on this.
    switch (style) {
    case 2: return row;
    case 3: return column;
    case 4: return up;
    case 5: return down;
    case 6: return row || column;
    case 7: return up || down;
    }
    // Transparent, solid and unknown styles have no hatch lines.
    return false;
}

// The grid starts at the surface origin and not at the corner of the box: with style 2 the rows
// inside are 16, 24 and 32, not 18, 26 and 34.
TEST(SurfaceHatch, BoxInsideCarriesTheLinesOfEachStyle)
{
    for (int style = 2; style <= 7; ++style) {
        SCOPED_TRACE(style);
        auto s = whiteSurface();
        s->setFillColor(kGreen);
        s->setFillStyle(style);
        s->Line(10, 10, 40, 35, kRed, LineBox::B);
        // The loops stay one pixel inside the red outline. ASSERT stops at the first wrong pixel,
        // so a shifted grid does not report hundreds of failures.
        for (int y = 11; y <= 34; ++y)
            for (int x = 11; x <= 39; ++x)
                ASSERT_EQ(s->Point(x, y), onHatch(style, x, y) ? kGreen : kWhite) << x << "," << y;
        EXPECT_EQ(inkBox(s->Image(), kWhite), QRect(QPoint(10, 10), QPoint(40, 35)));
        EXPECT_EQ(s->Point(10, 16), kRed);  // the outline stays whole
    }
}

// Fixes the direction of styles 4 and 5, which are easy to swap because y grows downwards.
TEST(SurfaceHatch, UpwardDiagonalRisesToTheRight)
{
    auto s = whiteSurface(60, 50);
    s->setFillColor(kGreen);
    s->setFillStyle(4);
    s->Line(0, 0, 40, 40, kRed, LineBox::B);
    // (8, 16) lies on a line; one step right it goes one pixel up.
    EXPECT_EQ(s->Point(8, 16), kGreen);
    EXPECT_EQ(s->Point(9, 15), kGreen);
    EXPECT_EQ(s->Point(9, 17), kWhite);
    // The second box is drawn over the first, whose lines remain in the gaps. (9, 17) was white
    // before, since 9 + 17 = 26 is no multiple of 8, and turns green now because 9 - 17 = -8 is.
    s->setFillStyle(5);
    s->Line(0, 0, 40, 40, kRed, LineBox::B);
    EXPECT_EQ(s->Point(9, 17), kGreen);
}

// At (8, 8) both line directions of style 6 meet, and those of style 7 too. Drawing the directions
// one after the other would flip that pixel twice and leave it white.
TEST(SurfaceHatch, NotXorFlipsACrossingPixelOnce)
{
    for (int style : {6, 7}) {
        SCOPED_TRACE(style);
        auto s = whiteSurface();
        s->setFillColor(kBlack);
        s->setDrawMode(DrawMode::NotXorPen);
        s->setFillStyle(style);
        s->Line(4, 4, 30, 30, kBlack, LineBox::B);
        // not-xor with black inverts white: every hatch pixel black, once.
        for (int y = 5; y <= 29; ++y)
            for (int x = 5; x <= 29; ++x)
                ASSERT_EQ(s->Point(x, y), onHatch(style, x, y) ? kBlack : kWhite) << x << "," << y;
    }
}

// The solid circle serves as a mask: a hatched pixel must be green exactly where the solid fill is
// green and a hatch line passes.
TEST(SurfaceHatch, CircleIsHatchedWithinItsSolidFill)
{
    for (int style = 2; style <= 7; ++style) {
        SCOPED_TRACE(style);
        auto solid = whiteSurface(60, 50);
        solid->setFillColor(kGreen);
        solid->setFillStyle(FillStyle::Solid);
        // A white outline disappears on the white surface, so only the fill counts as part of the
        // mask.
        solid->setForeColor(kWhite);
        solid->Circle(30, 25, 15);
        auto hatched = whiteSurface(60, 50);
        hatched->setFillColor(kGreen);
        hatched->setFillStyle(style);
        hatched->setForeColor(kWhite);
        hatched->Circle(30, 25, 15);
        int lines = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool filled = solid->Point(x, y) == kGreen;
                const VbColor want = filled && onHatch(style, x, y) ? kGreen : kWhite;
                ASSERT_EQ(hatched->Point(x, y), want) << x << "," << y;
                lines += want == kGreen;
            }
        // Guards against an empty mask, with which the comparison above would pass without testing
        // anything. A disc of radius 15 has about 707 pixels, and a single line direction takes
        // about one in eight, so some 88.
        EXPECT_GT(lines, 40);
    }
}

TEST(SurfaceStyle, PSetWithAWidthDrawsAFilledDot)
{
    auto s = whiteSurface();
    s->setForeColor(kBlack);
    s->PSet(10, 10);
    EXPECT_EQ(inkBox(s->Image(), kWhite), QRect(10, 10, 1, 1));
    s->Cls();
    s->setDrawWidth(5);
    s->PSet(20, 20, kRed);
    // Width 5 reaches two pixels to each side of the centre: 20 - 2 = 18 up to 22.
    EXPECT_EQ(inkBox(s->Image(), kWhite), QRect(18, 18, 5, 5));
    EXPECT_EQ(s->Point(20, 20), kRed);
    EXPECT_EQ(s->Point(18, 20), kRed);
    EXPECT_EQ(s->Point(18, 18), kWhite);  // round, not square
    // Cls has put the current position back to zero, so the 20 comes from PSet, which moves the
    // position to its point.
    EXPECT_EQ(s->CurrentX(), 20);
}

// ------------------------------------------------------------ GDI edges

TEST(SurfaceEdges, GdiCallsLeaveOutRightAndBottomEdgesAndTheLastPixel)
{
    auto s = whiteSurface();
    s->setForeColor(kBlack);
    s->setFillColor(kGreen);
    s->setFillStyle(FillStyle::Solid);
    // The right and bottom coordinates are exclusive: 10 to 20 inks pixels 10 to 19, with the
    // outline on 19 and the fill inside it.
    s->Rectangle(10, 10, 20, 20);
    EXPECT_EQ(inkBox(s->Image(), kWhite), QRect(10, 10, 10, 10));
    EXPECT_EQ(s->Point(19, 19), kBlack);
    EXPECT_EQ(s->Point(15, 15), kGreen);

    s->Cls();
    // Only a frame in the colour of the brush is drawn. The inside stays white although a solid
    // green fill is still set.
    s->FrameRect(10, 10, 20, 20, CreateSolidBrush(kRed));
    EXPECT_EQ(inkBox(s->Image(), kWhite), QRect(10, 10, 10, 10));
    EXPECT_EQ(s->Point(15, 15), kWhite);

    s->Cls();
    // A plain line leaves out its end pixel, so that chained segments do not draw a join twice.
    // The box forms of Line do include their second corner.
    s->Line(0, 5, 10, 5);
    EXPECT_EQ(s->Point(9, 5), kBlack);
    EXPECT_EQ(s->Point(10, 5), kWhite);

    s->Cls();
    const QPoint square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // Without an outline the ink is the fill alone, which shows that the fill too leaves out row
    // and column 20.
    s->setDrawStyle(DrawStyle::Invisible);
    s->Polygon(square);
    EXPECT_EQ(inkBox(s->Image(), kWhite), QRect(10, 10, 10, 10));
}

// Black under Invert would turn the grey 192 into 63. The expected black therefore shows that the
// brush colour is written as it is.
TEST(SurfaceEdges, HatchedFrameIsForwardDiagonalAndIgnoresTheDrawMode)
{
    auto s = whiteSurface(40, 40);
    s->setBackColor(vbRGB(192, 192, 192));
    s->setDrawMode(DrawMode::Invert);
    s->FrameRect(4, 4, 36, 36, CreateHatchBrush(HS_FDIAGONAL, kBlack));
    const QImage img = s->Image();
    for (int x = 4; x < 36; ++x) {
        // Along the top row of the frame the hatch lines are eight pixels apart, at x = 4, 12, 20
        // and 28; the pixels between them show the grey.
        const VbColor expect = ((x - 4) % 8 == 0) ? kBlack : vbRGB(192, 192, 192);
        EXPECT_EQ(fromQRgb(img.pixel(x, 4)), expect) << x;
    }
    EXPECT_EQ(s->Point(36, 20), vbRGB(192, 192, 192));
    EXPECT_EQ(s->Point(20, 20), vbRGB(192, 192, 192));
    // An unsupported hatch raises an error, whereas ExtCreatePen reports a bad style by a result
    // that tests as false.
    EXPECT_THROW(CreateHatchBrush(3, kBlack), vb::VbError);
}

TEST(SurfaceEdges, GeometricPenAlongABezierPathHasRoundEnds)
{
    auto s = whiteSurface(80, 40);
    const auto pen = ExtCreatePen(PS::Geometric | PS::Solid, 5, kBlack);
    ASSERT_TRUE(pen);
    s->SelectPen(pen);
    // All four points lie on y = 20, so the curve is a straight line from x = 10 to 50 and its
    // edges can be worked out exactly.
    const QPoint b[] = {{10, 20}, {20, 20}, {40, 20}, {50, 20}};
    // Between BeginPath and EndPath the curve is only recorded. StrokePath then draws it with the
    // selected pen, so the pen has to be selected before stroking.
    s->BeginPath();
    EXPECT_TRUE(s->PolyBezier(b));
    s->EndPath();
    EXPECT_EQ(inkCount(s->Image(), kWhite), 0);  // a path draws nothing by itself
    EXPECT_TRUE(s->StrokePath());
    // Width 5 centred on row 20 covers rows 18 to 22, so 23 stays white.
    EXPECT_EQ(s->Point(30, 18), kBlack);
    EXPECT_EQ(s->Point(30, 22), kBlack);
    EXPECT_EQ(s->Point(30, 23), kWhite);
    EXPECT_EQ(s->Point(8, 20), kBlack);  // the round end reaches past the start
    // The round end has a radius of 2.5 around (10, 20). (8, 20) is 2 away and gets ink; (8, 18)
    // is about 2.8 away and does not, though a square end would cover it.
    EXPECT_EQ(s->Point(8, 18), kWhite);
    // Or-ing anything into -1 leaves -1, so this is a style with every bit set.
    EXPECT_FALSE(ExtCreatePen(-1 | PS::Geometric, 3, kBlack));
    EXPECT_FALSE(ExtCreatePen(PS::Geometric | 7, 3, kBlack));
}

TEST(SurfaceEdges, StrokeAndFillPathAndPathToRegion)
{
    auto s = whiteSurface(60, 60);
    s->setForeColor(kBlack);
    s->setFillColor(kGreen);
    s->setFillStyle(FillStyle::Solid);
    // The last point repeats the first, so the triangle is closed even in the second path, which
    // has no CloseFigure call.
    const QPoint tri[] = {{10, 10}, {50, 10}, {30, 50}, {10, 10}};
    s->BeginPath();
    s->Polyline(tri);
    s->CloseFigure();
    s->EndPath();
    EXPECT_TRUE(s->StrokeAndFillPath());
    EXPECT_EQ(s->Point(30, 20), kGreen);
    EXPECT_EQ(s->Point(30, 10), kBlack);

    s->BeginPath();
    s->Polyline(tri);
    s->EndPath();
    const Region r = s->PathToRegion();
    EXPECT_TRUE(r.contains(30, 20));
    // (12, 40) lies in the bounding box but outside the triangle, which spans only x = 25 to 35 at
    // y = 40. The region therefore has to follow the shape and not its box.
    EXPECT_FALSE(r.contains(12, 40));
    // PathToRegion consumes the path, so stroking afterwards fails; a new path has to be recorded
    // for each use.
    EXPECT_FALSE(s->StrokePath());  // the path is used up
}

// ------------------------------------------------------------ circles

TEST(SurfaceShapes, CircleOutlineFillAndArc)
{
    auto s = whiteSurface(60, 60);
    s->setForeColor(kBlack);
    s->Circle(30, 30, 10);
    EXPECT_EQ(s->Point(30, 30), kWhite);
    EXPECT_EQ(s->Point(40, 30), kBlack);
    EXPECT_EQ(s->Point(30, 20), kBlack);
    const QRect box = inkBox(s->Image(), kWhite);
    EXPECT_NEAR(box.center().x(), 30, 1);
    // A radius of 10 reaches ten pixels to both sides of the centre pixel, so 21 in all; one pixel
    // of rounding is allowed.
    EXPECT_NEAR(box.width(), 21, 1);

    s->Cls();
    s->setFillStyle(FillStyle::Solid);
    s->setFillColor(kGreen);
    // An aspect of 0.5 keeps the horizontal radius at 10 and halves the vertical one to 5, which
    // gives a height of 2 * 5 + 1 = 11.
    s->Circle(30, 30, 10, kRed, std::nullopt, std::nullopt, 0.5);
    EXPECT_EQ(s->Point(30, 30), kGreen);
    const QRect ell = inkBox(s->Image(), kWhite);
    EXPECT_NEAR(ell.width(), 21, 1);
    EXPECT_NEAR(ell.height(), 11, 1);

    // A quarter arc from 0 to π/2: ink right and above the centre only.
    s->Cls();
    s->setFillStyle(FillStyle::Transparent);
    // Angles are in radians and run counterclockwise from the right, so this arc goes from (40,
    // 30) up to (30, 20). The bounds below leave one pixel for rounding.
    s->Circle(30, 30, 10, kBlack, 0.0, std::numbers::pi / 2);
    const QRect arc = inkBox(s->Image(), kWhite);
    EXPECT_GE(arc.left(), 29);
    EXPECT_LE(arc.bottom(), 31);
}

// ------------------------------------------------------------ text

TEST(SurfaceText, PrintMovesToTheNextLineAndMeasures)
{
    auto s = whiteSurface(200, 100);
    s->setFontName(QStringLiteral("Arial"));
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels, the size to which the expected height of
    // 18 belongs.
    s->setFontSize(12);
    const double h = s->TextHeight(QStringLiteral("A"));
    EXPECT_EQ(h, 18);  // Arial at 16 pixels: ascent 15, descent 3
    EXPECT_EQ(s->TextHeight(QStringLiteral("a\r\nb")), 2 * h);
    // The width of a text with several lines is that of its widest line, not the sum.
    EXPECT_EQ(s->TextWidth(QStringLiteral("ab\r\nabcd")), s->TextWidth(QStringLiteral("abcd")));
    s->setCurrentX(10);
    s->setCurrentY(5);
    // With false the position stays at the end of the text. The empty Print() below then ends the
    // line: x returns to 0, not to the starting 10, and y grows by one line height.
    s->Print(QStringLiteral("ab"), false);
    EXPECT_DOUBLE_EQ(s->CurrentX(), 10 + s->TextWidth(QStringLiteral("ab")));
    EXPECT_EQ(s->CurrentY(), 5);
    s->Print();
    EXPECT_EQ(s->CurrentX(), 0);
    EXPECT_EQ(s->CurrentY(), 5 + h);
    // The ink of "ab" lies within its cell.
    const QRect ink = inkBox(s->Image(), kWhite);
    EXPECT_GE(ink.left(), 10);
    EXPECT_GE(ink.top(), 5);
    EXPECT_LE(ink.bottom(), 5 + h);
}

TEST(SurfaceText, OpaqueTextFillsItsCellWithTheBackColour)
{
    auto s = std::make_unique<Surface>(QSize(100, 40));
    s->setBackColor(kWhite);
    s->Line(0, 0, 99, 39, kBlack, LineBox::BF);
    s->setFontName(QStringLiteral("Arial"));
    s->setFontSize(10);
    s->setFontTransparent(false);
    s->setForeColor(kRed);
    s->setCurrentX(10);
    s->setCurrentY(10);
    s->Print(QStringLiteral("iiii"));
    // This point is in the top left of the text cell, clear of the letters. Transparent text would
    // leave the black box visible here; red would mean a glyph covers it.
    EXPECT_EQ(s->Point(11, 11), kWhite);
}

// The text runs along u = (cos a, -sin a) from its origin, its lines follow
// along v = (sin a, cos a); the box O, O+W·u, O+W·u+H·v, O+H·v holds its ink.
TEST(SurfaceText, RotatedTextLandsOnItsBaseline)
{
    for (int angle : {0, 45, 90}) {
        SCOPED_TRACE(angle);
        auto s = whiteSurface(200, 200);
        s->setForeColor(kBlack);
        s->setFontName(QStringLiteral("Arial"));
        s->setFontSize(12);
        FontSpec f = s->Font();
        // Escapement is in tenths of a degree, so 45 degrees become 450.
        f.escapement = angle * 10;
        s->SelectFont(f);
        const QString text = QStringLiteral("HHHHHHHH");
        // Measured with the rotated font selected: width and height are still those along and
        // across the text, not of its upright bounding box.
        const double W = s->TextWidth(text);
        const double H = s->TextHeight(text);
        const QPointF O(60, 140);
        s->setCurrentX(O.x());
        s->setCurrentY(O.y());
        s->Print(text);

        const double a = angle * std::numbers::pi / 180;
        // At 90 degrees u is (0, -1) and v is (1, 0): the text climbs and its cell extends to the
        // right of the origin.
        const QPointF u(std::cos(a), -std::sin(a)), v(std::sin(a), std::cos(a));
        const QImage img = s->Image();
        // The limits start out inverted, so a surface without ink fails the checks instead of
        // passing them by chance.
        double minAlong = 1e9, maxAlong = -1e9, minAcross = 1e9, maxAcross = -1e9;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (fromQRgb(img.pixel(x, y)) == kWhite)
                    continue;
                // Measures from the centre of the pixel. The dot products below turn the offset
                // into distances along and across the text, so one set of limits serves all
                // angles.
                const QPointF d = QPointF(x + 0.5, y + 0.5) - O;
                const double along = d.x() * u.x() + d.y() * u.y();
                const double across = d.x() * v.x() + d.y() * v.y();
                minAlong = std::min(minAlong, along);
                maxAlong = std::max(maxAlong, along);
                minAcross = std::min(minAcross, across);
                maxAcross = std::max(maxAcross, across);
            }
        EXPECT_GE(minAlong, -1.5);
        EXPECT_LE(maxAlong, W + 1.5);
        // The lower bound catches text that is cut off or drawn too small, which the two limits
        // above would let pass.
        EXPECT_GT(maxAlong, W * 0.85);
        EXPECT_GE(minAcross, -1.5);
        EXPECT_LE(maxAcross, H + 1.5);
        // Capital H fills the cell from the cap height to the baseline.
        EXPECT_GT(maxAcross - minAcross, H * 0.5);
    }
}

TEST(SurfaceText, LogFontHeightAndEscapementFromTextOut)
{
    auto s = whiteSurface(100, 100);
    s->setForeColor(kBlack);
    LogFont lf;
    // By the LOGFONT convention a negative height gives the character height in pixels without
    // internal leading, so the cell is somewhat taller than 20. That is why the limit below allows
    // 24.
    lf.lfHeight = -20;
    lf.lfEscapement = 900;
    lf.lfWeight = 700;
    lf.lfFaceName = QStringLiteral("Arial");
    // SelectFont returns the font it replaces. The caller has to keep it to restore the earlier
    // state, as is done at the end.
    const FontSpec previous = s->SelectFont(CreateFontIndirect(lf));
    EXPECT_EQ(previous.escapement, 0);
    s->TextOut(40, 80, QStringLiteral("HHHH"));
    const QRect ink = inkBox(s->Image(), kWhite);
    // Upwards from (40, 80), to the right of it by at most the cell height.
    EXPECT_LE(ink.bottom(), 80);
    EXPECT_GE(ink.left(), 40);
    EXPECT_LE(ink.right(), 40 + 24);
    EXPECT_GT(ink.height(), 40);
    s->SelectFont(previous);
    EXPECT_EQ(s->Font().escapement, 0);
}

TEST(SurfaceText, FontSizeReadsBackInWholePixels)
{
    Surface s(QSize(10, 10));
    s.setFontSize(10);
    // The size is rounded to whole pixels: 10 points are 13.33 pixels, stored as 13, and 13 * 72 /
    // 96 = 9.75. 8.25 points are exactly 11 pixels and come back unchanged.
    EXPECT_DOUBLE_EQ(s.FontSize(), 9.75);  // 13 pixels at 96 dpi
    s.setFontSize(8.25);
    EXPECT_DOUBLE_EQ(s.FontSize(), 8.25);
    EXPECT_THROW(s.setFontSize(0), vb::VbError);
}

// ------------------------------------------------------------ image surface

TEST(SurfaceImage, PointIsMinusOneOutside)
{
    auto s = whiteSurface(30, 20);
    EXPECT_EQ(s->Point(0, 0), kWhite);
    // -1 cannot be confused with a colour, which lies between 0 and 0xffffff. The probes sit just
    // past the borders, as the last valid pixel is (29, 19).
    EXPECT_EQ(s->Point(-1, 5), -1);
    EXPECT_EQ(s->Point(30, 5), -1);
    EXPECT_EQ(s->Point(5, 20), -1);
    EXPECT_TRUE(s->PtVisible(29, 19));
    EXPECT_FALSE(s->PtVisible(30, 19));
}

TEST(SurfaceImage, DrawingWithPersistentDrawingOffReachesTheScreenOnly)
{
    auto s = whiteSurface(40, 40);
    s->setForeColor(kBlack);
    s->Line(0, 5, 40, 5);                 // stored
    // From here on drawing goes to the screen only and the stored image stays as it was.
    s->setAutoRedraw(false);
    s->setDrawMode(DrawMode::NotXorPen);
    s->Line(0, 10, 40, 10);               // rubber band
    EXPECT_EQ(fromQRgb(s->screenImage().pixel(3, 10)), kBlack);
    // While persistent drawing is off, Image() and Point() read the screen, so they show the
    // rubber band and the stored line together.
    EXPECT_EQ(fromQRgb(s->Image().pixel(3, 10)), kBlack);
    EXPECT_EQ(s->Point(3, 5), kBlack);
    s->Line(0, 10, 40, 10);               // erased again
    EXPECT_EQ(s->Point(3, 10), kWhite);
    s->Line(0, 15, 40, 15);
    // Switching back makes Point() read the stored image again but does not repaint the screen.
    // The line at 15 stays visible there until Refresh copies the stored image over it.
    s->setAutoRedraw(true);
    EXPECT_EQ(s->Point(3, 15), kWhite);   // the stored image never had it
    EXPECT_EQ(fromQRgb(s->screenImage().pixel(3, 15)), kBlack);
    s->Refresh();
    EXPECT_EQ(fromQRgb(s->screenImage().pixel(3, 15)), kWhite);
    EXPECT_EQ(fromQRgb(s->screenImage().pixel(3, 5)), kBlack);
}

TEST(SurfaceImage, BackgroundPictureStaysUnderClearing)
{
    QImage pic(10, 10, QImage::Format_RGB32);
    pic.fill(qRgb(0, 0, 255));
    auto s = std::make_unique<Surface>(QSize(20, 20));
    s->setBackColor(vbRGB(192, 192, 192));
    // The picture covers only the top left 10 by 10 pixels; the rest of the surface shows the back
    // colour.
    s->setPicture(pic);
    s->setForeColor(kBlack);
    s->Line(0, 2, 20, 2);
    s->setCurrentX(7);
    // Clearing removes the line and resets the position, but the picture is part of the background
    // and is painted again.
    s->Cls();
    EXPECT_EQ(s->Point(5, 2), vbRGB(255, 0, 0) >> 16 | kBlue);  // blue picture
    EXPECT_EQ(s->Point(15, 2), vbRGB(192, 192, 192));
    EXPECT_EQ(s->CurrentX(), 0);
    // A null image removes the picture, and the back colour shows at once without a Cls.
    s->setPicture(QImage());
    EXPECT_EQ(s->Point(5, 2), vbRGB(192, 192, 192));
}

TEST(SurfaceImage, PaintPicturePartStretched)
{
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            pic.setPixel(x, y, qRgb(0, 255, 0));
    auto s = whiteSurface(40, 40);
    // The top-right quarter (green) stretched to 20 × 20 at (10, 10).
    s->PaintPicture(pic, 10, 10, 20, 20, 2, 0, 2, 2);
    EXPECT_EQ(s->Point(20, 20), vbRGB(0, 255, 0));
    EXPECT_EQ(s->Point(9, 20), kWhite);
    EXPECT_EQ(s->Point(30, 20), kWhite);
    // The whole picture at its own size.
    s->PaintPicture(pic, 0, 0);
    EXPECT_EQ(s->Point(0, 3), vbRGB(255, 0, 0));
    EXPECT_EQ(s->Point(3, 0), vbRGB(0, 255, 0));
}

TEST(SurfaceImage, ResizeKeepsTheDrawing)
{
    auto s = whiteSurface(20, 20);
    s->PSet(5, 5, kRed);
    // The old pixels keep their place at the top left and the added area takes the back colour.
    s->resize(QSize(40, 30));
    EXPECT_EQ(s->Point(5, 5), kRed);
    EXPECT_EQ(s->Point(35, 25), kWhite);
    EXPECT_EQ(s->ScaleWidth(), 40);
}

// ------------------------------------------------------------ scale and state

TEST(SurfaceScale, MillimetresTwipsAndPoints)
{
    Surface s(QSize(400, 400));
    // An inch is 25.4 mm, 96 pixels, 72 points or 1440 twips. So 100 mm are 100 / 25.4 * 96 =
    // 377.95 pixels, and 15 twips are one pixel.
    EXPECT_NEAR(s.ScaleX(100, ScaleMode::Millimetres, ScaleMode::Pixels), 377.95, 0.01);
    EXPECT_NEAR(s.ScaleY(15, ScaleMode::Twips, ScaleMode::Pixels), 1.0, 1e-9);
    EXPECT_NEAR(s.ScaleX(72, ScaleMode::Points, ScaleMode::Millimetres), 25.4, 1e-9);
    EXPECT_EQ(s.TwipsPerPixelY(), 15);
    s.setScaleMode(6);
    EXPECT_NEAR(s.ScaleWidth(), 400 * 25.4 / 96, 1e-9);
    s.setBackColor(kWhite);
    s.setForeColor(kBlack);
    s.Line(0, 10, 10, 10);  // 10 mm: 37.8 pixels
    // Point takes its coordinates in the current scale, so pixels 37 and 39 are converted to
    // millimetres; they lie on either side of the line's end near 38.
    EXPECT_EQ(s.Point(37 * 25.4 / 96, 10), kBlack);
    EXPECT_EQ(s.Point(39 * 25.4 / 96, 10), kWhite);
    s.setDrawWidth(3);      // the pen width stays in pixels
    EXPECT_EQ(s.DrawWidth(), 3);
    EXPECT_THROW(s.setScaleMode(4), vb::VbError);
}

TEST(SurfaceState, InvalidPropertyValuesRaise380)
{
    Surface s(QSize(10, 10));
    // Runs one setter and checks number and text of the error. ADD_FAILURE is reached only if
    // nothing was thrown; an exception of another type leaves the lambda and fails the test.
    auto expect380 = [](auto&& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 380);
            EXPECT_EQ(e.description(), QStringLiteral("Ungültiger Eigenschaftswert"));
        }
    };
    expect380([&] { s.setDrawWidth(0); });
    expect380([&] { s.setDrawMode(0); });
    expect380([&] { s.setDrawMode(17); });
    expect380([&] { s.setDrawStyle(7); });
    expect380([&] { s.setFillStyle(8); });
    expect380([&] { s.setFillStyle(-1); });
    expect380([&] { s.setForeColor(-1); });
    expect380([&] { s.setFillColor(0x1000000); });
    // A rejected value must not be stored, so the setters have to check before they assign.
    EXPECT_EQ(s.DrawWidth(), 1);
    EXPECT_EQ(s.DrawMode(), DrawMode::CopyPen);
}

TEST(SurfaceDevice, ARasterPageIsComposedAsAnImage)
{
    QImage paper(30, 20, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        // Draws on a device instead of an own image. The page is collected and reaches the paper
        // through EndDoc; the inner scope ends the surface before the paper is read.
        Surface printer(&paper);
        printer.setForeColor(kBlack);
        printer.Line(0, 5, 30, 5);
        printer.setDrawMode(DrawMode::NotXorPen);
        // This needs the black pixels already on the page: not(black xor black) is white for x = 0
        // to 9. The page thus has to be composed as an image for the mode to work.
        printer.Line(0, 5, 10, 5);  // black xor-ed back to white
        printer.setDrawMode(DrawMode::CopyPen);
        // A device page cannot be read back, so Point returns -1 even inside it.
        EXPECT_EQ(printer.Point(3, 5), -1);
        printer.EndDoc();
    }
    EXPECT_EQ(fromQRgb(paper.pixel(3, 5)), kWhite);
    EXPECT_EQ(fromQRgb(paper.pixel(20, 5)), kBlack);
}

// A printer of another resolution than the screen gets its page at the
// pixels drawn, not scaled by the resolutions' ratio.
TEST(SurfaceDevice, APageLandsAtItsPixelsOnAFinerDevice)
{
    // The second round adds a not-xor line, so both ways of composing a page are tested: with
    // plain drawing only, and with a raster mode that needs the pixels below.
    for (bool raster : {false, true}) {
        SCOPED_TRACE(raster);
        QImage paper(300, 200, QImage::Format_RGB32);
        paper.fill(Qt::white);
        paper.setDotsPerMeterX(5906);  // 150 dpi
        paper.setDotsPerMeterY(5906);
        {
            Surface printer(&paper);
            printer.setScaleMode(ScaleMode::Pixels);
            printer.setForeColor(kBlack);
            printer.Line(10, 50, 100, 50);
            if (raster) {
                printer.setDrawMode(DrawMode::NotXorPen);
                printer.Line(10, 80, 20, 80);
            }
            printer.EndDoc();
        }
        EXPECT_EQ(fromQRgb(paper.pixel(99, 50)), kBlack);
        EXPECT_EQ(fromQRgb(paper.pixel(140, 50)), kWhite);
        // Scaling by 150 / 96 = 1.5625 would move the line from row 50 to about row 78 and stretch
        // it to about x = 156. This probe and the one at x = 140 would then find ink.
        EXPECT_EQ(fromQRgb(paper.pixel(50, 78)), kWhite);
    }
}

// The line is drawn before the document is dropped, so white paper shows that nothing was passed
// on ahead of EndDoc.
TEST(SurfaceDevice, KillDocSendsNothing)
{
    QImage paper(30, 20, QImage::Format_RGB32);
    paper.fill(Qt::white);
    Surface printer(&paper);
    printer.setForeColor(kBlack);
    printer.Line(0, 5, 30, 5);
    printer.KillDoc();
    EXPECT_EQ(fromQRgb(paper.pixel(3, 5)), kWhite);
}

TEST(SurfaceStyle, WideBoxOutlinesFlipEveryPixelOnce)
{
    for (int width : {2, 3, 4, 5}) {
        SCOPED_TRACE(width);
        auto s = whiteSurface(60, 60);
        s->setDrawWidth(width);
        s->setDrawMode(DrawMode::NotXorPen);
        s->setForeColor(kBlack);
        s->Line(15, 15, 40, 35, std::nullopt, LineBox::B);
        const QImage img = s->Image();
        // Splits the width around the given line, with the extra pixel of an even width going
        // right and down: width 4 gives lo = 1 and hi = 2, width 5 gives 2 and 2. The sum lo + 1 +
        // hi is the width.
        const int lo = (width - 1) / 2, hi = width / 2;
        const QRect ink = inkBox(img, kWhite);
        EXPECT_EQ(ink, QRect(QPoint(15 - lo, 15 - lo), QPoint(40 + hi, 35 + hi)));
        // Along the middle of each side the band is solid: no pixel flipped twice.
        for (int d = -lo; d <= hi; ++d) {
            EXPECT_EQ(fromQRgb(img.pixel(27, 15 + d)), kBlack) << d;
            EXPECT_EQ(fromQRgb(img.pixel(15 + d, 25)), kBlack) << d;
            EXPECT_EQ(fromQRgb(img.pixel(40 + d, 25)), kBlack) << d;
        }
        EXPECT_EQ(fromQRgb(img.pixel(27, 25)), kWhite);
        if (width <= 3) {
            // Square corners up to width 3.
            EXPECT_EQ(fromQRgb(img.pixel(15 - lo, 15 - lo)), kBlack);
            EXPECT_EQ(fromQRgb(img.pixel(40 + hi, 35 + hi)), kBlack);
        }
    }
}

// Widths are whole pixels because each glyph advances by whole pixels; fractional advances would
// show up in the longer strings first.
TEST(SurfaceText, WidthsAreWholeHintedPixels)
{
    Surface s(QSize(10, 10));
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(12);
    for (const char* t : {"A", "Eintrag 12", "Wäldchen am Bach", "iiiiiiiiii"}) {
        // The literals are UTF-8 bytes, so they are decoded explicitly; otherwise the umlaut could
        // be measured as two characters.
        const double w = s.TextWidth(QString::fromUtf8(t));
        EXPECT_EQ(w, std::round(w)) << t;
        EXPECT_GT(w, 0) << t;
    }
    // Arial's "A" at 16 pixels advances 11 pixels, as the metric twin does.
    EXPECT_EQ(s.TextWidth(QStringLiteral("A")), 11);
}

// ------------------------------------------------------------ long lines

// A thin line walks only the pixels that land on the surface: lines reaching
// far beyond it (a measuring line over the whole map) set the same pixels as
// on a surface large enough to hold them, in every raster mode and dash
// style, and a polyline leaving and re-entering keeps its dash phase.
TEST(SurfaceEdges, LinesFarBeyondTheSurfaceSetThePixelsOfTheirWholeWalk)
{
    const QSize small(60, 40);
    // Coordinates in the lists reach no further than 955 from the origin, so after the shift by
    // 1000 they all fall inside the 2100-pixel surface and nothing is clipped there.
    const QPoint offset(1000, 1000);
    const QImage bg = stripes(small);
    QImage bigBg = stripes(QSize(2100, 2100));
    // The pattern depends on the coordinates, so the shifted window would hold other colours: 1000
    // * 37 & 255 is 136, not 0. Copying the small background gives the xor modes the same pixels
    // to work on.
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            bigBg.setPixel(offset.x() + x, offset.y() + y, bg.pixel(x, y));
    // The cases include lines with both ends outside, one end inside, steep and flat slopes, lines
    // that miss the surface, and one that fits it entirely.
    const QLine lines[] = {
        {-900, -700, 950, 730}, {955, -20, -880, 33}, {30, -900, 42, 950},  {-800, 39, 900, 0},
        {20, 15, 900, 870},     {-700, 600, 25, 12},  {-900, -900, -10, 800}, {59, 39, 59, -300},
        {-300, 20, 400, 21},    {5, 5, 6, 900},       {70, 70, 900, 900},    {0, 0, 59, 39},
    };
    // The path leaves the surface and comes back, so the dash pattern has to advance over the
    // unseen parts as well.
    const QPoint polyline[] = {{-500, 10}, {300, 30}, {-400, 25}, {700, -200}, {10, 700}};
    for (int mode : {DrawMode::CopyPen, DrawMode::XorPen, DrawMode::NotXorPen}) {
        // The width stays at its initial 1, as dash styles have no effect on wider lines.
        for (int style : {DrawStyle::Solid, DrawStyle::Dash, DrawStyle::DashDot}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " style " << style);
            auto s = surfaceOn(bg);
            auto big = surfaceOn(bigBg);
            for (Surface* t : {s.get(), big.get()}) {
                t->setDrawMode(mode);
                t->setDrawStyle(style);
                t->setForeColor(vbRGB(200, 30, 90));
            }
            for (const QLine& l : lines) {
                s->Line(l.x1(), l.y1(), l.x2(), l.y2());
                big->Line(l.x1() + offset.x(), l.y1() + offset.y(), l.x2() + offset.x(), l.y2() + offset.y());
            }
            s->Polyline(polyline);
            QPoint moved[std::size(polyline)];
            for (std::size_t i = 0; i < std::size(polyline); ++i)
                moved[i] = polyline[i] + offset;
            big->Polyline(moved);
            // Lines pile up on both surfaces before this comparison. One pixel chosen differently
            // by the clipped walk, or a shifted dash, makes the images unequal.
            EXPECT_EQ(s->Image(), big->Image().copy(QRect(offset, small)));
        }
    }
}
