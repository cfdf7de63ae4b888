#include "entries/ReferencePoint.h"

#include "mapview/Map.h"

namespace entries {

void Set_Fusspunkt(int x, int y)
{
    ::Map->imgRfLine->move(x - 8, y - 8);
}

void Start_Bezugspunkt()
{
}

bool Delete_Fusspunkt()
{
    return false;
}

}  // namespace entries
