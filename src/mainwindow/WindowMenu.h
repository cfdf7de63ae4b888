// The menu "&Fenster" (fit, side by side, one above the other, overlapping)
// and the top-level item "&Optionen".
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

// The main window's arrange operation: 0 overlapping, 1 one above the
// other, 2 side by side. Every shown child that is not minimised gets an
// equal row (1) or column (2) of the client area.
void arrangeChildren(int how);

// Connects the window menu's items and "&Optionen" (the main window's
// constructor calls it).
void connectWindowMenu(forms::frmMDI& mdi);

}  // namespace mainwindow
