// Text and symbol entries: the in-place text box and storing its text.
// Least forms until the texts-and-symbols issue lands: Text_Eintrag places
// and shows the empty box; Save_TextEintrag stores nothing yet.
#pragma once

#include <QString>

namespace entries {

// Places the in-place text box at the window point (x, y), empty, shown and
// focused, with the map window's key preview on.
void Text_Eintrag(int x, int y);

// Stores the text of the in-place text box at the window point (x, y): a new
// row for the state word "Neu", the active row for "Change".
void Save_TextEintrag(int x, int y, QString& sText);

}  // namespace entries
