// LineStil: loads the active line's colours and style into the shared
// colour state and the line-style window while that window loads.
#pragma once

namespace entries {

// For a current row whose ID does not contain "Li": shows the ID and
// "Keine Linie ausgewählt." (title "Fehler: Stil einer Linie ändern") and
// returns. Otherwise, for every mode but 2: hides Map.Text2, reads VG, RA
// (the whole code), HG and Yline into nFarbeVG, nFarbeRA, nFarbeHG and
// nLinienStil, selects the line-style window's covering by the sign and its
// style |code| − 1 (above 4 the last, code 0 the second), leaving
// nLinienStil at that index, and brings the window to the front. Selecting
// an option that was not selected runs the window's click handler, as a
// click would. A failing step is reported (title "Linie zeichnen") and the
// next one runs; a cancelled common dialog ends it silently.
void LineStil(short& nMode);

}  // namespace entries
