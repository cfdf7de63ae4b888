#include "platform/gdi/PixelSpans.h"

#include <algorithm>
#include <array>

namespace gdi {

namespace {

void applySpan(quint32* row, int x0, int x1, SolidSpanOp op)
{
    if (op.set) {
        std::fill(row + x0, row + x1, op.value);
        return;
    }
    for (int x = x0; x < x1; ++x)
        row[x] ^= op.value;
}

bool directWrites = true;

}  // namespace

void setDirectPixelWrites(bool on)
{
    directWrites = on;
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

}  // namespace gdi
