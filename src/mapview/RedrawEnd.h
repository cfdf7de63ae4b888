// The parts of the full redraw that follow an entry's drawing: the dotted
// frame of a marked entry, and the texts the end of the redraw shows.
#pragma once

#include <QString>

namespace gdi {
class Surface;
}

namespace mapview {

// Frames the entry box (nBoxX, nBoxY, nBoxBreite, nBoxHoehe) of a marked row
// with a dotted, inverting outline outside it, a second one 3 pixels further
// out for mark level 2, and counts it in nMarkedCount. The box grows by the
// frames. The surface's width, style and mode are restored to copy pen, the
// width it had and solid lines. Level 0 does nothing.
void Draw_MarkFrame(gdi::Surface& surface, int markLevel);

// The status text of hidden and inactive entries: "1 Objekt unsichtbar",
// "  2 Objekte inaktiv", both joined; empty when both counts are 0.
QString hiddenInactiveText(int hidden, int inactive);

}  // namespace mapview
