#include "mapview/KindSteps.h"

#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"

// Each kind's drawing comes with its own work. Until then the settings row
// of a grid draws nothing at all and a cell gets no label.

namespace mapview {

KindFlow drawGridHeader(RedrawRow&)
{
    return KindFlow::NextRow;
}

void labelGridCell(RedrawRow&)
{
}

}  // namespace mapview
