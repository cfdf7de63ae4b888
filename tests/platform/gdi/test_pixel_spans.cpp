// Fills written straight into the surface's pixels equal the painter's:
// polygons (turned boxes at every angle, small odd shapes, shapes at the
// image's edge that the painter clips), one-pixel outlines solid and dotted,
// and boxes of every pen width, under every raster mode.
#include "platform/gdi/PixelSpans.h"
#include "platform/gdi/Surface.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace gdi;

namespace {

QImage noise(QSize size, unsigned seed)
{
    std::mt19937 rng(seed);
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, 0xff000000u | (rng() & 0xffffffu));
    return img;
}

// The drawing once with direct writes and once through the painter.
void expectSameBothWays(const std::function<void(Surface&)>& draw, const QString& what,
                        QSize size = QSize(120, 90))
{
    const QImage background = noise(size, 7);
    QImage drawn[2];
    for (int direct = 0; direct < 2; ++direct) {
        setDirectPixelWrites(direct == 1);
        Surface s(background.size());
        s.setPicture(background);
        s.setScaleMode(3);  // pixels
        draw(s);
        drawn[direct] = s.Image();
    }
    setDirectPixelWrites(true);
    int differing = 0;
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            differing += drawn[0].pixel(x, y) != drawn[1].pixel(x, y);
    EXPECT_EQ(differing, 0) << qPrintable(what);
    EXPECT_NE(drawn[1], background) << qPrintable(what);
}

// A turned text box as the redraw makes it (the corners rounded in single
// precision), at any angle.
std::vector<QPoint> turnedBox(int x, int y, int w, int h, int angle)
{
    const float a = static_cast<float>(angle) * static_cast<float>(3.14159265358979 / 180.0);
    const float s = std::sin(a), c = std::cos(a);
    auto r = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    const QPoint p1(r(x - 5.0f * c), r(y + 5.0f * s));
    const QPoint p2(r(x + (w + 5.0f) * c), r(y - (w + 5.0f) * s));
    const QPoint p3(r(p2.x() + (h + 5.0f) * s), r(p2.y() + (h + 5.0f) * c));
    const QPoint p4(r(p1.x() + (h + 5.0f) * s), r(p1.y() + (h + 5.0f) * c));
    return {p1, p2, p3, p4};
}

const int kModes[] = {DrawMode::CopyPen, DrawMode::NotXorPen, DrawMode::XorPen, DrawMode::Invert,
                      DrawMode::NotCopyPen, DrawMode::MergePen};

}  // namespace

TEST(DirectPixels, TurnedBoxesAtEveryAngleInEveryModeWithAndWithoutOutline)
{
    for (int mode : kModes)
        for (int angle = -45; angle < 360; angle += 5)
            for (int style : {DrawStyle::Solid, DrawStyle::Dot, DrawStyle::Invisible})
                expectSameBothWays(
                    [&](Surface& s) {
                        s.setDrawMode(mode);
                        s.setDrawStyle(style);
                        s.setFillStyle(FillStyle::Solid);
                        s.setFillColor(vbRGB(200, 30, 90));
                        s.setForeColor(vbRGB(10, 220, 40));
                        const std::vector<QPoint> box = turnedBox(60, 45, 17 + angle % 23, 9 + angle % 7, angle);
                        s.Polygon(box);
                        std::vector<QPoint> closed = box;
                        closed.push_back(box.front());
                        s.Polyline(closed);
                    },
                    QStringLiteral("mode %1 angle %2 style %3").arg(mode).arg(angle).arg(style));
}

TEST(DirectPixels, OddPolygonsAndPolygonsAtTheEdge)
{
    std::mt19937 rng(3);
    for (int k = 0; k < 400; ++k) {
        const int corners = 3 + k % 6;
        // Every fourth reaches past the image, where the painter clips.
        const int lo = k % 4 == 0 ? -20 : 0, span = k % 4 == 0 ? 160 : 118;
        std::vector<QPoint> pts;
        for (int i = 0; i < corners; ++i)
            pts.emplace_back(lo + int(rng() % span), lo + int(rng() % (span * 3 / 4)));
        const int mode = kModes[k % 6];
        expectSameBothWays(
            [&](Surface& s) {
                s.setDrawMode(mode);
                s.setFillStyle(FillStyle::Solid);
                s.setFillColor(vbRGB(k % 256, 255 - k % 256, 77));
                s.Polygon(pts);
            },
            QStringLiteral("polygon %1 mode %2").arg(k).arg(mode));
    }
}

