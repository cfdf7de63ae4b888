#include "platform/gdi/PixelSpans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

// Sets or flips the pixels x0 .. x1 - 1 of the row. The compiler leaves a
// plain loop scalar at this optimisation level; the boxes and strokes of a
// redraw set tens of millions of pixels, four at a time here.
void applySpan(quint32* row, int x0, int x1, SolidSpanOp op)
{
    quint32* p = row + x0;
    quint32* const end = row + x1;
#if defined(__SSE2__)
    if (end - p >= 8) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(op.value));
        if (op.set) {
            for (; end - p >= 4; p += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        } else {
            for (; end - p >= 4; p += 4) {
                auto* q = reinterpret_cast<__m128i*>(p);
                _mm_storeu_si128(q, _mm_xor_si128(_mm_loadu_si128(q), v));
            }
        }
    }
#endif
    if (op.set) {
        for (; p < end; ++p)
            *p = op.value;
        return;
    }
    for (; p < end; ++p)
        *p ^= op.value;
}

bool directWrites = true;

}  // namespace

void setDirectPixelWrites(bool on)
{
    directWrites = on;
}

bool directPixelWrites()
{
    return directWrites;
}

std::optional<SolidSpanOp> solidSpanOp(QPainter::CompositionMode mode, QRgb color)
{
    if (qAlpha(color) != 255)
        return std::nullopt;
    const quint32 rgb = color & 0x00ffffffu;
    switch (mode) {
    case QPainter::CompositionMode_SourceOver:
    case QPainter::CompositionMode_Source: return SolidSpanOp{true, 0xff000000u | rgb};
    case QPainter::RasterOp_NotSource: return SolidSpanOp{true, 0xff000000u | (~rgb & 0x00ffffffu)};
    case QPainter::RasterOp_SourceXorDestination: return SolidSpanOp{false, rgb};
    case QPainter::RasterOp_NotSourceXorDestination: return SolidSpanOp{false, ~rgb & 0x00ffffffu};
    case QPainter::RasterOp_NotDestination: return SolidSpanOp{false, 0x00ffffffu};
    default: return std::nullopt;
    }
}

QImage* directTarget(QPainter& painter, QImage* painted)
{
    if (!directWrites || !painted || !painter.isActive() || painted->format() != QImage::Format_RGB32 ||
        !painted->isDetached() || painter.hasClipping() || !painter.transform().isIdentity())
        return nullptr;
    return painted;
}

void fillRectDirect(QImage& image, const QRect& rect, SolidSpanOp op)
{
    const QRect r = rect.intersected(image.rect());
    if (r.isEmpty())
        return;
    // constBits: the painter on this image writes into the same pixels, so
    // nothing may detach them.
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y)
        applySpan(reinterpret_cast<quint32*>(bits + stride * y), r.left(), r.right() + 1, op);
}

void fillRectsDirect(QImage& image, std::span<const QRect> rects, SolidSpanOp op, const QRect& within)
{
    const QRect whole = image.rect().intersected(within);
    // constBits, as in fillRectDirect.
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    for (const QRect& rect : rects) {
        const QRect r = rect.intersected(whole);
        if (r.isEmpty())
            continue;
        for (int y = r.top(); y <= r.bottom(); ++y)
            applySpan(reinterpret_cast<quint32*>(bits + stride * y), r.left(), r.right() + 1, op);
    }
}

