// The map windows' one rule between window pixels and map pixels, shared by
// the main program and the calibration tool: map = window × Bzf + SX
// (likewise y), where SX is the map pixel at the view's top-left corner,
// derived from the clip origin of the shown level picture at every zoom.
// Converting both ways with these keeps a clicked point and a drawn mark on
// the same map pixel, scrolled or not, above or below 100 %.
#pragma once

#include <optional>

namespace mapview {

// The range a converted value must fit: the 16-bit stored position fields
// of the main program's entries, or 32-bit window and map positions.
enum class Range { Short, Long };

// window × zoom + offset, rounded once (halves to the even neighbour).
// Empty when the result lies outside the range.
std::optional<int> windowToMap(int window, float zoom, int offset, Range range = Range::Short);

// (map − offset) / zoom in single precision, rounded (halves to even): the
// window pixel of a map pixel. Outside the range it is an overflow (error 6).
int mapToWindow(int map, int offset, float zoom, Range range = Range::Short);

// Map pixels per pixel of the shown level picture: 1 up to 100 % (level 0
// is the map image), else the zoom factor.
float mapPerLevel(float Bzf);

// The map pixel at the top-left corner of the shown part, from the clip
// origin of the shown level picture.
int scrollOffset(int clipOrigin, float Bzf);

// A scroll bar's arrow step after one more doubling (repeated arrow clicks
// move further each time); it stays a power of two and stops growing where
// it already covers any range many times over, so it cannot overflow.
int doubledArrowStep(int step);

}  // namespace mapview
