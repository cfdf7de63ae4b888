#include "coordinates/GeoGrid.h"

namespace coordinates {

void Draw_GeoGrid()
{
}

void Set_Geo_Ziel()
{
}

}  // namespace coordinates
