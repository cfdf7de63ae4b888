// The settings of a bitmap export that the size dialog, the print preview and
// printing set and the renderers of the export picture read while it is
// made. The print zoom of preview and printed pages is printing::dPrintZoom.
#pragma once

#include <QString>

#include <cstdint>

namespace exchange {

// How the picture is sized: 0 cancelled (size dialog), 1 the map image's own
// size, 2 a size typed in the size dialog, 3 a printed page, 4 the print
// preview page.
inline std::int16_t nBildModus = 0;
// Map pixels per picture pixel (frmBMP.XStrtch, YStrtch), and the map pixel
// the figure and grid renderers take as the picture's origin.
inline float XStrtch = 1;
inline float YStrtch = 1;
inline float StartX = 0;
inline float StartY = 0;

// Width and height of the drawn map part: picture pixels in modes 1, 2 and
// 4, the page's share of the map in map pixels in mode 3. 32-bit: a map may
// be wider than 32767 pixels.
inline std::int32_t nBildBreite = 0;
inline std::int32_t nBildHoehe = 0;
// The file written last.
inline QString strBildDatei;
// The map pixel at the picture's origin: a printed page's corner, else 0.
// Fractional: the two pictures of a printed page are parts of one page
// mapping, the second starting where the first ends to a fraction of a
// map pixel.
inline double nPrtOffsetX = 0;
inline double nPrtOffsetY = 0;

}  // namespace exchange
