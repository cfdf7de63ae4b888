// The scale bar in the full redraw (drawScaleBar, declared with the other
// kinds' steps in KindSteps.h).
#pragma once

namespace mapview {

// Whether a vertical bar's label, turned by 90 degrees and reaching from
// labelX (window pixels) labelHeight pixels to the right, would leave the map
// on the right: the map's right edge is taken to window pixels first, so the
// test holds at every zoom and scroll position. Such a label goes left of
// the bar.
bool scaleLabelLeftOfBar(int labelX, int labelHeight, int mapWidth, int sx, float bzf);

}  // namespace mapview