bool fillPolygonDirect(QImage& image, std::span<const QPoint> points, SolidSpanOp op)
{
    constexpr size_t kMostCorners = 16;
    const size_t n = points.size();
    if (n < 3 || n > kMostCorners)
        return false;
    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPoint& p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (minX < 1 || minY < 1 || maxX > image.width() - 2 || maxY > image.height() - 2)
        return false;

    // Corners in 26.6 fixed point, lifted half a pixel; crossings in 16.16.
    // A row y is sampled at its centre; an edge from a to b (a above) covers
    // the rows whose centre lies in [a.y, b.y], its crossing starts from the
    // slope truncated to 16.16 and steps by it row by row, and a crossing at
    // x fills from pixel floor(x) on.
    struct Edge {
        qint64 x = 0;
        qint64 slope = 0;
        int top = 0;
        int bottom = 0;
    };
    std::array<Edge, kMostCorners> edges{};
    size_t edgeCount = 0;
    const int firstRow = (minY * 64 - 32 + 32) >> 6;
    const int lastRow = (maxY * 64 - 32 - 32) >> 6;
    for (size_t i = 0; i < n; ++i) {
        const QPoint& p = points[i];
        const QPoint& q = points[(i + 1) % n];
        qint64 ax = qint64(p.x()) * 64, ay = qint64(p.y()) * 64 - 32;
        qint64 bx = qint64(q.x()) * 64, by = qint64(q.y()) * 64 - 32;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const int top = std::max(firstRow, int((ay + 32) >> 6));
        const int bottom = std::min(lastRow, int((by - 32) >> 6));
        if (top > bottom)
            continue;
        Edge e;
        e.top = top;
        e.bottom = bottom;
        e.x = 32768 + ax * 1024;
        if (bx != ax) {
            const double slope = double(bx - ax) / double(by - ay);
            e.slope = qint64(slope * 65536.0);
            e.x += (e.slope * ((qint64(top) << 16) + 32768 - ay * 1024)) >> 16;
        }
        edges[edgeCount++] = e;
    }
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    std::array<int, kMostCorners> crossings{};
    for (int y = firstRow; y <= lastRow; ++y) {
        size_t k = 0;
        for (size_t i = 0; i < edgeCount; ++i) {
            Edge& e = edges[i];
            if (y < e.top || y > e.bottom)
                continue;
            crossings[k++] = int(e.x >> 16);
            e.x += e.slope;
        }
        std::sort(crossings.begin(), crossings.begin() + static_cast<std::ptrdiff_t>(k));
        auto* row = reinterpret_cast<quint32*>(bits + stride * y);
        for (size_t i = 0; i + 1 < k; i += 2)
            if (crossings[i + 1] > crossings[i])
                applySpan(row, crossings[i], crossings[i + 1], op);
    }
    return true;
}

namespace {

// Whole-number ceiling and floor of a value within int's range: std::ceil and
// std::floor are library calls on the baseline instruction set, and the
// stroke rows round two values a row.
int ceilToInt(double v)
{
    const int i = int(v);
    return i + (v > i);
}

int floorToInt(double v)
{
    const int i = int(v);
    return i - (v < i);
}

// Widens [lo, hi] by the row's chord through the disc of radius r about c.
void addChord(QPointF c, double r, double y, double& lo, double& hi)
{
    const double dy = y - c.y();
    if (std::abs(dy) > r)
        return;
    const double h = std::sqrt(r * r - dy * dy);
    lo = std::min(lo, c.x() - h);
    hi = std::max(hi, c.x() + h);
}

}  // namespace

