// Set_Fuellung: the colours, outline and fill or line style of the active
// area, line, figure or grid square, read into the shared colour state and
// the fill window (mode 0) and written from the fill and line-style windows
// (mode 2).
// Least form: waits for the fill and outline procedure of entry editing
// (its message for an entry that cannot be filled, its failure box and the
// figure's frame and texture rebuild).
#pragma once

namespace entries {

// Does nothing unless the fill or the line-style window is open. The kind
// comes from the current row's ID: "Flaeche" an area, "Linie" a line,
// anything else a figure or grid square.
// Mode 0 hides Map.Text2, reads VG, HG and RA into nVG, nHG, nRA (RA, or
// nVG when RA is negative) and the code into nLinienStil, shows the code in
// the fill window when it is loaded (no handler runs) and colours its
// samples. Mode 2 stores VG = nFarbeVG, HG = nFarbeHG, RA = the decoded
// frame colour + 100 × Map.DrawBreite (negative without a frame) and the
// code: for a line the line-style window's style and covering while it is
// open, for an area, figure or grid square the fill window's pattern (1 when
// none is selected) and covering while it is open, into Yline, or as "F"
// and the code with its sign position into Schrift. When the fill window is
// not loaded (the colour window's apply) an area keeps the code mode 0
// read. Then it marks the table "Dirty", keeps the row in Map.Lesezeichen
// and redraws. Other modes do nothing.
void Set_Fuellung(short& nMode);

}  // namespace entries
