// Entry commands that other parts of the program call before their own part
// is built. Each is the least its callers need, and says what it waits for.
#pragma once

namespace entries {

// Shows the active entry's width in the width window (0), or writes it (1,
// 2); -1 does nothing further. So far it only makes the active entry the
// current row: the width window's own part comes with the frame and line
// widths.
void Set_Breite(int nMode);

// Assigns entries to the active area or line while the assignment info
// window is open. Comes with the assignment of entries; until then it
// returns at once and leaves the recordset where it is.
void Zuordnen_Eintraege();

// Moves, copies or reorders the active entry. So far mode 0, the undo
// snapshot before an entry is moved: the working copy of the table is taken,
// the undo item reads "Rückgängig: Verschieben", and the current row stays.
// The other modes (layer order, copy, duplicate, paste) come with the entry
// commands and do nothing yet.
void Move_Eintrag(int& nMode);

}  // namespace entries
