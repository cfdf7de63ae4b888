// The grid-square items of the main window's "&Grid" menu.
#pragma once

namespace gridsquares {

// Sets the grid-square menu items from Map.Planqadr (0: the map has no grid
// squares, negative: they are hidden) and the tag of mnuRasterAktiv ("1"
// active, "0" inactive). Without squares only "&erstellen" is enabled.
void Set_RasterMenus();

// Reads the grid-square state from the entry table: Map.Planqadr becomes
// sign(Typ) × Ymap of the first grid row (|Typ| 16, 116, 216, 17 or 117;
// 0 becomes 1), or 0 without one; the tag of mnuRasterAktiv "1" or "0";
// then Set_RasterMenus. Leaves rsMapData on the grid row found, or at its
// end. Failing steps are skipped without a message.
void Check_Raster();

}  // namespace gridsquares
