#include "coordinates/GridMenus.h"

#include "mapview/Map.h"

void Set_GridMenus(bool bGrid)
{
    // The grid menus themselves come with the coordinate grid; the map
    // window's grid kind is what the entry table reads back.
    if (!bGrid)
        Map->Grid = 0;
}
