// From a row of the table window to its entry on the map.
#pragma once

namespace entries {

// Makes the entry of the current row of rsMapData (the row the table
// window's grid shows as current) the active entry: Map.Lesezeichen takes
// its bookmark; a row with an empty ID stops there. When the entry's window
// position lies outside the shown part of the map (left of or above it, or
// beyond its width or height; the edges count as inside), the map window
// moves to the top left of the main window's window area, comes to the
// front and scrolls the entry about a fifth of the shown size from its
// edges; Typ 15 never scrolls. Then the entry is activated. Failures are
// passed over.
void Goto_Eintrag();

// Whether a window position lies outside the shown part of the map, whose
// size in window pixels is shownWidth × shownHeight.
bool outOfView(int windowX, int windowY, int shownWidth, int shownHeight);

}  // namespace entries
