// The labels of a grid of squares along the map edges.
#pragma once

namespace gdi {
class Surface;
}

namespace gridsquares {

// Prints the collected column (nMode 1) and row labels (2), or both (3),
// along the map edges on the target at the zoom factor sngFactor. Nothing
// yet: the labels are collected and printed with the grid squares.
void Draw_Raster_Beschriftung(gdi::Surface& target, float sngFactor, int nMode);

}  // namespace gridsquares
