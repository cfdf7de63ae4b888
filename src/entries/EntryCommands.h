// Entry commands that other parts of the program call before their own part
// is built. Each is the least its callers need, and says what it waits for.
#pragma once

#include <QString>
#include <array>

namespace entries {

// Shared map names; element 2 is the copy slot: the bookmark of the entry
// last copied, empty before the first copy. It follows the entry when an
// order move carries it to another row.
extern std::array<QString, 3> arrMapNames;

// Shows the active entry's width in the width window (0), or writes it (1,
// 2); -1 does nothing further. So far it only makes the active entry the
// current row: the width window's own part comes with the frame and line
// widths.
void Set_Breite(int nMode);

// Assigns entries to the active area or line while the assignment info
// window is open. Comes with the assignment of entries; until then it
// returns at once and leaves the recordset where it is.
void Zuordnen_Eintraege();

// Moves, copies or reorders the active entry. Record order is drawing order.
// 0 (and any value not listed) only takes the undo snapshot: the working copy
// of the table, the undo item "Rückgängig: Verschieben", the current row kept.
// -1/1 one layer back/forward, -10/10 to the back/front; 20 to the front
// without snapshot, refresh or redraw (the grid-square take-over). Each move
// carries every field of its rows and runs in one transaction. Copy,
// 3 copies the entry (the copy slot and "#" + its text on the clipboard), 4
// pastes the slot's entry and 2 duplicates the active one: texts, symbols and
// pictures as a new last row at the last click or 30 map pixels off. Figures,
// lines and areas wait for the figure and line editors and are not copied yet.
void Move_Eintrag(int& nMode);

namespace detail {
// Called after every row a move writes; tests inject failures through it.
extern void (*moveWriteHook)();
}  // namespace detail

}  // namespace entries
