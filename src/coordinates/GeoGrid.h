// The coordinate grid over the map: graticule or metric grid lines with
// their labels, drawn by the full redraw under every entry, and the
// preparation of a drawing target with the grid's font, colours and pen.
#pragma once

#include "common/GraticuleMath.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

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

// The boxes of the labels the grid wrote along the top and the left edge of
// a surface in its running drawing pass, in the surface's pixels. Other
// labels along the edge (the grid squares') stand at the edge and step
// clear of those boxes only where one lies in their way. A pass clears its
// surface's boxes before it draws the grid.
const std::vector<QRectF>& edgeLabelBoxes(const gdi::Surface& s);
void clearEdgeLabelBoxes(const gdi::Surface& s);
// A label written along the edge, its box in pixels.
void noteEdgeLabel(const gdi::Surface& s, const QRectF& box);

// The start of the next print zone after x (a print's "," separator).
using graticule::Next_PrintZone;

}  // namespace coordinates
