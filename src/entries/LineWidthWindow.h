// Showing the width of the active line or area in the width window
// (frmDrawBreite), or closing that window.
#pragma once

namespace entries {

// Mode 1 shows the width window; for a line or area (Typ 4, 40) it takes
// Map.DrawBreite from |Xline| and outlines that bar. Any other mode closes
// the window when it is open.
void Show_Linienbreite(int nMode);

}  // namespace entries
