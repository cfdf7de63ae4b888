// The graticule of a geographic calibration: a latitude and a longitude
// line at every multiple of the interval dDiv, counted from fitted line 1
// of each family and interpolated sample by sample between fitted lines 1
// and 3, stored as points in map pixels with their labels
// (arrBGridLines/arrBGridPts, arrLGridLines/arrLGridPts of the model); and
// its drawing over the map window at every redraw.
//
// Kinds are the character codes 'B' (latitude) and 'L' (longitude). The
// computation draws its feedback on the map window's surface at the window
// position of each map pixel; it vanishes with the next redraw.
#pragma once

#include "calibration/CalibrationModel.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace gdi {
class Surface;
}

namespace tiklon {

// A graticule point that was not computed.
inline constexpr qint32 kNoPoint = -10000;

// --- state of the computation ------------------------------------------------------
inline QString strGeoDiv;  // the interval as text in the user's number format ("0,5")
inline std::int16_t nTeilmodus = 0;  // 0 no graticule, 1 even scale, 2 uneven scale
inline std::int16_t nGMSMode = 0;  // 2 while the interval text holds a minutes mark

// Computes the graticule for the interval div (degrees): the latitude lines
// (north to south) and the longitude lines (west to east), each family
// extended until a line leaves the map. An interval of 0 computes nothing
// and keeps the arrays.
void Calc_GeoGrid(float div);
// The map window's pen and label font for the graticule: the label font
// chosen in the font window (Courier New, size 9 without one), the grid's
// colour, width and line style.
void Set_Geo_Ziel();
// Only the label font of Set_Geo_Ziel, on any surface.
void Set_GridLabelFont(gdi::Surface& s);
// The two families; ppd the pixels per degree of an even scale, 0 for an
// uneven one (the circle through the three fitted lines' anchors).
void Teil_Breiten(float ppd);
void Teil_Laengen(float ppd);
// How degrees map onto pixels in family nKind: 0 no graticule (interval
// 0), 1 even (ppd the pixels per degree), 2 uneven (ppd unchanged).
std::int16_t Teilmodus(std::int16_t nKind, float& ppd);
// The number mask of the labels, from strGeoDiv.
QString Format_Dezimal();
// Keeps the labels of lines nLabel, 2·nLabel, … of family nKind (1
// longitude, 2 latitude) among lines 1 to nLines and blanks the others.
void Thin_GeoLabels(std::int16_t nKind, std::int16_t nLines);
// Whether a map pixel lies on the map (0..nMapWidth, 0..nMapHeight).
bool Pixel_In_Karte(qint32 x, qint32 y);
// Whether the segment from `from` to p crosses an edge of the map.
bool Search_Crossing(const GridPoint& from, const GridPoint& p);

// Draws the graticule over the map window: spacing 0 the three fitted lines
// of each family, else the computed lines, clipped to the window, with the
// latitude labels at the left edge and the longitude labels at the top.
void Draw_GeoGrid();
// The labels the last Draw_GeoGrid wrote, in order: the trimmed text and
// its window position (an empty label is placed all the same).
struct WrittenGeoLabel {
    QString text;
    double x = 0;
    double y = 0;
};
const std::vector<WrittenGeoLabel>& writtenGeoLabels();

}  // namespace tiklon
