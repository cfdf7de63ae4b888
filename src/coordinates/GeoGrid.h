// The coordinate grid over the map: graticule or metric grid lines with
// their labels, drawn by the full redraw under every entry.
#pragma once

namespace coordinates {

// Draws the loaded coordinate grid on the map window. Nothing yet: the
// grid's lines and labels come with the coordinate-grid drawing.
void Draw_GeoGrid();

// Makes the map window the target of the graticule's drawing. Nothing yet:
// it waits for the coordinate-grid drawing, which draws the lines.
void Set_Geo_Ziel();

}  // namespace coordinates
