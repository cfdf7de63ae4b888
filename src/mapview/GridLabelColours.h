// The colours of the grid squares' labels, which the full redraw takes from
// the grid's header row (Typ 17) and the label placing, printing and the
// figure-fill command read. Until the redraw draws grid squares it writes
// nothing here.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

namespace mapview {

// The colour last used for grid and scale texts, and their background.
inline gdi::VbColor nGridTextColor = 0;
inline gdi::VbColor nGridTextBack = 0;

}  // namespace mapview
