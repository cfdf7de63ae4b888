// The foot point of a text's or picture's reference line.
// Least forms until the texts-and-symbols issue lands: Set_Fusspunkt places
// the reference-point image only; the others do nothing yet.
#pragma once

namespace entries {

// Puts the reference-point image with its top-left corner at (x - 8, y - 8)
// (window pixels) and keeps the current row's foot at the map point there.
void Set_Fusspunkt(int x, int y);
// Starts placing a reference point for the active entry.
void Start_Bezugspunkt();
// Removes the foot point of the active entry; true when one was removed.
bool Delete_Fusspunkt();

}  // namespace entries
