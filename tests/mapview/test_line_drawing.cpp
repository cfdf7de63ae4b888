// The pieces of line and area drawing on their own: Bézier points of
// smoothed lines and areas, the dot and dash walks and frame widths of the
// line stroke, line-end codes and marks, and the clipping of vertices.
#include "entries/EntryAttributes.h"
#include "entries/LineEnds.h"
#include "entries/LinePath.h"
#include "entries/LinesAreas.h"
#include "entries/PolyClip.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <vector>

using entries::arrBezier;
using entries::arrPunkte;

namespace {

// Expected colours are QRgb values because they are compared with pixels read from an image. The
// colours handed to the drawing code are built with vbRGB instead.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);

std::vector<QPoint> pts(std::initializer_list<QPoint> list)
{
    return std::vector<QPoint>(list);
}

// Fills the shared vertex list as the drawing code expects it: index 0 holds an unused dummy point
// and the vertices run from 1 to nPunkte. Three vertices thus give a list of four entries with
// nPunkte = 3.
void setVertices(const std::vector<QPoint>& v)
{
    arrPunkte.assign(1, QPoint());
    arrPunkte.insert(arrPunkte.end(), v.begin(), v.end());
    entries::nPunkte = int(v.size());
}

// Sets the alpha bits, since qRgb() yields fully opaque values and a pixel with another alpha byte
// would not compare equal.
QRgb at(gdi::Surface& s, int x, int y)
{
    return s.screenImage().pixel(x, y) | 0xff000000u;
}

// A white surface with black line colour on yellow background, no frame.
struct Canvas {
    // The colour and frame settings are globals that outlive a test, so each Canvas sets them all
    // again. A test that wants a frame must therefore set bRahmen after it has created its Canvas.
    gdi::Surface s{QSize(60, 20)};
    Canvas(int width)
    {
        s.setBackColor(gdi::vbRGB(255, 255, 255));
        s.Cls();
        s.setDrawWidth(width);
        s.setForeColor(0);
        entries::nRgbVG = 0;
        entries::nRgbHG = gdi::vbRGB(255, 255, 0);
        entries::nRgbRA = gdi::vbRGB(0, 0, 255);
        entries::nHG = 14;
        entries::bRahmen = false;
    }
};

}  // namespace

// A smoothed area starts at the midpoint between its last and first vertex. Each vertex then
// appears twice, as both control points of a curve that ends at the midpoint of the next side. The
// square's 4 vertices give 3 * 4 + 1 = 13 points, the last repeating the first.
TEST(BezierPoints, SmoothedAreaSquareLensAndHalfEvenMidpoints)
{
    EXPECT_EQ(entries::bezierAreaPoints(pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}})),
              pts({{0, 5}, {0, 0}, {0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 10}, {10, 10}, {5, 10}, {0, 10},
                   {0, 10}, {0, 5}}));
    const QPoint m(2, 0);  // (1.5, 0.5) rounded to even
    EXPECT_EQ(entries::bezierAreaPoints(pts({{0, 0}, {3, 1}})),
              pts({m, {0, 0}, {0, 0}, m, {3, 1}, {3, 1}, m}));
    // The start lies between the last vertex (2, 2) and the first (1, 1): (1.5, 1.5) rounds to (2,
    // 2). The midpoint of the first side would be (3, 5).
    EXPECT_EQ(entries::bezierAreaPoints(pts({{1, 1}, {5, 9}, {2, 2}})).front(), QPoint(2, 2));
    // Through the shared lists: Z(0) on, 3n + 1 points.
    setVertices(pts({{0, 0}, {10, 0}, {10, 10}}));
    entries::Make_Bezierpunkte();
    EXPECT_EQ(entries::nBezier, 10);
    EXPECT_EQ(arrBezier[9], arrBezier[0]);
}

// An open line keeps its first and last vertex as end points. The first and last half segments are
// curves whose control points both sit on the midpoint, which makes them straight. Only the curve
// between two midpoints bends, towards the vertex at (10, 0).
TEST(BezierPoints, SmoothedLineRunsStraightAtItsEnds)
{
    const QPoint m(2, 0);
    EXPECT_EQ(entries::bezierLinePoints(pts({{0, 0}, {3, 1}})), pts({{0, 0}, m, m, m, m, m, {3, 1}}));
    EXPECT_EQ(entries::bezierLinePoints(pts({{0, 0}, {10, 0}, {10, 10}})),
              pts({{0, 0}, {5, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 5}, {10, 5}, {10, 5}, {10, 10}}));
    // Through the shared lists: index 0 unused, 3n + 1 points from index 1.
    setVertices(pts({{0, 0}, {3, 1}}));
    entries::Make_Bezierlinie();
    EXPECT_EQ(entries::nBezier, 7);
    EXPECT_EQ(arrBezier[1], QPoint(0, 0));
    EXPECT_EQ(arrBezier[7], QPoint(3, 1));
}

