// The five commands of the menu "&Planquadrate": create and edit a grid in
// the grid-square wizard, show or hide it, make it active for the mouse,
// delete it.
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

void mnuRasterErstellen_Click();
void mnuRasterBearbeiten_Click();
void mnuRasterEinblenden_Click();
void mnuRasterAktiv_Click();
// Removes every grid row (any mark, hidden or shown) with a progress bar;
// asks nothing and takes no undo snapshot. Also the notice window's cancel
// of a running take-over.
void mnuRasterDelete_Click();
// The bar's width and its frame's when the last deletion ended.
struct BarWidths {
    int bar = 0;
    int frame = 0;
};
inline BarWidths lastDeleteBar;

void connectRasterCommands(forms::frmMDI& main);

}  // namespace mainwindow
