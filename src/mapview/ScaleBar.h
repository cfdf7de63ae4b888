// The scale bar in the full redraw (drawScaleBar, declared with the other
// kinds' steps in KindSteps.h).
#pragma once

#include "platform/gdi/SurfaceTypes.h"

class QString;

namespace gdi {
class Surface;
}

namespace mapview {

// The bar itself, as every surface draws it: a box from (x0, y0) to
// (x2, y2) in a blue outline filled yellow, and its first, third and fifth
// of `length` filled black and outlined in the bar's blue, along x or,
// upright, along y; the outline `width` pixels wide.
void drawScaleBarBody(gdi::Surface& s, float x0, float y0, float x2, float y2, float length, bool vertical,
                      int width = 1);

// The marks across the bar's two ends, in the surface's fore colour and
// pen: from 10 map pixels before its first edge to 20 behind it, `unit`
// surface units per map pixel (the map window draws them at 100 %).
void drawScaleBarEndMarks(gdi::Surface& s, float x0, float y0, float x2, float y2, bool vertical, float unit);

// The label's font size in points on `s`: the map window's 10 points at
// 100 %, scaled to the surface (`pixelsPerMapPixel`, its pixels per map
// pixel) and by `fontFactor`, which a page or a picture applies to every
// text. Every surface so writes the label over the same share of the map.
double scaleLabelPoints(const gdi::Surface& s, double pixelsPerMapPixel, double fontFactor = 1);

// An upright bar's label, turned by 90 degrees with the foot (1, 1) from the
// surface's current position, in the colour given.
void drawTurnedScaleLabel(gdi::Surface& s, const QString& label, const QString& id, const QString& bookmark,
                          gdi::VbColor colour);

// Whether a vertical bar's label, turned by 90 degrees and reaching from
// labelX (window pixels) labelHeight pixels to the right, would leave the map
// on the right: the map's right edge is taken to window pixels first, so the
// test holds at every zoom and scroll position. Such a label goes left of
// the bar.
bool scaleLabelLeftOfBar(int labelX, int labelHeight, int mapWidth, int sx, float bzf);

}  // namespace mapview
