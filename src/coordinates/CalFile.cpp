#include "coordinates/CalFile.h"

#include "coordinates/GridValues.h"
#include "mapview/Map.h"

bool Load_CalFile()
{
    if (Map.loaded())
        Map->Grid = 0;
    coordinates::nPosEinheit = 0;
    return false;
}
