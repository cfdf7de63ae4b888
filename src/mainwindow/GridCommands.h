// The commands of the main window's grid menu "&Grid": making, showing,
// hiding, deleting and choosing the coordinate grid, the coordinate input
// and the GPS window.
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

// Removes the coordinate grid from the open map: the first row of Typ 15
// after the header row goes, a header row with the left margin 5 gets its
// four margins reset (the table becomes "Dirty"), the grid menus are reset
// and the map is redrawn without a grid. Its calibration files stay.
void mnuGridDel_Click();

// Connects the grid menu's items to their commands.
void connectGridCommands(forms::frmMDI& main);

}  // namespace mainwindow