TEST(DirectPixels, BoxesOfEveryWidthStyleAndMode)
{
    for (int mode : kModes)
        for (int width = 1; width <= 4; ++width)
            for (int style : {DrawStyle::Solid, DrawStyle::Dash, DrawStyle::InsideSolid})
                for (int fill : {FillStyle::Solid, FillStyle::Transparent})
                    expectSameBothWays(
                        [&](Surface& s) {
                            s.setDrawMode(mode);
                            s.setDrawWidth(width);
                            s.setDrawStyle(style);
                            s.setFillStyle(fill);
                            s.setFillColor(vbRGB(250, 250, 0));
                            s.setForeColor(vbRGB(0, 0, 250));
                            s.Line(10, 12, 70, 40, std::nullopt, LineBox::B);
                            s.Line(80, 50, 110, 85, vbRGB(0, 140, 0), LineBox::BF);
                            s.Line(-5, 60, 30, 95, std::nullopt, LineBox::B);  // past the edges
                        },
                        QStringLiteral("mode %1 width %2 style %3 fill %4").arg(mode).arg(width).arg(style).arg(fill));
}

// Shapes taller than a band are painted band by band: the same pixels as in
// one piece, also where the bands meet and in modes that flip pixels.
TEST(DirectPixels, TallCirclesPaintedInBandsEqualOnePiece)
{
    for (int mode : kModes)
        for (int width : {1, 2, 5})
            for (int fill : {FillStyle::Solid, FillStyle::Transparent, 5, 7})
                expectSameBothWays(
                    [&](Surface& s) {
                        s.setDrawMode(mode);
                        s.setDrawWidth(width);
                        s.setFillStyle(fill);
                        s.setFillColor(vbRGB(250, 250, 0));
                        s.setForeColor(vbRGB(0, 0, 250));
                        s.Circle(150, 130, 110);
                        s.Circle(60, 140, 80, std::nullopt, std::nullopt, std::nullopt, 2.5);  // tall ellipse
                        s.Circle(240, 250, 90, std::nullopt, -0.5, -4.0);  // a pie past the edge
                    },
                    QStringLiteral("mode %1 width %2 fill %3").arg(mode).arg(width).arg(fill), QSize(300, 260));
}

TEST(DirectPixels, WideDotsOfEveryDiameterInEveryMode)
{
    for (int mode : kModes)
        for (int width = 2; width <= 24; ++width)
            expectSameBothWays(
                [&](Surface& s) {
                    s.setDrawMode(mode);
                    s.setDrawWidth(width);
                    s.PSet(40, 30, vbRGB(0, 0, 250));
                    s.PSet(81.4, 62.6, vbRGB(250, 0, 0));
                    s.PSet(1, 88, vbRGB(0, 200, 0));  // cut by the edges
                    s.PSet(119, 0, vbRGB(0, 200, 200));
                },
                QStringLiteral("mode %1 width %2").arg(mode).arg(width));
}

TEST(DirectPixels, WideDotsAreRoundAndEvenOnesLeanUpAndLeft)
{
    struct Case {
        int width;
        std::vector<const char*> rows;  // from row 10 - width / 2, columns from 10 - width / 2
    };
    const Case cases[] = {
        {2, {"##", "##"}},
        {3, {"###", "###", "###"}},
        {4, {".##.", "####", "####", ".##."}},
        {5, {".###.", "#####", "#####", "#####", ".###."}},
        {6, {".####.", "######", "######", "######", "######", ".####."}},
    };
    for (const Case& c : cases) {
        QImage white(QSize(24, 24), QImage::Format_RGB32);
        white.fill(Qt::white);
        Surface s(white.size());
        s.setPicture(white);
        s.setScaleMode(3);
        s.setDrawWidth(c.width);
        s.PSet(10, 10, vbRGB(0, 0, 0));
        const QImage img = s.Image();
        const int first = 10 - c.width / 2;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const int row = y - first, col = x - first;
                const bool want = row >= 0 && row < c.width && col >= 0 && col < c.width && c.rows[row][col] == '#';
                EXPECT_EQ(img.pixel(x, y) != 0xffffffffu, want) << "width " << c.width << " at " << x << "," << y;
            }
    }
}

