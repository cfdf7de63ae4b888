// Fitting the map, table and text windows into the main window.
#pragma once

// Fits the map window, the entry-table window and the current text window
// into the main window's client area. Does nothing while no map is open.
void Fenster_Einpassen();
