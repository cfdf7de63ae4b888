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

// The toolbar's mode name (the original's tag of Toolbar1): "Norm" for the
// normal mode; "" forces the next Set_Toolbar to rebuild.
QString toolbarTag();
void setToolbarTag(const QString& tag);

// Sets the toolbar and the matching menus for a mode (0 normal). The
// buttons come with the toolbar; so far it keeps the mode's name.
void Set_Toolbar(bool bFlag, qint16 nMode);

}  // namespace mainwindow

namespace mainwindow {

// Shows (true) or hides (false) the toolbar buttons that act on marked
// entries ("Lupe" the other way round) and enables or disables
// "Markierung &aufheben".
void Set_MarkButtons(bool bOn);

}  // namespace mainwindow
