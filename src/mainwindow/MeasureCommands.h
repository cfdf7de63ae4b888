// The measuring commands of "&Berechnen": the distance window in its three
// modes, the neighbour window and the map overview.
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

// mode 0 "Einfach", 1 "Polygonzug", 2 "Distanzbündel": the scale is
// refreshed, the option chosen and the window shown; points already picked
// stay.
void mnuDistanz_Click(int mode);

void connectMeasureCommands(forms::frmMDI& main);

}  // namespace mainwindow
