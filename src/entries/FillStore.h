// Set_Fuellung: the colours, outline and fill pattern of the active line or
// area, read into the shared colour state (mode 0) and stored (mode 2).
// Least form for the colour window: the fill window's own part (its
// pattern buttons and transparency) comes with that window.
#pragma once

namespace entries {

// Mode 0 reads VG, HG, RA and the pattern Yline of the current row into
// nVG, nHG, nRA (RA, or nVG when RA is negative) and nLinienStil; the
// chosen colours nFarbeVG and nFarbeHG stay for mode 2. Mode 2 stores VG = nFarbeVG, HG = nFarbeHG, RA =
// Map.DrawBreite × 100 + nFarbeRA (negated without a frame) and Yline =
// nLinienStil, marks the table "Dirty" and draws the entry again. Other
// modes do nothing. Failures pass to the caller.
void Set_Fuellung(short& nMode);

}  // namespace entries
