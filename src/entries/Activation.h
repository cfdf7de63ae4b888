// Making an entry the active entry: the common end of every way of picking
// one (a click on the map, a grid-square label, a table row, the redraw's
// font question, the point entry of lines and areas).
#pragma once

namespace entries {

// Activates the current row of rsMapData: Map.Lesezeichen takes its bookmark,
// the map window's in-place control for its kind is put over it (Text2 for
// texts, symbols, lines and areas; imgBild for pictures; the frame Shape with
// its handles for figures and grid squares; imgRfLine for a foot point), the
// shared attribute variables, toolbar mode and menus follow, and the open
// tool windows show its values. The stored row is not changed. A failing
// step asks whether to delete the entry; Yes deletes that row alone (after
// the deletion's own question), No goes on with the next step.
void Activate_Rect();

// The kind an activation treats a Typ as: hidden (negative) and marked
// (+100, +200) entries as their base kind, |Typ| modulo 100.
int activationKind(int typ);

// Whether an activation puts the in-place box Text2 over an entry of this
// Typ: texts, symbols, the labels of lines and areas, the grid's label row.
// A picture, scale bar, grid square or figure takes no box, so the box never
// stores into its row.
bool takesTextBox(int typ);

}  // namespace entries