namespace {

double distanceToPolyline(QPointF p, const std::vector<QPoint>& pts)
{
    double best = 1e9;
    for (size_t i = 1; i < pts.size(); ++i) {
        const QPointF a = pts[i - 1], b = pts[i];
        const QPointF d = b - a;
        const double len2 = QPointF::dotProduct(d, d);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
        const QPointF q = a + t * d - p;
        best = std::min(best, std::hypot(q.x(), q.y()));
    }
    return best;
}

}  // namespace

// The painter outlines round ends and bends with curves; the direct stroke
// takes the exact circle. Both must agree wherever a pixel lies clearly
// inside or outside, straight stretches follow the painter's rows exactly,
// and modes that flip pixels meet every pixel once.
TEST(DirectPixels, WideRoundStrokesAgreeWithThePainterUpToTheirRim)
{
    std::mt19937 rng(11);
    for (int k = 0; k < 120; ++k) {
        const int width = 2 + k % 9;
        std::vector<QPoint> pts;
        const int corners = 2 + k % 7;
        for (int i = 0; i < corners; ++i)
            pts.emplace_back(-10 + int(rng() % 140), -10 + int(rng() % 110));
        if (k % 5 == 0) {
            pts = {{10, 20}, {100, 20}, {100, 70}, {30, 70}};  // straight stretches only
        }
        // [0]: Qt's own stroker, the line laid on the pixel centres as the
        // surface lays it; [1]: the surface.
        QImage drawn[2];
        for (QImage& img : drawn) {
            img = QImage(QSize(120, 90), QImage::Format_RGB32);
            img.fill(Qt::white);
        }
        {
            QPainter painter(&drawn[0]);
            painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPolygonF line;
            for (const QPoint& p : pts)
                line << QPointF(p) + QPointF(0.5, 0.5);
            painter.drawPolyline(line);
        }
        const QImage white = drawn[1];
        for (int direct = 0; direct < 2; ++direct) {
            setDirectPixelWrites(direct == 1);
            Surface s(white.size());
            s.setPicture(white);
            s.setScaleMode(3);
            s.setDrawWidth(width);
            s.setForeColor(vbRGB(0, 0, 0));
            s.Polyline(pts);
            if (direct == 0)
                drawn[1] = s.Image();
            else  // with and without direct writes alike
                EXPECT_EQ(s.Image(), drawn[1]) << "stroke " << k;
        }
        setDirectPixelWrites(true);
        int differing = 0, set = 0, setByPainter = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                set += drawn[1].pixel(x, y) != 0xffffffffu;
                setByPainter += drawn[0].pixel(x, y) != 0xffffffffu;
                if (drawn[0].pixel(x, y) == drawn[1].pixel(x, y))
                    continue;
                ++differing;
                const double off = distanceToPolyline(QPointF(x, y), pts) - width / 2.0;
                EXPECT_LT(std::abs(off), 1.0) << "stroke " << k << " pixel " << x << "," << y;
            }
        EXPECT_EQ(set > 0, setByPainter > 0) << "stroke " << k;
        EXPECT_LE(differing * 20, set) << "stroke " << k;
        if (k % 5 == 0) {
            // Along the straight stretches, away from the bends: rows
            // 20 - (w - 1) / 2 to 20 + w / 2 and nothing else.
            for (int y = 0; y < 40; ++y) {
                const bool in = y >= 20 - (width - 1) / 2 && y <= 20 + width / 2;
                EXPECT_EQ(drawn[1].pixel(55, y) != 0xffffffffu, in) << "width " << width << " row " << y;
                EXPECT_EQ(drawn[0].pixel(55, y), drawn[1].pixel(55, y)) << "width " << width << " row " << y;
            }
        }
    }
}

TEST(DirectPixels, WideRoundStrokesInModesThatFlipPixelsMeetEachPixelOnce)
{
    for (int mode : {DrawMode::NotXorPen, DrawMode::XorPen, DrawMode::Invert, DrawMode::MergePen})
        for (int width = 2; width <= 6; width += 2)
            expectSameBothWays(
                [&](Surface& s) {
                    s.setDrawMode(mode);
                    s.setDrawWidth(width);
                    s.setForeColor(vbRGB(30, 140, 250));
                    const QPoint pts[] = {{10, 10}, {60, 40}, {20, 70}, {110, 75}, {100, 5}};
                    s.Polyline(pts);
                },
                QStringLiteral("mode %1 width %2").arg(mode).arg(width));
}

