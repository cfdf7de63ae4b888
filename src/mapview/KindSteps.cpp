#include "mapview/KindSteps.h"

#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"

// Each kind's drawing comes with its own work. Until then a kind draws
// nothing: its box stays empty (the hit region then covers three pixels at
// the entry's position) and the settings row of a grid draws nothing at all.

namespace mapview {

namespace {

KindFlow nothingDrawn()
{
    nBoxBreite = 0;
    nBoxHoehe = 0;
    return KindFlow::Region;
}

}  // namespace

KindFlow drawFigureEntry(RedrawRow&)
{
    return nothingDrawn();
}

KindFlow drawGridHeader(RedrawRow&)
{
    return KindFlow::NextRow;
}

void labelGridCell(RedrawRow&)
{
}

}  // namespace mapview