TEST(LineStroke, DottedLineHasDotsEveryEightPixelsAndAnEndDotOnlyBeyondHalfAStep)
{
    const struct {
        // With dots 8 pixels apart from x = 2, the last regular one is at 18. A length of 20
        // leaves 4 pixels, exactly half a step, so no end dot; 22 leaves 6 and gets one at x = 24.
        int toX;
        bool endDot;
    } cases[] = {{20, false}, {22, true}};
    for (const auto& c : cases) {
        Canvas canvas(2);
        setVertices(pts({{2, 10}, {2 + c.toX, 10}}));
        int style = gdi::DrawStyle::Dot;
        // The returned width is that of the line, 2, while the surface is left with the dot
        // diameter, 4. Whoever draws on the surface next must set its width again.
        const int width = entries::Draw_LinienPfad(canvas.s, style, {4, 3, QString()});
        EXPECT_EQ(width, 2);
        for (int x : {2, 10, 18})
            EXPECT_EQ(at(canvas.s, x, 10), kBlack) << c.toX << " dot at " << x;
        for (int x : {6, 14})
            EXPECT_EQ(at(canvas.s, x, 10), kWhite) << c.toX << " gap at " << x;
        EXPECT_EQ(at(canvas.s, 2 + c.toX, 10), c.endDot ? kBlack : kWhite) << c.toX;
        EXPECT_EQ(canvas.s.DrawWidth(), 4);  // the dots' diameter stays set
        EXPECT_EQ(canvas.s.DrawStyle(), gdi::DrawStyle::Solid);  // the style it was given
    }
}

TEST(LineStroke, DashedLineOfWidthOneIsCutByBackgroundDotsEveryNinePixels)
{
    Canvas canvas(1);
    setVertices(pts({{3, 10}, {50, 10}}));
    int style = gdi::DrawStyle::Dash;
    entries::Draw_LinienPfad(canvas.s, style, {4, 2, QString()});
    // The cuts take the yellow of nRgbHG, not the white of the surface. They start on the first
    // vertex: 3, 12, 21, 30.
    for (int x : {3, 12, 21, 30})
        EXPECT_EQ(at(canvas.s, x, 10), kYellow) << x;
    for (int x : {7, 16, 25})
        EXPECT_EQ(at(canvas.s, x, 10), kBlack) << x;
}

TEST(LineStroke, FrameIsTwoPlusOneAndAHalfTimesWiderThanTheLine)
{
    // These are 2 + 1.5 * w with halves rounded to even: 3.5 becomes 4 for w = 1, but 6.5 becomes
    // 6 for w = 3.
    const int expected[] = {4, 5, 6, 8, 10, 11, 12, 14};
    for (int w = 1; w <= 8; ++w) {
        Canvas canvas(w);
        entries::bRahmen = true;
        setVertices(pts({{5, 10}, {55, 10}}));
        int style = 0;
        entries::Draw_LinienPfad(canvas.s, style, {40, 1, QString()});
        // The outer stroke's width shows as blue rows around the line.
        int blue = 0;
        for (int y = 0; y < 20; ++y)
            blue += at(canvas.s, 30, y) == qRgb(0, 0, 255);
        int line = 0;
        for (int y = 0; y < 20; ++y)
            line += at(canvas.s, 30, y) == kBlack;
        EXPECT_EQ(blue + line, expected[w - 1]) << w;
        EXPECT_EQ(line, w) << w;
    }
}

TEST(LineEnds, CodesAreReadByPosition)
{
    // After the separator come the shape letter, then four digits for filling, start, end and
    // every segment. The filling digit is inverted: 0 means filled, 1 hollow. A leading dash in
    // the name does not disturb the reading.
    const auto arrows = entries::lineEndCode(QStringLiteral("-Linie3 - P1011L005B002"));
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->shape, entries::LineEndCode::Arrow);
    EXPECT_FALSE(arrows->filled);
    EXPECT_FALSE(arrows->atStart);
    EXPECT_TRUE(arrows->atEnd);
    EXPECT_TRUE(arrows->everySegment);
    EXPECT_EQ(arrows->lengthMm, 5);
    EXPECT_EQ(arrows->widthMm, 2);
    const auto boxes = entries::lineEndCode(QStringLiteral("Linie4 - R0110L000B000"));
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->shape, entries::LineEndCode::Rectangle);
    EXPECT_TRUE(boxes->filled);
    EXPECT_TRUE(boxes->atStart && boxes->atEnd && !boxes->everySegment);
    EXPECT_EQ(boxes->lengthMm, 1);  // "000" is drawn as 1 mm
    EXPECT_EQ(boxes->widthMm, 1);
    // Only a 1 switches an end on; the 2 in third place counts as off.
    EXPECT_FALSE(entries::lineEndCode(QStringLiteral("Linie4 - C0120L005B002"))->atEnd);  // grayed box
    EXPECT_FALSE(entries::lineEndCode(QStringLiteral("Linie4")));
    EXPECT_FALSE(entries::lineEndCode(QStringLiteral("-Linie4")));
}

