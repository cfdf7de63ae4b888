// The coordinate grid over the map: graticule or metric grid lines with
// their labels, drawn by the full redraw under every entry, and the
// preparation of a drawing target with the grid's font, colours and pen.
#pragma once

#include "common/GraticuleMath.h"

#include <QString>

#include <cstdint>

namespace gdi {
class Surface;
}

namespace coordinates {

// The graticule's label font; nothing sets it yet, so the name starts
// empty (the target then takes "Courier New") and the size falls back to 8.
inline QString strGeoFont;
inline std::int16_t nGeoFontSize = 0;
inline bool bGeoItalic = false;
inline bool bGeoBold = false;

// Draws whatever the drawn-line arrays hold (graticule or metric grid) on
// the map window: the latitude-side lines with labels at the window's left
// edge, then the longitude-side lines with labels at its top edge, each
// line cut to the visible part. The full redraw draws the lines before the
// entries and the labels after them, so that entries cover the lines and
// never the labels.
enum class GridPart { All, Lines, Labels };

// Whether the open map shows a coordinate grid (a graticule, UTM or
// Gauss-Krüger grid switched on), on screen and on paper.
bool coordinateGridShown();
void Draw_GeoGrid(GridPart part = GridPart::All);

// Prepares a target ("Map", "Printer" or "frmBMP.pic") with the grid's font,
// the user palette's colours nGridVG/nGridHG, line width and style. Any
// other name prepares nothing; a failing step is skipped.
void Set_Geo_Ziel(const QString& strZiel);

// Writes a grid label with its top-left corner at (x, y) in the target's
// font and fore colour, on a box of the label background colour unless the
// font is transparent. The box is filled, not the surface's back colour
// set: setting that would clear an image surface.
void Write_GridLabel(gdi::Surface& s, const QString& text, double x, double y);

// The strips along the top and the left edge that the grid's labels took on
// a surface in its running drawing pass, in the surface's pixels: the lowest
// bottom of the labels along the top edge and the rightmost end of those
// along the left edge, 0 where none was written. Other labels along the
// edge (the grid squares') stand inside them. A pass clears its surface's
// strips before it draws the grid.
struct EdgeLabelStrips {
    double top = 0;
    double left = 0;
};
EdgeLabelStrips edgeLabelStrips(const gdi::Surface& s);
void clearEdgeLabelStrips(const gdi::Surface& s);
// A label along the top edge whose bottom is at `bottom`, one along the
// left edge whose right end is at `right` (pixels).
void noteTopEdgeLabel(const gdi::Surface& s, double bottom);
void noteLeftEdgeLabel(const gdi::Surface& s, double right);

// The start of the next print zone after x (a print's "," separator).
using graticule::Next_PrintZone;

}  // namespace coordinates
