// The grid-square items of the main window's "&Grid" menu.
#pragma once

namespace gridsquares {

// Sets the grid-square menu items from Map.Planqadr (0: the map has no grid
// squares, negative: they are hidden) and the tag of mnuRasterAktiv ("1"
// active, "0" inactive). Without squares only "&erstellen" is enabled.
void Set_RasterMenus();

}  // namespace gridsquares
