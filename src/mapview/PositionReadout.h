// The pointer position in the first panel of the status bar while the
// pointer moves over empty map: in map pixels, in map units through the
// map's scale, or in the coordinates of the loaded grid. Every unit takes
// the map pixel under the pointer from the one window-to-map rule
// (Bzf × X + SX, likewise y), so the read-out agrees with where the redraw
// puts entries at any zoom and scroll position.
#pragma once

namespace mapview {

// Map pixels ("|_ x : y Pixel", code "0"); nothing while the marking hint
// "MK" stands.
void Show_PixelPosition(float X, float Y);

// Map units ("|_ x : y" and the unit's name, one decimal in the user's
// number format, code "0"); it writes over the marking hint.
void Show_MapUnitPosition(float X, float Y);

// Coordinates of the loaded grid: UTM or Gauss-Krüger ("Ost:", "Nord:",
// code "G") or geographic (code "Ggr"); nothing while "MK" stands. Without a
// geographic reference the read-out switches to pixels from the next
// movement on. Returns true when the pointer handler ends here: the metric
// hint stood already, so only panel 1 changed.
bool Show_GridPosition(float X, float Y);

}  // namespace mapview
