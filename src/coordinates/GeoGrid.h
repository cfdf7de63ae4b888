// The coordinate grid over the map: graticule or metric grid lines with
// their labels, drawn by the full redraw under every entry.
#pragma once

namespace coordinates {

// Draws the loaded coordinate grid on the map window. Nothing yet: the
// grid's lines and labels come with the coordinate-grid drawing.
void Draw_GeoGrid();

}  // namespace coordinates
