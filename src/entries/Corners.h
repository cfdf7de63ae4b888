// Sharp and smoothed corners of lines and areas (Typ 4 and 40).
#pragma once

namespace entries {

// Switches the active line or area between angular corners (Typ 4) and
// smoothed ones (Typ 40), marks the table "Dirty" (no undo copy), sets the
// captions of the line and area menus' corner items to the opposite switch
// ("Kanten eckig" after smoothing, "Kanten abrunden" after sharpening) and
// redraws. Any other Typ (a marked line, 104) only redraws. A failure shows
// "Fehler:    ", its number, a line break and its text, and nothing more is
// written.
void Toggle_Kanten();

}  // namespace entries
