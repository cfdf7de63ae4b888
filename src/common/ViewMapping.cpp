/*
 * Converts positions between window and map pixels. An unfit result is an empty optional in
 * windowToMap, but an error raised by the conversion in mapToWindow.
 */
#include "common/ViewMapping.h"

#include "platform/runtime/Numbers.h"

#include <cmath>

namespace mapview {

namespace {

bool fits(double v, Range range)
{
    if (range == Range::Short)
        return v >= -32768.0 && v <= 32767.0;
    return v >= -2147483648.0 && v <= 2147483647.0;
}

}  // namespace

std::optional<int> windowToMap(int window, float zoom, int offset, Range range)
{
    // The default rounding mode rounds halves to the even neighbour.
    const double v = std::nearbyint(static_cast<double>(window) * static_cast<double>(zoom) + offset);
    // Tested before the cast, because converting a double that int cannot hold is undefined.
    if (!fits(v, range))
        return std::nullopt;
    return static_cast<int>(v);
}

int mapToWindow(int map, int offset, float zoom, Range range)
{
    // The difference is taken in double, so a large map position loses no digits before the offset
    // is removed.
    const float w = static_cast<float>(static_cast<double>(map) - offset) / zoom;
    return range == Range::Short ? vb::CInt(static_cast<double>(w)) : vb::CLng(static_cast<double>(w));
}

float mapPerLevel(float Bzf)
{
    return Bzf <= 1 ? 1.0f : Bzf;
}

int scrollOffset(int clipOrigin, float Bzf)
{
    // With a clip origin of 50, factor 4 gives map pixel 200, and factor 0.5 gives 50.
    return vb::CLng(double(clipOrigin) * mapPerLevel(Bzf));
}

int doubledArrowStep(int step)
{
    constexpr int kLargest = 1 << 30;
    return step >= kLargest / 2 ? kLargest : step * 2;
}

}  // namespace mapview
