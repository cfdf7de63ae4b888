// Figures (rectangles, squares, ellipses, circles with a dot texture): what
// the map window's drops need of them so far.
#pragma once

namespace entries {

// Stores the figure the frame label Map.lblShape shows in the current row
// of rsMapData: unless the label's tag is "Neu", Xmap/Ymap become the
// label's corner and Xline/Yline its width and height, in map pixels; the
// table is marked "Dirty", the frame Map.Shape goes to the label and the
// handles are laid out again. Failures pass to the caller.
// Least form until the figures land: the figure window (kind and size in
// millimetres), the point table and the texture come with them.
void Set_Figur();

}  // namespace entries
