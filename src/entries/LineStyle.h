// LineStil: loads the active line's colours and style into the shared
// colour state and the line-style window.
// Least form: waits for the line style procedures of entry editing (its
// failure box for unexpected errors).
#pragma once

namespace entries {

// For a current row whose ID does not contain "Li": shows the ID and
// message 286 (title 287) and returns. Otherwise, for every mode but 2:
// hides Map.Text2, reads VG, RA (the whole code), HG and Yline into
// nFarbeVG, nFarbeRA, nFarbeHG and nLinienStil, selects the line-style
// window's covering by the sign and its style |code| − 1 (above 4 the last,
// code 0 the second), leaving nLinienStil at that index, and brings the
// window to the front. No handler of the window runs.
void LineStil(short& nMode);

}  // namespace entries
