// The line division of the graticule: the lines of latitude and longitude
// at the calibration's spacing, between and beyond the three calibrated
// lines of each family, into the drawn-line arrays. A generated line's
// course is interpolated sample by sample between calibrated lines 1 and 3,
// at the fraction its position on a reference line gives (linear from the
// family's gradient, or on the circle through the three calibrated lines).
#pragma once

#include "coordinates/GeoModel.h"

namespace coordinates {

// The lines of latitude (north to south); `slope` is the pixels per degree
// of a linear family, 0 for a circular one or no division. Without a
// division (dDiv 0, or no mode) the three calibrated lines.
void Teil_Breiten(float slope);
// The lines of longitude (west to east), likewise.
void Teil_Laengen(float slope);

// True when 0 <= x <= nMapWidth and 0 <= y <= nMapHeight.
bool Pixel_In_Karte(std::int16_t x, std::int16_t y);
// True when the segment from the division's current position to p crosses
// an edge of the map (top, left, bottom, right).
bool Search_Crossing(const GridPoint& p);
// True when the segments p1-p2 and p3-p4 cross (by the sides of Area2).
bool Lines_Cross(const GridPoint& p1, const GridPoint& p2, const GridPoint& p3, const GridPoint& p4);
// True when c lies left of or on the line a->b (the cross product >= 0).
bool Area2(const GridPoint& a, const GridPoint& b, const GridPoint& c);

}  // namespace coordinates
