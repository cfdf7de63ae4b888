/*
 * Reads the mark code kept in a line's ID and draws the marks it describes. lineEndCode turns the
 * text into a LineEndCode, lineEndPlaces lists the vertices to mark, each with the neighbour that
 * gives its direction, and Draw_LineEnds scales the sizes, prepares the surface and hands each
 * pair to mark. Nothing is remembered between calls except the fill and draw style left on the
 * surface.
 */
#include "entries/LineEnds.h"

#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"

#include <QPoint>

#include <algorithm>
#include <cmath>

namespace entries {

namespace {

double sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The number at the start of three characters: digits with a decimal point.
double sizeAt(const QString& code, qsizetype from)
{
    // mid past the end of the text yields nothing, so a missing size comes out as 1. Reading stops
    // at the first other character: "1,5" gives 1, "005" gives 5.
    const QString part = code.mid(from, 3);
    qsizetype end = 0;
    bool point = false;
    while (end < part.size() && (part[end].isDigit() || (part[end] == u'.' && !point))) {
        point = point || part[end] == u'.';
        ++end;
    }
    const double value = end == 0 ? 0 : part.left(end).toDouble();
    return value < 1 ? 1 : value;
}

struct Sizes {
    double L = 1;  // arrow length, window pixels
    double B2 = 1;  // half width
    int a = 1;  // half length and half width of rectangles and circles
    int b = 1;
};

void arrow(gdi::Surface& s, QPoint v, QPoint n, const Sizes& z)
{
    const double x = v.x(), y = v.y();
    const double dx = n.x() - x, dy = n.y() - y;
    double sx, sy, c1x, c1y, c2x, c2y;
    if (dx == 0) {
        sx = x;
        sy = y + z.L * sign(dy);
        c1x = sx + z.B2, c1y = sy;
        c2x = sx - z.B2, c2y = sy;
    } else if (dy == 0) {
        sx = x + z.L * sign(dx);
        sy = y;
        c1x = sx, c1y = sy - z.B2;
        c2x = sx, c2y = sy + z.B2;
    } else {
        // u and w are the x and y shares of the arrow length. For dx 30, dy 40 and L 10 they are 6
        // and 8, which puts the base centre 6 right and 8 down of the vertex; with B2 5 the
        // corners lie 4 and 3 pixels from it, square to the line.
        const double u = z.L * std::abs(dx) / std::sqrt(dx * dx + dy * dy);
        const double w = u * dy / dx;
        sx = x + u * sign(dx);
        sy = y + w * sign(dx);
        const double k = z.B2 / z.L;
        c1x = sx + w * k, c1y = sy - u * k;
        c2x = sx - w * k, c2y = sy + u * k;
    }
    const QPoint tri[3] = {v, QPoint(vb::nearestInt(c2x), vb::nearestInt(c2y)), QPoint(vb::nearestInt(c1x), vb::nearestInt(c1y))};
    s.Polygon(tri);
}

void mark(gdi::Surface& s, const LineEndCode& code, QPoint v, QPoint n, const Sizes& z)
{
    switch (code.shape) {
    case LineEndCode::Rectangle:
        s.Line(v.x() - z.a, v.y() - z.b, v.x() + z.a, v.y() + z.b, s.ForeColor(), gdi::LineBox::B);
        break;
    case LineEndCode::Circle:
        // Draw_LineEnds keeps z.b at 1 or more, so this ratio has no zero divisor.
        s.Circle(v.x(), v.y(), z.b, s.ForeColor(), {}, {}, double(std::max(z.a, 1)) / z.b);
        break;
    case LineEndCode::Arrow:
        arrow(s, v, n, z);
        break;
    }
}

}  // namespace

std::optional<LineEndCode> lineEndCode(const QString& id)
{
    QString name = id;
    if (name.startsWith(u'-'))
        name.remove(0, 1);
    const qsizetype p = name.indexOf(u'-');
    if (p < 1)
        return std::nullopt;
    auto at = [&](qsizetype i) { return i < name.size() ? name[i] : QChar(); };
    LineEndCode c;
    // In "Weg - P1011L005B002" p is 4, the shape stands at 6 and the sizes at 12 and 16: a hollow
    // arrow at the end of every segment, 5 mm long and 2 mm wide. A letter other than R or C
    // counts as an arrow.
    const QChar shape = at(p + 2);
    c.shape = shape == u'R' ? LineEndCode::Rectangle : (shape == u'C' ? LineEndCode::Circle : LineEndCode::Arrow);
    c.filled = at(p + 3) == u'0';
    c.atStart = at(p + 4) == u'1';
    c.atEnd = at(p + 5) == u'1';
    c.everySegment = at(p + 6) == u'1';
    c.lengthMm = sizeAt(name, p + 8);
    c.widthMm = sizeAt(name, p + 12);
    return c;
}

std::vector<std::pair<int, int>> lineEndPlaces(const LineEndCode& code, int n)
{
    std::vector<std::pair<int, int>> places;
    if (n < 2)
        return places;
    if (code.everySegment) {
        if (code.atStart)
            for (int i = 1; i <= n - 1; ++i)
                places.emplace_back(i, i + 1);
        if (code.atEnd) {
            // With four points, a circle wanted at both ends has starts at 1, 2 and 3, so only 4
            // is added here. Arrows face the other way at an end, so 2, 3 and 4 are all added.
            const bool once = code.atStart && code.shape != LineEndCode::Arrow;
            for (int i = 2; i <= n; ++i)
                if (!once || i == n)
                    places.emplace_back(i, i - 1);
        }
    } else {
        if (code.atStart)
            places.emplace_back(1, 2);
        if (code.atEnd)
            places.emplace_back(n, n - 1);
    }
    return places;
}

void Draw_LineEnds(gdi::Surface& s, const LineEndCode& code, std::span<const QPoint> pts, float bzf)
{
    const int n = int(pts.size());
    if (n < 2)
        return;
    Sizes z;
    z.L = float(s.ScaleX(code.lengthMm, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels) / bzf);
    z.B2 = s.ScaleY(code.widthMm, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels) / (2.0 * bzf);
    z.a = vb::nearestInt(z.L / 2);
    z.b = vb::nearestInt(z.B2);
    // A circle narrower than half a pixel keeps a half width of one pixel.
    if (z.b < 1)
        z.b = 1;
    s.setFillStyle(code.filled ? gdi::FillStyle::Solid : gdi::FillStyle::Transparent);
    s.setDrawStyle(gdi::DrawStyle::Solid);
    s.setFillColor(s.ForeColor());
    for (const auto& [at, neighbour] : lineEndPlaces(code, n))
        mark(s, code, pts[size_t(at - 1)], pts[size_t(neighbour - 1)], z);
}

}  // namespace entries
