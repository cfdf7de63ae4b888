// Commands on the marked entries as a whole: lining them up with the
// reference entry (the one marked last, Typ 200 and above). Assigning them
// to an area or a line is Zuordnen_Eintraege (EntryCommands.h).
#pragma once

namespace entries {

// Lines the marked entries (Typ 100 to 199) up with the reference entry:
// 1 left edges, 2 right edges, 3 top edges, 4 bottom edges, 5 spreads all
// marked entries and the reference entry evenly in height, the topmost and
// bottommost keeping their places. Only Xmap or Ymap is written; vertices,
// feet and sizes stay. Widths and heights are measured as the redraw draws
// at zoom 1 (pictures by their file). The undo snapshot ("Rückgängig:
// Justieren") is taken first. Without a reference entry a message says how
// to mark one; another mode only redraws. A failure ("Justierfehler") keeps
// the rows written so far and leaves no row half edited.
void Eintraege_Justieren(int nMode);

}  // namespace entries