TEST(LineEnds, RectanglesAtBothEndsOnlyOrAtEveryVertexOnce)
{
    const struct {
        const char* id;
        bool middle;
    } cases[] = {{"Linie1 - R0110L003B003", false}, {"Linie1 - R0111L003B003", true}};
    for (const auto& c : cases) {
        gdi::Surface s(QSize(100, 40));
        s.setBackColor(gdi::vbRGB(255, 255, 255));
        s.Cls();
        s.setForeColor(0);
        const std::vector<QPoint> line = pts({{10, 20}, {50, 20}, {90, 20}});
        entries::Draw_LineEnds(s, *entries::lineEndCode(QString::fromLatin1(c.id)), line, 1.0f);
        // 3 mm: half length and half width 6 pixels; filled.
        for (int x : {10, 90})
            EXPECT_EQ(at(s, x, 15), kBlack) << c.id << " at " << x;
        // The middle vertex gets a mark only if the fourth digit is 1, the one difference between
        // the two codes.
        EXPECT_EQ(at(s, 50, 15), c.middle ? kBlack : kWhite) << c.id;
        EXPECT_EQ(at(s, 10, 27), kWhite) << c.id;  // 7 below: outside
    }
}

TEST(LineEnds, ArrowTipsLieOnTheVerticesAndPointAlongTheLine)
{
    gdi::Surface s(QSize(120, 60));
    s.setBackColor(gdi::vbRGB(255, 255, 255));
    s.Cls();
    s.setForeColor(0);
    // 5 mm long (19 pixels), 2 mm wide, hollow, at the end of every segment.
    entries::Draw_LineEnds(s, *entries::lineEndCode(QStringLiteral("Linie3 - P1011L005B002")),
                           pts({{10, 30}, {100, 30}, {100, 55}}), 1.0f);
    EXPECT_EQ(at(s, 100, 30), kBlack);  // tip of the first arrow
    int base = 0;  // the base 19 pixels back, 2 mm across
    for (int y = 20; y < 40; ++y)
        base += at(s, 81, y) == kBlack;
    EXPECT_GE(base, 6);
    // This pixel lies on the line itself, so white also shows that Draw_LineEnds draws the marks
    // without the line.
    EXPECT_EQ(at(s, 90, 30), kWhite);  // hollow
    EXPECT_EQ(at(s, 10, 30), kWhite);  // no mark at the start
    // The second arrow points down onto (100, 55) from above.
    int across = 0;
    // Row 36 is the second arrow's base, 19 pixels above its tip at y = 55.
    for (int x = 90; x < 110; ++x)
        across += at(s, x, 36) == kBlack;
    EXPECT_GE(across, 6);
}

TEST(VertexClipping, CrossingsAndCornersOfTheCases)
{
    const int W = 100, H = 80;
    const struct {
        const char* what;
        std::vector<QPoint> vertices;
        std::vector<QPoint> points;
        bool outside;
    } cases[] = {
        {"all inside", {{10, 10}, {50, 60}, {105, 85}}, {{10, 10}, {50, 60}, {105, 85}}, false},
        {"out right and back", {{50, 40}, {200, 40}, {50, 50}}, {{50, 40}, {105, 40}, {105, 46}, {50, 50}}, true},
        {"through between two outside", {{-50, 40}, {200, 40}}, {{-5, 40}, {105, 40}}, true},
        {"first outside", {{-50, 40}, {50, 40}, {60, 60}}, {{-5, 40}, {50, 40}, {60, 60}}, true},
        {"around the window", {{-50, -50}, {200, -50}, {200, 200}, {-50, 200}}, {}, true},
        {"corner after an inside vertex", {{50, 40}, {50, -50}, {200, -50}, {200, 40}},
         {{50, 40}, {50, -5}, {105, -5}}, true},
        // The left border lies 5 pixels out: a vertex at -1 gives no crossing.
        {"W + 3 lies inside", {{103, 40}, {-1, 40}}, {{103, 40}}, true},
    };
    for (const auto& c : cases) {
        std::vector<QPoint> out;
        // The clipper writes to out while vertices are added, so out must outlive it. No closing
        // call is needed after the last vertex.
        entries::VertexClipper clip(W, H, out);
        for (const QPoint& v : c.vertices)
            clip.add(v);
        EXPECT_EQ(out, c.points) << c.what;
        EXPECT_EQ(clip.outside(), c.outside) << c.what;
    }
}

TEST(VertexClipping, TextureSegmentsAreCutAtTheWindow)
{
    QPoint a(-10, 5), b(50, 5);
    // clipSegment moves both end points in place and, unlike the vertex clipper, cuts at the
    // window's own edges, 0 to 40 and 0 to 30, without a margin.
    ASSERT_TRUE(entries::clipSegment(a, b, 40, 30));
    EXPECT_EQ(a, QPoint(0, 5));
    EXPECT_EQ(b, QPoint(40, 5));
    QPoint c(-10, -10), d(60, 60);
    ASSERT_TRUE(entries::clipSegment(c, d, 40, 30));
    EXPECT_EQ(c, QPoint(0, 0));
    // The bottom edge is met first: at y = 30 the diagonal is at x = 30, still short of the right
    // edge at 40.
    EXPECT_EQ(d, QPoint(30, 30));
    QPoint e(-10, 5), f(-2, 5);
    EXPECT_FALSE(entries::clipSegment(e, f, 40, 30));
}
