// Geographic positions and map pixels through the calibrated graticule:
// both directions interpolate linearly between the two calibrated lines that
// enclose the position (beyond the outer lines they extrapolate from the
// nearest two). No projection and no datum arithmetic.
#pragma once

#include "coordinates/GeoModel.h"

#include <QString>

#include <cstdint>

namespace coordinates {

// The sign (1, 0, -1) of (b - a) x (c - a); differences beyond 16 bits are
// taken at a tenth, which keeps the sign.
std::int16_t Area2_Sign(const GridPoint& a, const GridPoint& b, const GridPoint& c);

// Longitude and latitude (degrees) to the map pixel (x, y): 1 where the
// position's meridian and parallel cross; else 800/802 (meridian left/right
// of the map), 804/806 (parallel above/below), -1; x and y then hold the last
// points reached. A failure asks OK/Cancel ("Fehler: Grad->Pixel").
std::int16_t Grad_To_Pixel(float& lon, float& lat, float& x, float& y);

// The same with every meridian segment tried against every parallel
// segment, in order: the rule the fast search must agree with.
std::int16_t Grad_To_Pixel_Search(float& lon, float& lat, float& x, float& y);

// The map pixel (x, y) to longitude and latitude (kilometres for a "PKG"
// graticule), each written into its status-bar panel (2 and 3) as soon as it
// is known: 1 both shown, 0 beyond the samples or a GMS value beyond 180/90
// degrees, -1 a failure cancelled ("Fehler: Pix->Grad").
std::int16_t Format_GeoPosition(int x, int y, double& lon, double& lat);

// A longitude or latitude in decimal degrees as the read-out writes it,
// with its direction and closing blank («Länge West:  -13,500000° »).
QString Format_GradText(double value, bool latitude);

// The same conversion without the texts (no GMS limit either), for the
// imports and exports that convert many positions.
std::int16_t Pixel_To_Grad(int x, int y, double& lon, double& lat);

}  // namespace coordinates
