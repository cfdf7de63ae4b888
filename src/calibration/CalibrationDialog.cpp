#include "calibration/CalibrationDialog.h"

namespace tiklon::dialog {

void Draw_Lines(bool onMap)
{
    (void)onMap;
}

bool geoPointsPageShown()
{
    return true;
}

}  // namespace tiklon::dialog
