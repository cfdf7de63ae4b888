// Inserting a picture entry (Typ 5) at a window point of the map: its row
// holds the picture file's path in Eintrag.
#pragma once

#include <QString>

namespace entries {

// Inserts a picture entry with its top-left corner at the window point
// (x, y) of the map window. With sFile empty the picture comes from the
// clipboard (the clipboard window opens with it and no row is added; the
// window calls again with the file it saved) or else from the file dialog,
// whose choice sFile receives; cancelling it ends silently. The new row is
// the last one, the active entry and on top of all others. A path longer
// than the entry table's text field, or a point outside the map, is refused
// with a message before any row is added. A picture that cannot be loaded
// is reported and still gets its row (the redraw shows its placeholder).
void Insert_Bild(int& x, int& y, QString& sFile);

// The dialog's title and filter.
inline constexpr int kInsertPictureTitle = 184;  // "Bildsymbol in die Karte laden"
inline const char* const kPictureFilter = "Bilder(*.bmp;*.wmf;*.ico)|*.bmp;*.wmf;*.ico";

}  // namespace entries
