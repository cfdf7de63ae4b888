// The GDI calls the renderers make on a surface's device context: device
// pixels, the surface's raster mode, its own pen (or a selected geometric
// one) and its fill as the brush.
#include "platform/gdi/Surface.h"

#include "platform/gdi/PixelSpans.h"

#include <QBrush>
#include <QVarLengthArray>

namespace gdi {

namespace {

// Vertices keep their integer coordinates, with no shift to pixel centres.
QPolygonF toPolygonF(std::span<const QPoint> pts)
{
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(pts.size()));
    for (const QPoint& p : pts)
        poly.append(QPointF(p));
    return poly;
}

// The forward-diagonal hatch (lines running down to the right), one line
// every eight pixels, aligned to the device's origin.
QImage hatchTile(QRgb ink, QRgb paper)
{
    QImage tile(8, 8, QImage::Format_RGB32);
    // A device pixel is inked where x and y leave the same remainder by 8, once the brush origin
    // is at 0,0: pixel (11, 3) is, as 11 % 8 is 3.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, x == y ? ink : paper);
    return tile;
}

}  // namespace

bool Surface::PtVisible(int x, int y) const
{
    // Right and bottom are exclusive: on a surface 100 wide, x = 99 is inside and x = 100 is not.
    // Only the surface's size counts here, not a clip.
    return x >= 0 && y >= 0 && x < size_.width() && y < size_.height();
}

bool Surface::SetPixel(int x, int y, VbColor color)
{
    if (!PtVisible(x, y))
        return false;
    QPainter& p = painter();
    // Earlier drawing may have left another mode in the painter; a set pixel replaces what is
    // there whatever the pen's raster mode.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(x, y, 1, 1), toQColor(color));
    touched();
    return true;
}

// The pen comes back as it was, so handing the result to a second call restores it; an empty value
// means that no pen is selected.
std::optional<GeometricPen> Surface::SelectPen(std::optional<GeometricPen> pen)
{
    std::optional<GeometricPen> previous = pen_;
    pen_ = pen;
    return previous;
}

bool Surface::Polyline(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return false;
    // While a path is recorded nothing is painted: the points become a new figure, open until
    // CloseFigure.
    if (recordingPath_) {
        path_.moveTo(points[0]);
        for (size_t i = 1; i < points.size(); ++i)
            path_.lineTo(points[i]);
        return true;
    }
    // When the raster mode leaves nothing to draw, the call still succeeds.
    if (applyPenMode()) {
        strokePolyline(currentPen(), points);
        touched();
    }
    return true;
}

bool Surface::Polygon(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return false;
    if (recordingPath_) {
        path_.addPolygon(toPolygonF(points));
        path_.closeSubpath();
        return true;
    }
    if (!applyPenMode())
        return true;
    // Alternate fill, the device context's default; a small polygon on the
    // image goes straight into its pixels (the turned boxes of a redraw).
    bool filled = fillStyle_ != FillStyle::Solid;
    // A style other than solid counts as filled already, so both ways of filling are skipped and
    // only the outline is drawn.
    if (!filled && !device_)
        if (QImage* image = directTarget(painter_, painting_))
            if (const std::optional<SolidSpanOp> op = solidSpanOp(painter_.compositionMode(), toQRgb(fillColor_)))
                filled = fillPolygonDirect(*image, points, *op);
    if (!filled) {
        QPainterPath area;
        area.addPolygon(toPolygonF(points));
        area.setFillRule(Qt::OddEvenFill);
        fillArea(area, currentBrush());
    }
    // The caller's points are read-only, so the closing point goes onto a copy; up to seven points
    // and the closing one fit without an allocation. The outline comes after the fill and so lies
    // over its edge.
    QVarLengthArray<QPoint, 8> loop(points.begin(), points.end());
    if (loop.front() != loop.back())
        loop.push_back(loop.front());
    strokePolyline(currentPen(), std::span<const QPoint>(loop.constData(), static_cast<size_t>(loop.size())));
    touched();
    return true;
}

bool Surface::PolyBezier(std::span<const QPoint> points)
{
    // A start point and three points per cubic segment.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return false;
    QPainterPath curve(points[0]);
    // Each segment starts where the last one ended: seven points give two segments, at i = 1 and i
    // = 4.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        curve.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (recordingPath_) {
        path_.addPath(curve);
        return true;
    }
    if (applyPenMode()) {
        strokeCurve(curve, currentPen(), true);
        touched();
    }
    return true;
}

