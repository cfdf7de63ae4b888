// The page-cut lines: where the print pages of the map meet, drawn over the
// map image under the entries, with the page numbers along the top edge and
// the page-row letters along the left edge.
#pragma once

#include <vector>

namespace gdi {
class Surface;
}

namespace mapview {

// The visible part of the map and where the window shows it.
struct PageCutView {
    int sx = 0, sy = 0;  // map pixel at the window's top-left corner
    int viewRight = 0, viewBottom = 0;  // map pixels
    float zoom = 1;  // map pixels per window pixel
    int scrollBarX = 0;  // strip left free along the bottom (horizontal bar)
    int scrollBarY = 0;  // strip left free along the right edge (vertical bar)
};

// Draws a line across the window at every page border (map pixels) that lies
// strictly inside the visible part, in the surface's colour and width. Each
// vertical line gets the numbers of the pages left and right of it (i and
// i + 1), each horizontal one the letters of the page rows above and below
// it (A for the first row). Overflow of a window position is error 6.
void Draw_PageCuts(gdi::Surface& surface, const PageCutView& view, const std::vector<int>& bordersX,
                   const std::vector<int>& bordersY);

}  // namespace mapview
