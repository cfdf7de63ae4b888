// The settings of a bitmap export that other parts read while the picture
// is made. Least form: the bitmap export sets them when it lands.
#pragma once

#include <cstdint>

namespace exchange {

// 1 the map at its own size, 4 a print-preview page; other values the
// export's other kinds.
inline std::int16_t nBildModus = 0;
// Map pixels per picture pixel (frmBMP.XStrtch), and the picture's start.
inline float XStrtch = 1;
inline float YStrtch = 1;
inline float StartX = 0;
inline float StartY = 0;

}  // namespace exchange

namespace exchange {

// Width in pixels of the bitmap the export composed last (Temp.bmp).
inline std::int16_t nBildBreite = 0;
inline std::int16_t nBildHoehe = 0;

}  // namespace exchange
