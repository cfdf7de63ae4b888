// The metric grid (UTM or Gauss-Krüger): its lines at the calibration's
// spacing, turned by its rotation, into the drawn-line arrays, and its
// labels on the drawing target.
//
// Least form until the coordinate grid on the map lands: it stores no lines
// and draws nothing.
#pragma once

#include <QString>

#include <cstdint>

namespace coordinates {

// Builds the grid through the reference pixel (x1, y1), whose easting and
// northing are (x0, y0), with line spacings xLine and yLine in pixels, and
// writes its labels on `target` ("Map", "Printer", "frmBMP.pic").
void Draw_GridLabels(const QString& target, std::int32_t x1, std::int32_t y1, float xLine, float yLine,
                     std::int32_t x0, std::int32_t y0);

}  // namespace coordinates
