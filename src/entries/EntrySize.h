// The size (Größe) of the current entry row, as the vertex editor keeps it
// while it works on a line's or area's points.
#pragma once

namespace entries {

// nGroesse above 0 writes it into Größe of the current row of rsMapData,
// marks the table "Dirty", hides the in-place text box and redraws;
// 0 or below reads the row's Größe into nGroesse and does nothing else.
// Failing steps are passed over: with no current row reading leaves
// nGroesse as it was, and writing changes nothing in the table but still
// marks, hides and redraws.
void Set_Groesse(short& nGroesse);

}  // namespace entries
