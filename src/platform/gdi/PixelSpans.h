// Solid fills written straight into a 32-bit image, pixel for pixel as Qt's
// aliased raster engine writes them: the redraw fills thousands of small
// turned boxes and one-pixel outline runs, and a painter call with its path,
// outline conversion and span buffer costs many times the pixels it sets.
// (Larger rectangles and sprite blends are bound by memory, not by the call:
// the painter's own are as fast.) Callers fall back to the painter wherever
// these refuse.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QList>
#include <QVarLengthArray>

#include <optional>
#include <span>

namespace gdi {

// A solid colour under a raster mode: either every pixel set to one value
// or one value xor-ed into every pixel (Qt's raster modes on RGB32 keep the
// alpha byte at 0xff).
struct SolidSpanOp {
    bool set = true;
    quint32 value = 0;
};

// The op the painter applies for its composition mode and an opaque colour;
// none for the modes the direct path does not take.
std::optional<SolidSpanOp> solidSpanOp(QPainter::CompositionMode mode, QRgb color);

// The image the painter paints on when direct writes give what the painter
// would (RGB32, its pixels not shared with a copy, no clip, no transform,
// direct writes switched on); null otherwise.
QImage* directTarget(QPainter& painter, QImage* painted);

// Direct writes on (the default) or off: off, every fill goes through the
// painter in one piece, which tests compare the direct writes (and fills
// painted in bands) with.
void setDirectPixelWrites(bool on);
bool directPixelWrites();

// How many horizontal strips a redraw's kept shapes are drawn in at once
// (Surface::setStripDrawing): 0 as many as pay for the picture and the
// number of shapes (the default), 1 none, n that many whatever the picture
// (tests compare the strips with the drawing in one piece).
void setDrawStrips(int strips);

// Fills the rectangle, clipped to the image, as QPainter::fillRect of an
// aliased QRect does.
void fillRectDirect(QImage& image, const QRect& rect, SolidSpanOp op);

// Fills each rectangle on its own as fillRectDirect does (a pixel two of them
// share is met twice), within the image and `within`; one call for the
// thousands of one-pixel runs of a long line.
void fillRectsDirect(QImage& image, std::span<const QRect> rects, SolidSpanOp op, const QRect& within);

// Fills a polygon of whole-pixel corners by the odd-even rule as the surface's
// area fill does (the painter's aliased path fill after a half-pixel lift:
// rows whose centre lies within an edge's span, from each edge's fixed-point
// crossing). False, and nothing drawn, for a polygon of more than 16 corners
// or one reaching within a pixel of the image's edge, where the painter's own
// clipping takes over.
bool fillPolygonDirect(QImage& image, std::span<const QPoint> points, SolidSpanOp op);

// Strokes a polyline whose points name pixel centres with a solid pen of the
// width, round at its ends and joins: a pixel is set when its centre, nudged
// a hair up and left, lies within half the width of a segment. A straight
// stroke of width w along row c thus covers rows c - (w - 1) / 2 to c + w / 2,
// as the painter's does; round ends and bends may differ from the painter's
// curve approximations by a pixel at their rim. Segments overlap at the
// joins, so only modes that set pixels are taken: false, and nothing drawn,
// for the others and for a polyline that is one point. Only pixels within
// `within` are set.
bool strokeRoundDirect(QImage& image, std::span<const QPointF> points, double width, SolidSpanOp op,
                       const QRect& within);

// Whether the polyline has something to stroke: a width and two points
// apart (the painter's rule for a polyline of one point is its own).
bool roundStrokable(std::span<const QPointF> points, double width);

// The same stroke's pixels within bounds as one-row rectangles, segment by
// segment (neighbours overlap at their joins), for a painter to fill where
// direct writes are not taken. False for a polyline that is one point.
bool roundStrokeRects(std::span<const QPointF> points, double width, const QRect& bounds, QList<QRect>& rects);

// The rows of the round dot of the diameter about the pixel, as the
// surface's wide point sets them: the pixels whose centre lies inside the
// circle in the box from centre - diameter / 2 with the diameter's side, so
// an even dot leans up and left of its pixel as the box does. One rectangle
// per row, none overlapping.
void dotRows(QPoint centre, int diameter, QVarLengthArray<QRect, 64>& rows);

}  // namespace gdi
