// The measuring commands of "&Berechnen": the distance window in its three
// modes, the neighbour window, the map overview, the colour assignment,
// the population parameters and the notice on ecological parameters.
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

// The assignment window and the population options, each shown once and
// modeless; "&Info" only shows its notice.
void mnuZuordBackgdColor_Click();
void mnuPopParm_Click();
void mnuStatInfo_Click();

}  // namespace mainwindow