namespace {

// Calls row(y, x0, x1) for the pixels of each segment's stadium within
// bounds, segment by segment (rows of neighbouring segments overlap).
template <typename Row>
void roundStrokeRows(std::span<const QPointF> points, double width, const QRect& bounds, Row&& row)
{
    const double r = width / 2.0;
    // Nudging the stroke instead of every pixel centre: a centre exactly half
    // a width below or right of the line is in, one above or left is out.
    constexpr double kNudge = 1.0 / 1024.0;
    const QPointF nudge(kNudge, kNudge);
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1] + nudge, b = points[i] + nudge;
        const double left = std::min(a.x(), b.x()) - r, right = std::max(a.x(), b.x()) + r;
        const double top = std::min(a.y(), b.y()) - r, bottom = std::max(a.y(), b.y()) + r;
        if (right < bounds.left() || left > bounds.right() || bottom < bounds.top() || top > bounds.bottom())
            continue;
        const int y0 = ceilToInt(std::max<double>(bounds.top(), top));
        const int y1 = floorToInt(std::min<double>(bounds.bottom(), bottom));
        // The band between the end discs: its four edges, a step of r to
        // either side of the segment, each as a crossing per row.
        struct Edge {
            double top, bottom, x, slope;
        };
        std::array<Edge, 4> edges{};
        size_t edgeCount = 0;
        const QPointF d = b - a;
        const double len = std::sqrt(d.x() * d.x() + d.y() * d.y());
        if (len > 0) {
            const QPointF n(-d.y() * r / len, d.x() * r / len);
            const std::array<QPointF, 4> band = {a + n, b + n, b - n, a - n};
            for (size_t k = 0; k < 4; ++k) {
                QPointF p = band[k], q = band[(k + 1) % 4];
                if (p.y() == q.y())
                    continue;  // its ends are the neighbouring edges' ends
                if (p.y() > q.y())
                    std::swap(p, q);
                edges[edgeCount++] = {p.y(), q.y(), p.x(), (q.x() - p.x()) / (q.y() - p.y())};
            }
        }
        for (int y = y0; y <= y1; ++y) {
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            addChord(a, r, y, lo, hi);
            addChord(b, r, y, lo, hi);
            for (size_t k = 0; k < edgeCount; ++k) {
                const Edge& e = edges[k];
                if (y < e.top || y > e.bottom)
                    continue;
                const double x = e.x + (y - e.top) * e.slope;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            if (lo > hi)
                continue;
            // Clamped before the conversion: far points of a deep zoom stay
            // within int.
            const int x0 = ceilToInt(std::max<double>(bounds.left(), lo));
            const int x1 = floorToInt(std::min<double>(bounds.right(), hi));
            if (x0 <= x1)
                row(y, x0, x1);
        }
    }
}

}  // namespace

bool roundStrokable(std::span<const QPointF> points, double width)
{
    return points.size() >= 2 && width > 0 &&
           std::any_of(points.begin(), points.end(), [&](const QPointF& p) { return p != points[0]; });
}

bool strokeRoundDirect(QImage& image, std::span<const QPointF> points, double width, SolidSpanOp op,
                       const QRect& within)
{
    if (!op.set || !roundStrokable(points, width))
        return false;
    // constBits: the painter on this image writes into the same pixels.
    uchar* const bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    roundStrokeRows(points, width, image.rect().intersected(within), [&](int y, int x0, int x1) {
        applySpan(reinterpret_cast<quint32*>(bits + stride * y), x0, x1 + 1, op);
    });
    return true;
}

bool roundStrokeRects(std::span<const QPointF> points, double width, const QRect& bounds, QList<QRect>& rects)
{
    if (!roundStrokable(points, width))
        return false;
    roundStrokeRows(points, width, bounds,
                    [&](int y, int x0, int x1) { rects.append(QRect(QPoint(x0, y), QPoint(x1, y))); });
    return true;
}

void dotRows(QPoint centre, int diameter, QVarLengthArray<QRect, 64>& rows)
{
    const double r = diameter / 2.0;
    const double cx = centre.x() - diameter / 2 + r - 0.5, cy = centre.y() - diameter / 2 + r - 0.5;
    for (int y = int(std::ceil(cy - r)); y <= int(std::floor(cy + r)); ++y) {
        const double dy = y - cy;
        const double h2 = r * r - dy * dy;
        if (h2 <= 0)
            continue;
        const double h = std::sqrt(h2);
        int x0 = int(std::ceil(cx - h)), x1 = int(std::floor(cx + h));
        // Strictly inside: a centre on the circle stays out.
        if (x0 - cx == -h)
            ++x0;
        if (x1 - cx == h)
            --x1;
        if (x0 <= x1)
            rows.append(QRect(QPoint(x0, y), QPoint(x1, y)));
    }
}

}  // namespace gdi
