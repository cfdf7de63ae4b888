// The line-width window of the active line or area (frmDrawBreite).
// Least form until that window lands: any mode but 1 closes the window when
// one is open; mode 1 (show the active line's width) waits for it.
#pragma once

namespace entries {

void Show_Linienbreite(int nMode);

}  // namespace entries
