#include "mapview/Handles.h"

#include "mapview/Map.h"

namespace mapview {

void Show_Handles(int mode)
{
    forms::Map& m = *::Map;
    if (mode != 0)
        return;
    for (QLabel* handle : m.lblHandle)
        handle->hide();
    m.lblShape->hide();
    m.Shape->hide();
}

}  // namespace mapview
