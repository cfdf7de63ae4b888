// The print state of the open map: margins, the printer's unprintable strips,
// the printable area, the page walk, and the values of a print run and of the
// print preview that other parts read while a page is made (the printed grid
// first of all). Page setup (PageSetup.h) computes them; the print factor and
// the font factor are the entry database's (doc::dDruckfaktor, dSchriftFaktor).
#pragma once

#include <cstdint>

namespace printing {

// Page margins in paper millimetres, measured inward from the printable area.
// The stored set-up has whole millimetres; the visible section's sheet
// centres its picture to a fraction of one, and the picture, the entries and
// the grid all start from these same values.
inline double nRandLinks = 0;
inline double nRandRechts = 0;
inline double nRandOben = 0;
inline double nRandUnten = 0;
// Origin of the page being printed (paper millimetres), and the printer
// pixels per paper millimetre that turn it into the printed grid's shift.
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
// Preview: zoom of the print, the page's origin in map pixels and a page's
// width in map pixels; SX_Fak is the preview window's scale. The page's map
// area in preview units is the preview's (dSeiteKartenBreite/Hoehe).
inline double dPrintZoom = 1;
inline double dPrtMinX = 0;
inline double dPrtMinY = 0;
inline double dPrtStepX = 0;
inline double dPrtStepY = 0;
inline float SX_Fak = 1;

// The printer's unprintable strip on each side, paper millimetres.
inline float dHardclipLR = 0;
inline float dHardclipOU = 0;
// Printable area of one page inside the margins, paper millimetres (below 1:
// not computed yet) and printer dots.
inline float dDruckBreite = 0;
inline float dDruckHoehe = 0;
inline int nDruckBreitePx = 0;
inline int nDruckHoehePx = 0;
// Printer dots per paper millimetre, map millimetres per map pixel.
inline float dPrtDotsPerMmX = 0;
inline float dPrtDotsPerMmY = 0;
inline float dPrtFactorX = 0;
inline float dPrtFactorY = 0;
// The printer's line width in dots and in paper millimetres (at least 0.1).
inline int nPrtDrawWidth = 1;
inline float dPrtLineWidthX = 0.1f;
inline float dPrtLineWidthY = 0.1f;
// Page walk: printed size of the current page and row (paper millimetres),
// the map still to the right and below (map millimetres), pages stepped
// across in the current row.
inline float dSeiteDruckBreite = 0;
inline float dSeiteDruckHoehe = 0;
inline float dRestBreite = 0;
inline float dRestHoehe = 0;
inline int nPrintState = 0;

}  // namespace printing

namespace printing {
// --- the print run -------------------------------------------------------
// Print factor of the run in force, the page being printed (1 for the
// first), and the right and bottom limit of the map area on the paper
// (mm). The printed grid's right and bottom edges in printer pixels are
// dPrinterWidth and dPrinterHeight above.
inline float dPrtRunFactor = 1;
inline short nSeitenNr = 0;
inline float dPageEndX = 0;
inline float dPageEndY = 0;
// First and last page of the range the print dialog gave.
inline int nPrintFirstPage = 1;
inline int nPrintLastPage = 1;
}  // namespace printing
