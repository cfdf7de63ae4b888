// The main window's coordinate-grid menus.
#pragma once

// Sets up the grid menus for a map with (true) or without (false) a
// coordinate grid; without one, the map window's grid kind becomes 0.
void Set_GridMenus(bool bGrid);
