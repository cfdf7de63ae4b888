// The object menu's choices by the active entry's kind.
#pragma once

#include <QString>

namespace mainwindow {

// The report "&Berechnen" gives for a row: areas and figures the area
// statistics, lines the line lengths; marked, hidden and other kinds none.
enum class EntryReport { None, Areas, Lines };
EntryReport reportFor(int typ, const QString& id);

// Whether "&Füllen" and "&Ändern" of "F&igur" are offered for a row of this
// Typ: grid squares and figures, marked ones too.
bool figureItemsEnabled(int typ);

// "&Einfügen" follows the clipboard: enabled while it holds a picture or
// text. Opening the object menu (from the menu bar or as a pop-up) and every
// change of the clipboard apply it.
void Set_PasteItem();

// "&Schrift": the font window for the active entry; a line's or area's
// hidden label is shown, so that the font can be seen.
void mnuSchrift_Click();

}  // namespace mainwindow
