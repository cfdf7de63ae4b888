// Entry commands that other parts of the program call before their own part
// is built. Each is the least its callers need, and says what it waits for.
#pragma once

#include <QString>
#include <array>

namespace entries {

// The frame, outline or line width of the active entry and the width window
// (FrameWidth.cpp). Every mode first makes the active entry the current row.
// 0 shows its width in the window (bar, millimetres, caption by kind);
// 1 applies Map.DrawBreite by kind: the width digit of RA for texts being
// edited, pictures and figures, Xline for lines and areas; 2 writes the RA
// digit and redraws the in-place frame without the choice by kind; other
// modes do nothing more. Failures ask OK/Cancel under "Linienbreite".
void Set_Breite(int nMode);

// Assigns entries to the area or line just activated (the current row)
// while the info window is open (AssignEntries.cpp). The info window's tag
// says what: "AdObj"/"AdObjLin" the entry of frmInfo.Bkm, "AdMark"/
// "AdMarkLin" every marked entry, to an area ("Fl" in the target's table
// name) or a line ("Lin"). Another target or word changes nothing and the
// window stays open. A done assignment closes the window and says so; after
// a marked one no entry stays marked. Lines, areas and figures are never
// assigned. The recordset ends on the assigned entry (single) or on
// Map.Lesezeichen.
void Zuordnen_Eintraege();

// An ID assigned to a point table: the own ID (before a ">" at the second
// place or later, which an earlier assignment left), ">" and the table.
QString assignedId(const QString& id, const QString& target);

// Moves, copies or reorders the active entry. Record order is drawing order.
// 0 (and any value not listed) only takes the undo snapshot: the working copy
// of the table, the undo item "Rückgängig: Verschieben", the current row kept.
// -1/1 one layer back/forward, -10/10 to the back/front; 20 to the front
// without snapshot, refresh or redraw (the grid-square take-over). Each move
// carries every field of its rows and runs in one transaction. Copy,
// 3 copies the entry (the copy slot and "#" + its text on the clipboard), 4
// pastes the slot's entry and 2 duplicates the active one: texts, symbols and
// pictures as a new last row at the last click or 30 map pixels off; figures
// through the figure editor from the selection frame moved 30 pixels; lines
// and areas as a new line or area ("Kopie: ") with the vertices shifted to
// the click or 30 window pixels. Other kinds create nothing.
void Move_Eintrag(int& nMode);

namespace detail {
// Called after every row a move writes; tests inject failures through it.
extern void (*moveWriteHook)();
// One order move of the current row (-1, 1, -10, 10, 20) in its transaction,
// without the snapshot, the refresh and the redraw; false when the user
// cancelled after a failure. The benchmarks measure it alone.
bool orderMove(int nMode);
}  // namespace detail

}  // namespace entries
