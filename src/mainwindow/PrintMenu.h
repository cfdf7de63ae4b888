// The map menu's print and paint-program commands: the print path window,
// the paint-program chooser and search, and the hidden "&Reduzieren".
#pragma once

namespace mainwindow {

// "Druck&pfad": shows the print path window.
void mnuDruckpfad_Click();
// "&Reduzieren": hidden, and does nothing.
void mnuMapReduz_Click();
// "Druck&vorschau": composes the work bitmap Temp.bmp anew and opens the
// print preview; a failed composition says so and opens none.
void mnuBlattschnitt_Click();
// "&Malprogramm" › "&öffnen": the chooser for the open map, or the search
// for paint programs when it was asked for.
void mnuMalprgOpen_Click();
// "&Malprogramm" › "&suchen": the search for paint programs.
void mnuMalprgSearch_Click();
// "&Drucken" › "Karte": the stored print settings, the print run, then the
// map redrawn (printing leaves it without hit regions). A failure is shown
// with its description, titled "Fehler:    ".
void mnuPrintMap_Click();
// "&Drucken" › "Bildschirmausschnitt": the page values, then the visible
// section on one sheet; a failure as above.
void mnuPrintScreen_Click();

}  // namespace mainwindow
