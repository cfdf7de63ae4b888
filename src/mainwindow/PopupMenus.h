// The pop-up menus of the main window's "&Objekt" menu for the entry being
// edited.
#pragma once

namespace mainwindow {

// Pops up the entry menu for the text, symbol or picture being edited. Waits
// for the pop-up menus' own part of the command state; until then it shows
// nothing.
void Show_TextPopup();

}  // namespace mainwindow
