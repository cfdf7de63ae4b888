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

void setGeoTestEnabled(bool enabled)
{
    (void)enabled;
}

void setInfoText(const QString& text)
{
    (void)text;
}

void setOkEnabled(bool enabled)
{
    (void)enabled;
}

void showForCreating() {}

void resetPages() {}

bool geographicChosen()
{
    return false;
}

void Reset_UTM() {}

void Geo_Rfpt_Take() {}

void cmdFarbe_Click() {}

void cmdLineBreite_Click() {}

}  // namespace tiklon::dialog
