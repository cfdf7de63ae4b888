// The print preview's drawing: brings the values shown in the preview window
// up to date and draws every printed page of the map, cut from the work
// bitmap Temp.bmp that the bitmap export composed, side by side on the
// window with its margins, grid labels, frame and page number.
#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace printing {

// Mode 1 opens the window (stored settings, layout, texts) and draws; 2 only
// refreshes the values and marks the settings changed; 9 draws again. Any
// other mode does nothing. May be entered again while it runs: events are
// processed once per page, where the window can also be closed.
void Druck_Vorschau(int mode);

// Width and height, in window millimetres, of the map picture on the page
// being drawn (the grid labels read them).
inline float dSeiteKartenBreite = 0;
inline float dSeiteKartenHoehe = 0;
// Window millimetres per paper millimetre down (across: SX_Fak).
inline float SY_Fak = 1;

// The work area the preview window fills, frame included, in screen pixels;
// tests fix it, otherwise the available geometry of the window's screen.
inline std::optional<QRect> previewWorkArea;

// The work bitmap's path in the program folder.
QString tempBitmapPath();

}  // namespace printing
