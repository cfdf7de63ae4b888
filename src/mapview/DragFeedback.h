// The live feedback of the map window's control drags (Form_DragOver).
#pragma once

namespace forms {
class Map;
}

namespace mapview {

// Pointer 5 on handle 2: the handles frame a line or area, which a handle
// press moves whole.
bool handlesFrameLineOrArea(const forms::Map& m);

// Notes the outline of the line or area (its vertices as Draw_Poly left
// them) at the press that starts moving it, so that a cancel puts the
// picture and the vertices back as the press left them.
void keepPressOutline();

}  // namespace mapview
