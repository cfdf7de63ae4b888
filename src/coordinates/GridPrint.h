// The coordinate grid on outputs other than the map window: a printed page
// (lines clipped to the page's map area, turned side labels, the grid's
// caption), the export picture (lines, then edge labels) and a print
// preview page (edge labels around its map area). Each line is drawn
// through all its course points, so a graticule's curved lines look as on
// the screen.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

namespace gdi {
class Surface;
}

#include <QString>

#include <cstdint>

namespace coordinates {

// The label last written or measured: the export's labels take their
// width from it.
inline QString strCalLine;

// Makes the three label fonts of a height in device pixels (halves to even).
void Make_GridFont(float height);

// Draws the grid on "Printer" (factor: printer pixels per map pixel) or on
// the export picture "frmBMP.pic" (the factor is then the export's
// stretch); any other target draws nothing. The printer gets labels where
// the lines leave the map area and the caption after the first bottom
// label; its lines only while bGridOnPrint holds.
void Print_Gitter(const QString& target, float factor);

// How far the printed grid's edge labels reach out from the page's map
// area on the printer surface, in its pixels: the label font's height and a
// gap. The grid is printed in the calibration's label font, which this sets.
double printedLabelBand(gdi::Surface& s);

// The edge labels of the export picture, W × H pixels, whose map starts at
// its top-left corner: a line's map pixel (x, y) stands at (x × scaleX,
// y × scaleY), where the picture's lines are drawn, so a stretched picture
// has its labels at its lines too. dx and dy are the label bands' widths.
// True after a complete run.
bool Draw_Gitter_Export(int dx, int dy, std::int32_t W, std::int32_t H, float scaleX, float scaleY);

// The preview page's margins in its units, and a label font that fits into
// the narrowest margin (size 3 at the least).
void Set_Gitter_Schrift();

// The edge labels of the preview page of the map area starting at map pixel
// (minX, minY), factor preview units per map pixel.
void Draw_Gitter_Seite(float minX, float minY, float factor);

}  // namespace coordinates
