#include "mapview/MapCoords.h"

#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"

#include <cmath>

namespace mapview {

namespace {

const bool registered = vb::registerSharedState([] {
    nMapX = 0;
    nMapY = 0;
});

// Halves to the even neighbour.
double roundHalfEven(double v)
{
    return std::nearbyint(v);  // the default rounding mode rounds halves to even
}

}  // namespace

std::optional<int> windowToMap(int window, float zoom, int offset)
{
    const double v = roundHalfEven(static_cast<double>(window) * static_cast<double>(zoom) + offset);
    if (!(v >= -32768.0 && v <= 32767.0))
        return std::nullopt;
    return static_cast<int>(v);
}

int mapToWindow(int map, int offset, float zoom)
{
    const float w = static_cast<float>(map - offset) / zoom;
    return vb::CInt(static_cast<double>(w));
}

}  // namespace mapview
