// Fills written straight into the surface's pixels equal the painter's:
// polygons (turned boxes at every angle, small odd shapes, shapes at the
// image's edge that the painter clips), one-pixel outlines solid and dotted,
// and boxes of every pen width, under every raster mode.
#include "platform/gdi/PixelSpans.h"
#include "platform/gdi/Surface.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
void expectSameBothWays(const std::function<void(Surface&)>& draw, const QString& what)
{
    const QImage background = noise(QSize(120, 90), 7);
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
