// Grid squares on whole output units: a box's corner is rounded down and its
// left and upper edges are pulled onto the previous box's right edge and a
// remembered lower edge when they lie 1 to 3 units apart, so neighbouring
// squares meet exactly. One record for the whole program, shared by the
// printing (millimetres on paper) and the bitmap export (bitmap pixels).
#pragma once

#include <cstdint>

namespace gdi {
class Surface;
}

namespace printing {

// Edges of the box at (x, y) of whole size w × h: left x1, right x2, top y1,
// bottom y2. w = 0 clears the record first (callers pass all 0 for a grid's
// descriptor row). False when a value leaves the 16-bit range: the edges
// written so far keep their values, the record is not updated further.
bool Pixel_Runden(float x, float y, std::int16_t w, std::int16_t h, std::int16_t& x1, std::int16_t& x2,
                  std::int16_t& y1, std::int16_t& y2);

// Pixel_Runden with every value 0: the record is cleared.
void clearPixelRecord();

// The record: the right edge of the last box and the remembered lower edge.
struct PixelRecord {
    std::int16_t prevX = 0;
    std::int16_t prevY = 0;
};
PixelRecord pixelRecord();

// A grid square's box on s (its own units); one reaching the map's right or
// lower edge (endX, endY) is cut there, as the map window shows nothing
// beyond the map: its part on the map, no line along the edge, no pen end
// past it. A filled box is filled up to the edge.
void drawCellBox(gdi::Surface& s, double left, double top, double right, double bottom, double endX, double endY);

}  // namespace printing
