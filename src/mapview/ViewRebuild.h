// The map view rebuild: brings the map window into line with the zoom, the
// window size, the scroll position and the display quality, paints the shown
// part of the level picture as the window's background picture and hands
// over to the full redraw of the entries.
#pragma once

#include "common/ViewMapping.h"

namespace mapview {

// Lays out the map window and its scroll bars in up to three passes, then
// shows the picture (fine or coarse) and redraws the entries when the map
// window's tag is "Map". Does nothing while the window is disabled or
// minimised, or while it holds no picture.
void Update_MapView();

// Sets Map.SX and Map.SY from the clip origin of the shown level picture.
void Set_ScrollOffsets();

}  // namespace mapview
