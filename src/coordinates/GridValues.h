// The loaded coordinate grid's values and the unit of the map window's
// position read-out. The calibration reader sets the grid's values; the
// options dialog and the grid loader choose the unit.
#pragma once

#include <QString>

#include <cstdint>

namespace coordinates {

// The read-out unit: 0 map pixels, 1 map units, 3 coordinates; any other
// value shows nothing.
inline std::int16_t nPosEinheit = 0;

// The grid's reference point in map pixels and its easting and northing in metres.
inline std::int32_t nGridXmap = 0;
inline std::int32_t nGridYmap = 0;
inline std::int32_t nGridRechts = 0;
inline std::int32_t nGridHoch = 0;
// The tangent of the grid's rotation against the map edges, and metres per map pixel.
inline double dInclin = 0;
inline double dMeterPerPix = 0;
inline QString strGridZone;
inline QString strKartendatum;
inline QString strGridTitle;
// Flags (0 or -1): the grid has a geographic reference; the grid is metric.
inline std::int16_t bGeoGrid = 0;
inline std::int16_t bMetricGrid = 0;

}  // namespace coordinates
