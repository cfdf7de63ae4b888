// The command state of the main window: which menus an open map enables,
// and the toolbar's mode.
#pragma once

#include <QString>

namespace mainwindow {

// Enables (true) or disables the menus that need an open map, and sets or
// clears the check mark of the first recent map. An item that cannot be set
// is skipped.
void Set_MapMenus(bool bOn);

// The area and line items of the object menu: true while an area (a line)
// is being drawn or is active, false with none.
void Set_FlaecheMenus(bool bOn);
void Set_LinieMenus(bool bOn);

// The object menu while a pop-up is built: true hides the marking items and
// enables the commands on the active entry. A failure passes to the caller.
void Set_MarkMenus(bool bOn);

// Shows (true) or hides the create items of the object menu and the
// separators between its groups; "&zuordnen" the other way round.
void Set_ObjektMenus(bool bOn);

// Enables the text-window items of "&Daten" and the window menu; an item
// that cannot be set is skipped.
void Enable_TextMenus();

// Puts a text file first among the recent text files, unless it is listed
// already (its path compared exactly). A failure is reported ("Programmfehler
// 178") and the next step runs.
void Add_RecentFile(const QString& sPath);

// The toolbar's mode name (the control's tag): "Norm" for the normal
// layout; any other text makes the next Set_Toolbar for mode 0 rebuild it.
QString toolbarTag();
void setToolbarTag(const QString& tag);

// Lays out the toolbar, the object menu and the status bar for an edit mode:
// 0 normal, 1 text, 2 area, 3 line, 4 figure or grid square, 5 picture, 6
// symbol. bFlag false asks for the normal layout, for mode 0 the one without
// an open map (modes 2 to 4 keep their menu and status-bar work). Mode 0 with
// bFlag true keeps a normal layout that is already shown. An upright toolbar
// ends without captions.
void Set_Toolbar(bool bFlag, qint16 nMode);

// The toolbar while no map is open: the normal layout without a map, then
// every button but "Karte" hidden, so that no key reaches a map window.
void Set_NoMapToolbar();

// In the normal layout, shows the button for hidden entries (position 17,
// "Ein") exactly while the list of hidden entries (mnuObjVisJa) has any, and
// then enables the menu "&Sichtbar". The full redraw calls it, so the button
// follows entries shown or hidden without a new layout.
void Show_HiddenButton();

}  // namespace mainwindow

namespace mainwindow {

// Switches the marking state: shows (true) or hides the buttons for marked
// entries ("Lupe" the other way round), from position 10 on, and enables or
// disables their menu items. False with a map open also takes every mark
// off the entry table and redraws. Failures are skipped in silence.
void Set_MarkButtons(bool bOn);

}  // namespace mainwindow
