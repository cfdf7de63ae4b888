#include "coordinates/GeoGrid.h"

namespace coordinates {

void Draw_GeoGrid()
{
}

}  // namespace coordinates
