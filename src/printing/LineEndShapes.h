// One line-end decoration (rectangle, ellipse or arrow head) at one end of a
// printed or exported line. The caller fills the line-end state below in the
// target's device pixels, selects pen and brush, and calls Draw_Linienende
// once per shape; where the shapes go (start, end, every segment) is the
// caller's.
#pragma once

#include <QPoint>

#include <array>
#include <cstdint>

namespace gdi {
class Surface;
}

namespace printing {

// --- the line-end state, shared by the printing of lines and the bitmap export
// Shape: 82 ("R") rectangle, 67 ("C") ellipse, any other an arrow (80, "P").
inline std::int16_t nLineEndCode = 0;
// The end point where the shape sits (an arrow's tip) and its neighbouring
// vertex (an arrow's direction).
inline std::int32_t nPrtX1 = 0;
inline std::int32_t nPrtY1 = 0;
inline std::int32_t nPrtX2 = 0;
inline std::int32_t nPrtY2 = 0;
// Half the line-end length (A) and half its width (B), device pixels.
inline std::int16_t nPrtArrowA = 0;
inline std::int16_t nPrtArrowB = 0;
// A line end is drawn; shapes filled; at the start; at the end; on every
// segment instead of the whole line.
inline bool bPrtFlag1 = false;
inline bool bPrtFlag2 = false;
inline bool bPrtFlag3 = false;
inline bool bPrtFlag4 = false;
inline bool bPrtFlag5 = false;
// Line-end length and width in millimetres (at least 1).
inline float dLinEndeLaenge = 1;
inline float dLinEndeBreite = 1;

// The shape one call draws: an axis-aligned box (rectangle or the ellipse's
// bounding box, GDI corners left, top, right, bottom) or a triangle whose
// first corner is the tip.
struct LineEndShape {
    enum Kind { Rectangle, Ellipse, Arrow };
    Kind kind = Arrow;
    int left = 0, top = 0, right = 0, bottom = 0;  // the box
    std::array<QPoint, 3> corners{};
};

// The shape for code, end point (x1, y1), neighbour (x2, y2), half length a
// and half width b. Arrows need a > 0 (error 11 otherwise); a difference, a
// base point or a corner outside 16 bits is error 6.
LineEndShape lineEndShape(int code, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int a, int b);

// Draws the shape of the line-end state on the device with its current pen
// and brush (Rectangle, Ellipse or Polygon). Failures go to the caller.
void Draw_Linienende(gdi::Surface& hDC);

}  // namespace printing
