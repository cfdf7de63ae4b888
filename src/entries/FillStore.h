// Set_Fuellung: the colours, outline and fill or line style of the active
// area, line, figure or grid square, read into the shared colour state and
// the fill window (mode 0) and written from the fill and line-style windows
// (mode 2).
#pragma once

#include <QString>

namespace entries {

// What Set_Fuellung may style. An area or a line is a row of base Typ 4 or
// 40 (marks taken off) whose ID, without a leading "-", begins with
// "Flaeche" or "Linie"; a figure or grid square is base Typ 16 or 20 to 23.
// An entry assigned to an area ("Text5>Flaeche3") is none of them: its
// Yline is its foot point's y.
enum class FillKind { None, Area, Line, Figure };
FillKind fillKindOf(const QString& id, int typ);

// Does nothing unless the fill or the line-style window is open. An entry
// that cannot be styled gets the message "Polygon gestalten" and nMode -1.
// Mode 0 hides Map.Text2, reads VG, HG and RA into nVG, nHG, nRA (nVG when
// RA is negative) and the style into nLinienStil (a figure whose Schrift
// does not start with "F" stops here), shows it in the fill window when
// that is loaded (no handler runs) and colours its samples. Mode 2 stores
// VG = nFarbeVG, HG = nFarbeHG, RA = ±(100 × Map.DrawBreite + frame colour)
// as decoded, and the style: a line's from the open line-style window, an
// area's, figure's or grid square's from the open fill window (1 when no
// pattern is selected); when the fill window is not loaded (the colour
// window's apply) the style mode 0 read. Then it marks the table "Dirty",
// keeps the row in Map.Lesezeichen, redraws by kind and reads the row's
// colours and style back. A failing step shows "Programmfehler  302" and
// the next one runs. Other modes do nothing. asFill styles as the fill
// window would whether it is open or not (the colour window's apply to an
// area or a line).
void Set_Fuellung(short& nMode, bool asFill = false);

}  // namespace entries