bool Surface::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (recordingPath_) {
        path_.addRect(QRectF(left, top, right - left - 1, bottom - top - 1));
        return true;
    }
    if (!applyPenMode())
        return true;
    // The outline runs through left..right-1 and top..bottom-1; the brush
    // fills what lies inside it.
    const QPen pen = currentPen();
    const QBrush brush = currentBrush();
    QPainter& p = painter();
    // With a pen the fill stays a pixel inside the outline, since a raster mode that combines with
    // the picture would show pixels drawn twice. Rectangle(10, 10, 20, 20) fills 11..18 within an
    // outline on 10 and 19; without a pen it fills 10..19.
    const int inset = pen.style() == Qt::NoPen ? 0 : 1;
    const QRect inner(QPoint(left + inset, top + inset), QPoint(right - 1 - inset, bottom - 1 - inset));
    // A rectangle two pixels wide or high is all outline: its inner one is not valid and nothing
    // is filled.
    if (brush.style() != Qt::NoBrush && inner.isValid())
        p.fillRect(inner, brush);
    if (pen.isCosmetic()) {
        const QPoint loop[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1},
                               {left, bottom - 1}, {left, top}};
        strokePolyline(pen, loop);
    } else {
        QPainterPath outline;
        outline.addRect(QRectF(left, top, right - left - 1, bottom - top - 1));
        strokeCurve(outline, pen);
    }
    touched();
    return true;
}

bool Surface::Ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const QRectF bounds(left, top, right - left, bottom - top);
    if (recordingPath_) {
        path_.addEllipse(bounds);
        return true;
    }
    if (!applyPenMode())
        return true;
    QPainterPath area;
    area.addEllipse(bounds);
    fillArea(area, currentBrush());
    QPainterPath outline;
    // The outline is a pixel smaller than the filled area, so that for 0..10 it passes through
    // pixel 9 and not 10.
    outline.addEllipse(bounds.adjusted(0, 0, -1, -1));
    strokeCurve(outline, currentPen());
    touched();
    return true;
}

void Surface::BeginPath()
{
    // A path not yet used is dropped here.
    recordingPath_ = true;
    path_ = QPainterPath();
}

void Surface::EndPath()
{
    // The path itself stays for one of the calls that use it up.
    recordingPath_ = false;
}

void Surface::CloseFigure()
{
    if (recordingPath_)
        path_.closeSubpath();
}

bool Surface::StrokePath()
{
    if (recordingPath_ || path_.isEmpty())
        return false;
    if (applyPenMode()) {
        strokeCurve(path_, currentPen(), true);
        touched();
    }
    // The path is used up even when the raster mode drew nothing.
    path_ = QPainterPath();
    return true;
}

bool Surface::FillPath()
{
    if (recordingPath_ || path_.isEmpty())
        return false;
    if (applyPenMode()) {
        QPainterPath fill = path_;
        fill.setFillRule(Qt::OddEvenFill);
        fillArea(fill, currentBrush());
        touched();
    }
    path_ = QPainterPath();
    return true;
}

bool Surface::StrokeAndFillPath()
{
    if (recordingPath_ || path_.isEmpty())
        return false;
    // FillPath empties the path, so a copy is put back for StrokePath, which draws the outline
    // over the fill and empties it again.
    const QPainterPath path = path_;
    FillPath();
    path_ = path;
    return StrokePath();
}

Region Surface::PathToRegion()
{
    if (recordingPath_ || path_.isEmpty())
        return {};
    Region r = Region::path(path_);
    path_ = QPainterPath();
    return r;
}

void Surface::FrameRect(int left, int top, int right, int bottom, const Brush& brush)
{
    // Unlike Rectangle, reversed edges are not swapped: nothing is drawn.
    if (right <= left || bottom <= top)
        return;
    QPainter& p = painter();
    // A pattern copy: the raster mode of the pen does not apply.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QBrush fill(toQColor(brush.color));
    if (brush.hatched) {
        fill = QBrush(hatchTile(toQRgb(brush.color), toQRgb(backColor_)));
        p.setBrushOrigin(0, 0);
    }
    // The four sides share no pixel: a 5 by 4 frame is two rows of 5 and two columns of 2. A
    // single row or column is drawn once.
    const int w = right - left, h = bottom - top;
    p.fillRect(QRect(left, top, w, 1), fill);
    if (h > 1)
        p.fillRect(QRect(left, bottom - 1, w, 1), fill);
    if (h > 2) {
        p.fillRect(QRect(left, top + 1, 1, h - 2), fill);
        if (w > 1)
            p.fillRect(QRect(right - 1, top + 1, 1, h - 2), fill);
    }
    touched();
}

int Surface::SetBkMode(int mode)
{
    // Zero is neither mode, so a caller can tell a refused mode, which changes nothing, from the
    // previous one.
    const int previous = fontTransparent_ ? BK_TRANSPARENT : BK_OPAQUE;
    if (mode == BK_TRANSPARENT || mode == BK_OPAQUE)
        fontTransparent_ = mode == BK_TRANSPARENT;
    else
        return 0;
    return previous;
}

bool Surface::TextOut(int x, int y, const QString& text)
{
    if (!text.isEmpty())
        drawText(x, y, text);
    return true;
}

}  // namespace gdi
