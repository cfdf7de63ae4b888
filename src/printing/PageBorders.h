// The print page borders that print preview computes for the map: the
// full redraw draws them as page-cut lines.
#pragma once

#include <vector>

namespace printing {

// Page borders along x and along y in map pixels; border i of the
// original's arrays (from 1) is element i - 1. Empty until print preview has
// computed the pages.
extern std::vector<int> arrPageX;
extern std::vector<int> arrPageY;

}  // namespace printing
