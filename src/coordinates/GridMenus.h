// The user-facing edge of the coordinate grid in the main program: the grid
// menus in step with the map's calibration, showing and hiding the grid
// (kept in the header row), starting the calibration tool on the open map,
// and the calibration-file chooser's buttons.
#pragma once

#include <QString>

namespace forms {
class frmDialog;
}

namespace coordinates {

// The name of the grid's coordinate system for displays (" UTM " …).
inline QString strCoordSystem;

// Where the calibration tool is looked for; empty means beside the running
// program. Tests point it at a folder of their own.
inline QString strTikLonFolder;

}  // namespace coordinates

// Enables the grid menu and, with a grid (true), its items, captions
// "bearbeiten" and shows the grid (Switch_Grid writes -1 into the header
// row); without one, captions "erstellen" and sets Map.Grid to 0.
void Set_GridMenus(bool bGrid);

// Toggles the grid's visibility: header row Typ -1 (shown) or -2 (hidden),
// the caption of mnuGridonoff, a full redraw; the current row stays.
void Switch_Grid();

// " Geografisch " (and no zone text), " UTM " or " Gauss-Krüger " by
// Map.Grid; any other kind keeps the last name.
QString Get_GridTyp_Text();

// Starts the calibration tool "tiklon" beside the running program on the
// open map: closes the map window first, starts the tool detached with the
// map path as its only argument, and once the tool has ended offers to
// reload the map and its grid (at once when the tool could not start).
// A missing tool is reported and nothing else happens; without an open map
// nothing happens at all.
void Start_TikLon();
// The question after the tool's end: "Soll die Karte erneut geladen werden ?";
// Yes reopens the map at `mapPath` with what the tool wrote.
void Ask_ReloadAfterTikLon(const QString& mapPath);

// Gives the chooser the main program's texts and buttons.
void Setup_frmDialog(forms::frmDialog& dialog);
