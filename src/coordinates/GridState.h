// The rest of the grid state: what the calibration reader fills beside the
// values of GridValues.h, and what every user of the grid reads (metric and
// geographic construction, degree texts, drawing, conversions). It lives for
// the whole run; only a calibration read changes it, and a key a file lacks
// keeps the value of an earlier read.
#pragma once

#include "coordinates/GridValues.h"

#include <QString>

#include <cstdint>

namespace coordinates {

// Full path of the calibration file in use. Defined in GridState.cpp, so that
// every user of the grid links the reset of the whole state.
extern QString strCalFile;
inline std::int16_t nGridZone = 0;  // zone number; -1 when the zone text holds no digit
inline std::int32_t nGwidth = 0;  // spacing of the metric grid lines, metres
inline float dGridXline = 0;  // pixel spacing of the metric grid lines
inline float dGridYline = 0;
inline double dPixPerMeter = 0;
inline std::int32_t nGridXmap0 = 0;  // reference pixel for the coordinate-to-pixel conversion
inline std::int32_t nGridYmap0 = 0;
inline std::int16_t nGridVG = 0;  // standard colour of the grid lines and labels, 0..15
inline std::int16_t nGeoVG = 0;  // copy of nGridVG for the bitmap export
inline std::int16_t nGridHG = 0;  // standard colour behind the labels, 0..15
inline std::int16_t nGridRA = 0;  // line width of the graticule
inline std::int16_t nGridLnBreite = 0;  // grid line width
inline std::int16_t nGridLnStil = 0;  // draw style of the metric grid lines
inline std::int16_t nGeoLnStil = 0;  // the same for the graticule
inline QString strGridFont;  // label font
inline float dGridFontSize = 0;  // label size, points
inline std::int16_t nLabel = 0;  // label every n-th line
inline bool bGridTransparent = false;  // labels drawn transparent
inline float dDiv = 0;  // division of the graticule, degrees
inline bool bCoordDEC = false;  // reference-point texts decimal (true) or GMS
inline double dRefRechts = 0;  // offsets of a "PKG" graticule, metres
inline double dRefHoch = 0;
inline bool bKolvaniCal = false;  // written by the sibling program

}  // namespace coordinates
