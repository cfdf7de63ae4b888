// Marking entries: the marks live in Typ itself (+100 marked, +200 the entry
// marked last, at most one row), so they are stored with the map.
#pragma once

namespace mapview {

// Map.Mark_Obj without its closing redraw: toggles the mark of the entry at
// the current row of rsMapData. A line or area with angular corners, a
// hidden entry and the header row are refused with a message (false);
// every other failure is passed over.
bool Toggle_Mark();

}  // namespace mapview
