/*
 * Converts a window point to map pixels and keeps the last result both in shared variables and in
 * the map window's own fields.
 */
#include "mapview/MapCoords.h"

#include "mapview/Map.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/SharedState.h"

namespace mapview {

namespace {

const bool mapCoordsRegistered = vb::registerSharedState([] {
    nMapX = 0;
    nMapY = 0;
});

}  // namespace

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
    // Both axes are checked before anything is stored, so a failure in one cannot leave a
    // half-updated point.
    if (!mx || !my)
        return false;
    nMapX = *mx;
    nMapY = *my;
    m.ShapeX = nMapX;
    m.ShapeY = nMapY;
    return true;
}

}  // namespace mapview
