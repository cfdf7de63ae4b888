// The loaded coordinate grid's values and the unit of the map window's
// position read-out. The calibration reader sets the grid's values; the
// options dialog and the grid loader choose the unit.
#pragma once

#include <QString>

#include <cstdint>

namespace coordinates {

// The read-out unit: 0 map pixels, 1 map units, 3 coordinates; any other
// value shows nothing.
extern std::int16_t nPosEinheit;

// The grid's reference point in map pixels and its easting and northing in metres.
extern std::int32_t nGridXmap;
extern std::int32_t nGridYmap;
extern std::int32_t nGridRechts;
extern std::int32_t nGridHoch;
// The tangent of the grid's rotation against the map edges, and metres per map pixel.
extern double dInclin;
extern double dMeterPerPix;
extern QString strGridZone;
extern QString strKartendatum;
extern QString strGridTitle;
// Flags (0 or -1): the grid has a geographic reference; the grid is metric.
extern std::int16_t bGeoGrid;
extern std::int16_t bMetricGrid;

}  // namespace coordinates