namespace {

// Boxes, lines and circles of every fill crossing the strips' edges and the
// picture's, with a polygon and dots drawn at once in between (they draw
// what was kept first) and a pixel read back. Enough shapes begin the strips
// while more are kept; a box and a dot at a time first make the surface draw
// its shapes at once for a while.
void stripScene(Surface& s, int mode, int width, unsigned seed, int shapes)
{
    std::mt19937 rng(seed);
    auto at = [&](int lo, int span) { return lo + int(rng() % unsigned(span)); };
    s.setDrawMode(mode);
    s.setDrawWidth(width);
    // A box and a dot at a time, row by row as framed texts come: drawn at
    // once after a while, then kept again.
    for (int k = 0; k < 20; ++k) {
        s.setFillStyle(FillStyle::Solid);
        s.setFillColor(vbRGB(at(0, 256), 90, 200));
        const int x = at(0, 280), y = at(0, 240);
        s.Line(x, y, x + 15, y + 15, std::nullopt, LineBox::B);
        s.PSet(x + 7, y + 7, vbRGB(10, 240, 10));
    }
    for (int k = 0; k < shapes; ++k) {
        s.setDrawStyle(k % 5 == 0 ? DrawStyle::Dot : DrawStyle::Solid);
        s.setFillStyle(k % 9 == 8 ? FillStyle::Transparent : k % 9 < 2 ? FillStyle::Solid : k % 9);
        s.setFillColor(vbRGB(at(0, 256), at(0, 256), at(0, 256)));
        s.setForeColor(vbRGB(at(0, 256), at(0, 256), at(0, 256)));
        const int x = at(-30, 330), y = at(-30, 290), w = at(3, 120), h = at(3, 140);
        switch (k % 4) {
        case 0: s.Line(x, y, x + w, y + h, std::nullopt, k % 8 == 0 ? LineBox::BF : LineBox::B); break;
        case 1: s.Circle(x, y, w / 2.0 + 1, std::nullopt, std::nullopt, std::nullopt, double(h) / w); break;
        case 2: {
            // A hatch's segments in one call.
            const QLineF lines[] = {{double(x), double(y), double(x + (k % 3 - 1) * w), double(y + h)},
                                    {double(x + 8), double(y), double(x + 8 + w), double(y - h)},
                                    {double(x), double(y + 8), double(x + w), double(y + 8)}};
            s.Lines(lines);
            break;
        }
        default: s.Circle(x, y, h / 2.0 + 1); break;
        }
        if (k == 17) {
            const std::vector<QPoint> box = turnedBox(150, 120, 60, 30, 20);
            s.Polygon(box);
            s.PSet(149, 104);
        }
        if (k == 29)
            s.Point(150, 130);
        if (k % 151 == 150)
            s.PSet(at(0, 300), at(0, 260));
    }
}

}  // namespace

// Shapes kept and drawn in strips of the picture on several threads give the
// picture drawing them at once gives, and the one the painter alone gives, in
// every mode (xor and not-xor flip a pixel in the shapes' order), at widths 1
// to 3 and with any number of strips.
TEST(DirectPixels, ShapesDrawnInStripsEqualTheDrawingInOnePiece)
{
    const QImage background = noise(QSize(300, 260), 11);
    auto draw = [&](bool direct, int strips, int mode, int width, int shapes) {
        setDirectPixelWrites(direct);
        setDrawStrips(strips);
        Surface s(background.size());
        s.setPicture(background);
        s.setScaleMode(3);
        s.setStripDrawing(strips != 1);
        stripScene(s, mode, width, unsigned(mode * 7 + width), shapes);
        s.setStripDrawing(false);
        const QImage drawn = s.Image();
        setDirectPixelWrites(true);
        setDrawStrips(0);
        return drawn;
    };
    auto differing = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    for (int shapes : {40, 400})
        for (int mode : kModes)
            for (int width = 1; width <= 3; ++width) {
                const QImage plain = draw(false, 1, mode, width, shapes);
                const QImage atOnce = draw(true, 1, mode, width, shapes);
                EXPECT_NE(plain, background);
                EXPECT_EQ(differing(atOnce, plain), 0) << "mode " << mode << " width " << width;
                for (int strips : {2, 3, 5, 7, 0}) {
                    const QImage inStrips = draw(true, strips, mode, width, shapes);
                    EXPECT_EQ(differing(inStrips, plain), 0)
                        << shapes << " shapes, mode " << mode << " width " << width << " strips " << strips;
                }
            }
}

