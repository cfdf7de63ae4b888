// The line division of the graticule: the lines of latitude and longitude
// at the calibration's spacing, between and beyond the three calibrated
// lines of each family, into the drawn-line arrays.
//
// Least forms until the coordinate grid on the map lands: they store no
// lines and draw nothing, so the drawn-line arrays stay as
// Dim_Geo_Linien left them.
#pragma once

namespace coordinates {

// The lines of latitude; `slope` is the pixels per degree of a linear
// family, 0 for a circular one or no division.
void Teil_Breiten(float slope);
// The lines of longitude, likewise.
void Teil_Laengen(float slope);

}  // namespace coordinates
