#include "coordinates/GeoPosition.h"

namespace coordinates {

std::int16_t Format_GeoPosition(int x, int y, double& lat, double& lon)
{
    (void)x;
    (void)y;
    (void)lat;
    (void)lon;
    return 0;
}

}  // namespace coordinates
