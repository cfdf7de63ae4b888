// The context menus of the map window, the entry table and the toolbar. Each
// is the main window's "&Objekt" menu shaped for the situation, popped up
// at the pointer through the ui host, and put back afterwards: the chosen command runs
// before the restore steps, and every item a pop-up hid shows again in the
// menu bar (with its shortcut) unless the command hid it itself.
#pragma once

#include <QString>

namespace mainwindow {

// The active figure or grid square.
void Show_EintragPopup();

// An empty spot of the map: what can be inserted there. A failure passes to
// the caller.
void Show_EinfuegenPopup();

// The active line or area, sId its point-table name: the area items for
// "Flaeche", the line items and the line toolbar for "Lin".
void Show_PolyPopup(const QString& sId);

// The marked entries: the alignment commands in bold.
void Show_MarkPopup();

// The text, symbol or picture entry being edited, at the mouse.
void Show_TextPopup();

// The title line of the pop-ups: the active entry's ID up to its first "-"
// and its text (shortened beyond 15 characters), or the text alone when the
// ID holds it. Shown as "&Objekt"'s first item. A failure passes to the caller.
void Set_PopupCaption(QString& sCaption);

}  // namespace mainwindow
