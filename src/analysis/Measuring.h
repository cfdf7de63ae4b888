// Hooks of the measuring tools into the map window.
#pragma once

namespace analysis {

// Called while the north arrow is placed with the current row's position and
// the pointer's; it does nothing, by design of the measuring tools.
void Mass_Platzhalter(int a, int b, int c, int d);

}  // namespace analysis

namespace analysis {

// The direction of the vector (dx, dy) in screen orientation (y growing
// downward) as a bearing in degrees clockwise from straight up: 0 up, 90
// right, 180 down, -90 left, above -180 up to 180; (0, 0) gives 0.
// Least form for the figure properties' angle picking: the measuring
// reports that also use it come with the measuring tools.
double Get_Winkel(int dx, int dy);

}  // namespace analysis
