// Fitting the map, table and text windows into the main window, showing and
// hiding the entry table, and placing the property tool windows.
#pragma once

#include <QString>

// Fits the map window, the entry-table window and the current text window
// into the main window's client area. Does nothing while no map is open.
void Fenster_Einpassen();

// While held, the fitting does nothing: the window menu's arrangements give
// the children their places, and the resizes they cause (the table window's
// fits again) must not undo them.
void holdWindowFitting(bool hold);

// "On" shows the entry-table window; any other value hides it behind its
// stand-by window.
void Tabelle_EinAus(const QString& strOnOff);

// "Tabelle > Ein-/ Ausblenden" (F4): shows a hidden entry table, hides a
// shown one.
void mnuDBGridOn_Click();

// Keeps the font and symbol windows clear of the map window's drawing
// position and stacks the colour, line-style and line-width windows in a
// column near the main window's right edge. Each window is then kept on the
// screen below the main window's menu bar.
void Set_ToolWindowPos();
// The column's left edge in twips before that rule: the colour window's width
// (its opening width when it is not loaded) plus 1000 twips left of the right
// edge of the main window's client area.
int toolColumnLeft();
