// The rules of the map window's mouse handlers that need no window: the
// magnifier's zoom steps and scroll targets, the hover square of the point
// being edited, and the press handler's error table.
#pragma once

#include "platform/runtime/VbError.h"

#include <functional>
#include <optional>

namespace tiklon {

// --- the magnifier --------------------------------------------------------------
// The zoom factor a magnifier press starts from: the powers of two from
// 0.0625 to 32 stay, 0.125 to 0.5 stay, anything else goes to a step of
// its range (above 8: 8; above 2: 2; above 0.5: 1; below 0.125: 0.25).
float snapMagnifierFactor(float factor);
// The factor after a press on the snapped factor b: the left button (1)
// halves it down to 0.0625, the right one (2) doubles it up to 32 (0.13
// doubled gives 0.25). Empty for any other button: the zoom menu opens.
std::optional<float> magnifierZoom(float b, int button);
// The scroll-bar position (0 to 100) that brings the pressed point
// towards the view: the map pixel under the pointer (window × b + offset)
// plus a fifth of the pointer's distance from the middle (client − 20) / 2,
// as a share of the picture's extent in map pixels.
int magnifierScrollValue(float b, float window, int offset, int client, int extentMapPixels);

// Whether (x, y) lies strictly within 5 pixels of the point (px, py) each
// way: the square where the pointer rests on the point being edited.
bool onEditedPoint(float x, float y, int px, int py);

// --- the press handler's failures ----------------------------------------------------
// Runs the press handler's statements under its error table: numbers up
// to 0, 9 and 13 skip the statement; 91 redraws the map first; any other
// failure asks (description, text 89, Yes/No/Cancel, "Programmfehler
// 2090"): No goes on, Yes unloads the map window and Cancel ends the
// program, both once the running event is done, and leave the handler.
class PressTrap {
public:
    // Runs the statement unless the handler was left; false once it is.
    bool operator()(const std::function<void()>& statement);
    bool left() const { return left_; }

private:
    bool left_ = false;
};

}  // namespace tiklon