// What was kept is drawn before anything is read or drawn otherwise.
TEST(DirectPixels, KeptShapesAreDrawnBeforeAReadOrAnotherDrawing)
{
    setDrawStrips(3);
    Surface s(QSize(100, 90));
    s.setScaleMode(3);
    s.setBackColor(vbRGB(255, 255, 255));
    s.setStripDrawing(true);
    s.setFillStyle(FillStyle::Solid);
    s.setFillColor(vbRGB(255, 0, 0));
    s.Line(10, 10, 80, 80, vbRGB(255, 0, 0), LineBox::B);
    EXPECT_EQ(s.Point(40, 40), vbRGB(255, 0, 0));
    s.Line(10, 10, 80, 80, vbRGB(0, 0, 255), LineBox::BF);
    // A dot copies over the kept box, which is drawn first.
    s.setDrawWidth(1);
    s.PSet(50, 50, vbRGB(0, 255, 0));
    s.setStripDrawing(false);
    EXPECT_EQ(s.Point(50, 50), vbRGB(0, 255, 0));
    EXPECT_EQ(s.Point(60, 60), vbRGB(0, 0, 255));
    // Strips begun while shapes are kept, and a surface that goes away with
    // them: they are drawn to the end first.
    for (int keepOpen = 0; keepOpen < 2; ++keepOpen) {
        Surface t(QSize(200, 300));
        t.setScaleMode(3);
        t.setStripDrawing(true);
        for (int k = 0; k < 500; ++k)
            t.Line(k % 190, k % 290, k % 190 + 10, k % 290 + 10, vbRGB(k % 256, 0, 0), LineBox::BF);
        if (keepOpen == 0) {
            EXPECT_EQ(t.Point(5, 5), vbRGB(5, 0, 0));  // the last box over it, from (5, 5)
            EXPECT_EQ(t.Point(199, 5), vbRGB(255, 255, 255));
        }
    }
    setDrawStrips(0);
}

// Lines draws what one Line per line draws, also on a recorded page, and
// leaves the same current position.
TEST(DirectPixels, LinesDrawWhatOneLineEachDraws)
{
    const QLineF lines[] = {{5.4, 7.6, 90.2, 60.5}, {90, 60, 10, 80}, {-20, 40, 130, 45}, {50, -30, 52, 120},
                            {30, 30, 30, 30}};
    for (int mode : kModes)
        for (int width = 1; width <= 3; ++width)
            for (int style : {DrawStyle::Solid, DrawStyle::Dash}) {
                auto draw = [&](QPaintDevice* device, bool together) {
                    std::unique_ptr<Surface> s = device ? std::make_unique<Surface>(device)
                                                        : std::make_unique<Surface>(QSize(120, 90));
                    s->setScaleMode(ScaleMode::Pixels);
                    if (!device)
                        s->setBackColor(vbRGB(90, 90, 90));
                    s->setDrawMode(mode);
                    s->setDrawWidth(width);
                    s->setDrawStyle(style);
                    if (together) {
                        s->Lines(lines, vbRGB(200, 40, 10));
                    } else {
                        for (const QLineF& l : lines)
                            s->Line(l.x1(), l.y1(), l.x2(), l.y2(), vbRGB(200, 40, 10));
                    }
                    EXPECT_EQ(s->CurrentX(), 30);
                    EXPECT_EQ(s->CurrentY(), 30);
                    if (device)
                        s->EndDoc();
                    return device ? QImage() : s->Image();
                };
                const QImage together = draw(nullptr, true);
                EXPECT_EQ(together, draw(nullptr, false)) << mode << " " << width << " " << style;
                QImage grey(120, 90, QImage::Format_RGB32);
                grey.fill(QColor(90, 90, 90));
                EXPECT_NE(together, grey);
                QImage pages[2] = {QImage(120, 90, QImage::Format_RGB32), QImage(120, 90, QImage::Format_RGB32)};
                for (int together = 0; together < 2; ++together) {
                    pages[together].fill(QColor(90, 90, 90));
                    draw(&pages[together], together == 1);
                }
                EXPECT_EQ(pages[0], pages[1]) << mode << " " << width << " " << style;
                EXPECT_NE(pages[1], grey);
            }
}
