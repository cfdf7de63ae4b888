// Moving every entry of the map at once, about a fixed point: a shift, a
// scaling of the distances or a rotation with a stretch. The move dialog
// (frmMoveObjects) and the map's drops while it is open call it.
#pragma once

#include <QString>

#include <functional>

namespace entries {

// Moves all entries: nMode 1 shifts by (a, b) window pixels (× Map.Bzf),
// 2 scales each distance from the fixed point to a % (x) and b % (y), 3
// rotates and stretches about the fixed point so that the entry that was
// current lands on the map point (a, b), 4 rotates by the dialog's Dehn and
// Bogen (or its boxes) and becomes 3. The fixed point is the map origin, or
// the dialog's fixed-point entry. The undo snapshot comes first, then a red
// preview on the map, then the question; Yes applies the same pass. Any
// other mode writes nothing. What moves is decided by the kind (|Typ| mod
// 100, marks and hidden state aside): 11 and 15 stay; lines and areas move
// their reference point and vertices; figures and grid squares (16, 20 to
// 25) their reference point only; the grid's header (17) only its second
// point; every other entry its reference point and its foot (Xline > 1).
// A reference point leaving the map asks OK/Cancel in each pass.
// The undo record (the "Rückgängig" item) names the move "Alle verschieben";
// a move answered No leaves the record before it.
void Move_Eintraege(float& a, float& b, short& nMode);
// The command the undo record of such a move names.
QString moveAllUndoCommand();

// The angle θ in (−π, π] with u = ρ sin θ and v = ρ cos θ: measured from
// +y towards +x; 0 for (0, 0), π for u = 0 (either sign) and v < 0.
double Get_Polarwinkel(float& u, float& v);

namespace detail {
// One pass over the table as Move_Eintraege runs it (the preview or the
// applying pass), without the snapshot, the question and the end steps;
// the fixed point is the open dialog's. The benchmarks measure it alone.
void movePass(float a, float b, int nMode, bool preview);
// Test seam: runs after each row of the applying pass, outside its error
// messages (a failure thrown here ends the pass as a failure would).
extern std::function<void()> afterAppliedRow;
}  // namespace detail

}  // namespace entries
