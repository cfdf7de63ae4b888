// A map pixel in geographic degrees, as the position read-out of a
// geographic grid shows it.
#pragma once

#include <cstdint>

namespace coordinates {

// Converts the map pixel (x, y) to degrees (lat, lon) and writes the
// longitude or easting into panel 2 and the latitude or northing into
// panel 3 of the status bar. Waits for the coordinate grid's conversions:
// until then it writes nothing, leaves lat and lon as they are and returns 0.
std::int16_t Format_GeoPosition(int x, int y, double& lat, double& lon);

}  // namespace coordinates
