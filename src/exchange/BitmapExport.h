// The bitmap export. Least form of its mode 2 (the print preview's work
// bitmap Temp.bmp); the other modes, the export picture window and the
// paint-program hand-over wait for the bitmap export work. The least form
// takes the map with its entries from a full redraw of the map window, so it
// needs the whole map in view: the redraw's kind steps draw only on the map
// window's own surface, at its zoom and scroll position.
#pragma once

#include <QString>

namespace exchange {

// Mode 2: the map size anew, nBildBreite the screen's width (tests may fix
// it), nBildHoehe in proportion, the map with all its visible entries at
// that size saved as Temp.bmp in the program folder. Returns true on
// failure, after its own message. Any other mode fails without a message.
bool Export_Bitmap(int mode);

// The screen width in pixels the export composes at; 0 takes the screen's.
inline int nExportScreenWidth = 0;

}  // namespace exchange
