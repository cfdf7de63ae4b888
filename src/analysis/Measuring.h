// Hooks of the measuring tools into the map window.
#pragma once

namespace analysis {

// Called while the north arrow is placed with the current row's position and
// the pointer's; it does nothing, by design of the measuring tools.
void Mass_Platzhalter(int a, int b, int c, int d);

}  // namespace analysis
