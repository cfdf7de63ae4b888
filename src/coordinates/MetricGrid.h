// The metric grid (UTM or Gauss-Krüger): its straight lines at the
// calibration's spacing, turned by its rotation, into the drawn-line arrays
// of the graticule model, with their labels on the map window; and the two
// pieces of metric geometry other parts call: a Rechtswert/Hochwert pair
// to a map pixel, and the crossing of two segments.
#pragma once

#include "common/MetricValue.h"

#include <QString>

#include <cstdint>

namespace coordinates {

// The clip area of the construction: the map plus one pixel on the right
// and at the bottom. The printed grid reuses the two floats for its origin.
inline float sngGridLeft = 0;
inline float sngGridTop = 0;
inline std::int32_t nGridRight = 0;
inline std::int32_t nGridBottom = 0;
// Text height of the reference H label on the map window.
inline float sngGridLabelH = 0;

// Builds the grid through the reference pixel (Xmap, Ymap), whose Rechtswert
// and Hochwert are (Rechts, Hoch), with line spacings Xline and Yline in map
// pixels: the R lines (top to bottom) as lines 1..nR of arrLPunkte, the H
// lines (left to right) as lines nR+1.. of arrBPunkte, entries 1..nR of the
// H arrays left empty. Writes the lines and a thinned set of labels on the
// map window; `target` is not used. A failure asks OK/Cancel (message 698).
void Draw_GridLabels(const QString& target, std::int32_t Xmap, std::int32_t Ymap, float Xline, float Yline,
                     std::int32_t Rechts, std::int32_t Hoch);

// Move an end of an R line (ClipX) or H line (ClipY) along the line onto
// the clip area's border; true when the end then lies on the border. A
// slope of 0 (an unrotated grid) moves nothing: the line is vertical (R) or
// horizontal (H), and an end beyond the side edges (R) or beyond the top or
// bottom (H) misses the map.
bool Clip_LineX(std::int32_t& x, std::int32_t& y, double slope);
bool Clip_LineY(std::int32_t& x, std::int32_t& y, double slope);

// The form the map's calibration gives its Rechtswerte in (zone digits in
// front or not, and its zone): what the one reading of a typed, imported or
// read value (common/MetricValue.h) turns every value into.
metric::MapForm mapForm();

// The one reading on this map for an importer: the value in the map's form,
// or error 13 with the German refusal naming the value.
metric::Reading readRechtswert(const QString& text, const QString& where = {});
metric::Reading readHochwert(const QString& text, const QString& where = {});

// The map pixel of a Rechtswert/Hochwert pair: 1 inside the map, 800 (x < 0),
// 802 (x beyond the width), 804 (y < 0), 806 (y beyond the height), the y
// test deciding when both fail; an output whose test failed is unchanged.
// -1 after a failure (Yes goes on, No returns at once). The exact inverse
// of the position read-out, also on a turned map.
std::int16_t Koord_To_Pixel(std::int32_t Rechts, std::int32_t Hoch, std::int16_t& x, std::int16_t& y);

// Rechtswert and Hochwert (metres) of the map pixel (x, y): the
// calibration's plane similarity around the reference pixel, turned by
// dInclin; the map's y axis points south. The one rule of the position
// read-out, the coordinate entry's mouse input and the imports.
void Pixel_To_Koord(std::int32_t x, std::int32_t y, double& Rechts, double& Hoch);

// True when segment (x1, y1)-(x2, y2) and segment (x3, y3)-(x4, y4) cross,
// ends included; xs, ys get the crossing. Parallel, collinear or degenerate
// segments give false; xs, ys are then untouched.
bool Get_Schnittpunkt(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& xs,
                      float& ys);

}  // namespace coordinates
