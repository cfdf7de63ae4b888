// Making the entry at the current row of rsMapData the active entry.
// Least form until the texts-and-symbols issue lands: it shows the in-place
// text box for a text or symbol, with its text, up and left of the entry,
// with the state word "Old" (nothing to store); the box's font and size, the
// tool state, toolbar, menus, handles and tool windows follow with that
// issue.
#pragma once

namespace entries {

void Activate_Rect();

}  // namespace entries
