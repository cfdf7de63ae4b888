// Window pixels of the map window's drawing area and map pixels (the pixels
// of the map image, in which entries are stored). One rule serves every
// zoom: map = window × Map.Bzf + Map.SX (likewise y), where Map.SX is the map
// pixel at the window's top-left corner as the view rebuild derives it from
// the clip origin of the shown level picture. The full redraw places entries
// by the inverse, so a point converted here lands where the redraw draws it.
#pragma once

#include "common/ViewMapping.h"

namespace mapview {

// The map pixel of the last window point that Get_MapKoord converted.
inline int nMapX = 0;
inline int nMapY = 0;

// Converts the window point (x, y) of the map window into map pixels for
// the current zoom and scroll position and stores the result in nMapX,
// nMapY and Map.ShapeX, Map.ShapeY. Returns false, changing nothing, when the
// map window shows no picture or the point lies outside the range of the
// stored fields; callers then store nothing.
bool Get_MapKoord(int x, int y);

}  // namespace mapview
