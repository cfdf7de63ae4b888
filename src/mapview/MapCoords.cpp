#include "mapview/MapCoords.h"

#include "mapview/Map.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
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

bool Get_MapKoord(int x, int y)
{
    if (!::Map.loaded())
        return false;
    forms::Map& m = *::Map;
    try {
        if (m.MapClip[m.kn].isEmpty())
            return false;
    } catch (const vb::VbError&) {
        return false;  // no such level
    }
    const auto mx = windowToMap(x, m.Bzf, m.SX);
    const auto my = windowToMap(y, m.Bzf, m.SY);
    if (!mx || !my)
        return false;
    nMapX = *mx;
    nMapY = *my;
    m.ShapeX = nMapX;
    m.ShapeY = nMapY;
    return true;
}

}  // namespace mapview
