/*
 * Turns the shared line-end state into pixel geometry and draws it with one GDI call.
 * Draw_Linienende passes the state to lineEndShape, which works from its arguments alone, and
 * draws only once that has returned, so an overflow or zero length raises before anything reaches
 * the device.
 */
#include "printing/LineEndShapes.h"

#include "platform/gdi/Surface.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

#include <cmath>

namespace printing {

namespace {

// These values repeat the initialisers in the header; a changed default has to be changed in both
// places.
const bool registered = vb::registerSharedState([] {
    nLineEndCode = 0;
    nPrtX1 = nPrtY1 = nPrtX2 = nPrtY2 = 0;
    nPrtArrowA = nPrtArrowB = 0;
    bPrtFlag1 = bPrtFlag2 = bPrtFlag3 = bPrtFlag4 = bPrtFlag5 = false;
    dLinEndeLaenge = dLinEndeBreite = 1;
});

// A value stored into a 16-bit integer: rounded, halves to even; beyond the
// range is an overflow.
int int16(double v)
{
    const double r = std::nearbyint(v);
    // Negated so that NaN, which fails both comparisons, also raises.
    if (!(r >= -32768 && r <= 32767))
        vb::raise(vb::err::Overflow);
    return int(r);
}

int sign(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

LineEndShape lineEndShape(int code, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int a, int b)
{
    LineEndShape shape;
    // The box ignores the neighbour: b always runs across and a down, whatever the line's
    // direction.
    if (code == 82 || code == 67) {
        shape.kind = code == 82 ? LineEndShape::Rectangle : LineEndShape::Ellipse;
        shape.left = x1 - b;
        shape.top = y1 - a;
        shape.right = x1 + b;
        shape.bottom = y1 + a;
        return shape;
    }
    shape.kind = LineEndShape::Arrow;
    const int dx = int16(double(x2) - x1);
    const int dy = int16(double(y2) - y1);
    const double len = 2.0 * a;
    int ox = 0;
    int oy = 0;
    int s = 0;
    if (dx == 0) {
        oy = int16(len);
        s = sign(dy);
    } else if (dy == 0) {
        ox = int16(len);
        s = sign(dx);
    } else {
        const double q = double(dy) * dy / (double(dx) * dx);
        const double t = std::nearbyint(len * len / (1.0 + q));
        if (!(t >= -2147483648.0 && t <= 2147483647.0))
            vb::raise(vb::err::Overflow);
        ox = int16(std::sqrt(t));
        oy = int16(double(dy) / dx * ox);
        // ox is never negative and oy carries the slope's sign, so the sign of dx turns both
        // towards the neighbour.
        s = sign(dx);
    }
    if (a == 0)
        vb::raise(11);  // division by zero: an arrow of no length
    // Single precision, as the ratio is kept.
    const float r = float(b) / float(len);
    const int bx = int16(double(x1) + s * ox);
    const int by = int16(double(y1) + s * oy);
    // Tip (0,0), neighbour (30,40), a = b = 5: ox 6, oy 8, r 0.5, base (6,8), corners (2,11) and
    // (10,5).
    shape.corners[0] = QPoint(x1, y1);
    shape.corners[1] = QPoint(int16(float(bx) - float(oy) * r), int16(float(by) + float(ox) * r));
    shape.corners[2] = QPoint(int16(float(bx) + float(oy) * r), int16(float(by) - float(ox) * r));
    return shape;
}

void Draw_Linienende(gdi::Surface& hDC)
{
    const LineEndShape shape = lineEndShape(nLineEndCode, nPrtX1, nPrtY1, nPrtX2, nPrtY2, nPrtArrowA, nPrtArrowB);
    switch (shape.kind) {
    case LineEndShape::Rectangle:
        hDC.Rectangle(shape.left, shape.top, shape.right, shape.bottom);
        break;
    case LineEndShape::Ellipse:
        hDC.Ellipse(shape.left, shape.top, shape.right, shape.bottom);
        break;
    case LineEndShape::Arrow:
        hDC.Polygon(shape.corners);
        break;
    }
}

}  // namespace printing
