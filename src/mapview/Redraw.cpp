#include "mapview/Redraw.h"

#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"

namespace mapview {

void Delete_Regions()
{
    ::Map->RcNr = 0;
}

void Redraw_Map()
{
    forms::Map& m = *::Map;
    Delete_Regions();
    m.surface().setAutoRedraw(true);
    m.MapPerLevel = mapPerLevel(m.Bzf);
    Set_ScrollOffsets();
    // The entries follow with the entry redraw.
    m.update();
}

void Make_Figur()
{
    // No figure can be placed or resized before figure editing exists.
}

}  // namespace mapview
