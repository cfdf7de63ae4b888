// The program's icon, which both programs' windows carry (the window
// manager's title bars and task bar, the MDI children's title bars, the
// about box): the butterfly of the start window.
#pragma once

#include <QImage>

namespace programicon {

// The two 77 x 77 frames, 16 colours on the window's grey: wings spread
// (frame 1) and folded (frame 2).
QImage butterfly(int frame);

// Makes the spread butterfly every window's icon that sets none of its own.
void install();

}  // namespace programicon
