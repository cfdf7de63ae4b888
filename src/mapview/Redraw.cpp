#include "mapview/Redraw.h"

namespace mapview {

void Redraw_Map()
{
    // The entry renderer is not part of the program yet: nothing to draw.
}

}  // namespace mapview
