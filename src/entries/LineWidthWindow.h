// Showing the width of the active line or area in the width window
// (frmDrawBreite), or closing that window.
#pragma once

namespace entries {

// Mode 1 shows the width window, switches every bar's outline off, takes
// Map.DrawBreite from Xline for a line or area (Typ 4, 40; other entries
// keep the width their activation decoded), outlines that bar and shows its
// width: StrichBrPix in twips, StrichBr in millimetres, StrichBrTx and
// txtBreite as "#0.0". A width outside 1 to 8 outlines nothing and the
// window keeps showing the width it held. Failing steps are passed over.
// Any other mode closes the window.
void Show_Linienbreite(int nMode);

}  // namespace entries
