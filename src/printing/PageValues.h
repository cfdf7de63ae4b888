// The page values of a print run and of the print preview that other parts
// read while a page is made (the printed grid first of all). Least form:
// the print runs and the preview set them when they land; until then they
// keep these starting values.
#pragma once

#include <cstdint>

namespace printing {

// Page margins, millimetres.
inline std::int16_t nRandLinks = 0;
inline std::int16_t nRandRechts = 0;
inline std::int16_t nRandOben = 0;
inline std::int16_t nRandUnten = 0;
// Origin of the page being printed, and millimetres per printer pixel.
inline double dSeiteX = 0;
inline double dSeiteY = 0;
inline double dMmPerPixX = 0;
inline double dMmPerPixY = 0;
// Printer units per map pixel, for drawing stored figure textures.
inline double dPrintMmPerPixX = 1;
inline double dPrintMmPerPixY = 1;
// Added to the texture spacing while printing or exporting (in map pixels
// before the factor 4); 0 on the map window.
inline int nTexturePass = 0;
// Right and bottom edge of the map area on the page, printer pixels.
inline double dPrinterWidth = 0;
inline double dPrinterHeight = 0;
// The printer gets the grid lines too, not only their labels.
inline bool bGridOnPrint = true;
// Preview: zoom of the print, width and height of a page's map area in
// preview units, the page's origin in map pixels and a page's width in
// map pixels; SX_Fak is the preview window's scale.
inline double dPrintZoom = 1;
inline double dPageStartX = 0;
inline double dPageStartY = 0;
inline double dPrtMinX = 0;
inline double dPrtMinY = 0;
inline double dPrtStepX = 0;
inline float SX_Fak = 1;

}  // namespace printing
