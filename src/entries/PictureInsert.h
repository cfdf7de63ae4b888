// Inserting a picture entry at a window point of the map.
// Least form until the picture entries land: nothing is inserted yet.
#pragma once

#include <QString>

namespace entries {

// Inserts a picture entry at (x, y), window pixels: the file sFile or, when
// it is empty, one chosen in the file dialog (or the clipboard picture).
void Insert_Bild(int& x, int& y, QString& sFile);

}  // namespace entries
