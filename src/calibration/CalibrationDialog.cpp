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

bool loaded()
{
    return false;
}

std::int16_t Stil()
{
    return 0;
}

bool decimalFormatChosen()
{
    return false;
}

bool gmsFormatChosen()
{
    return false;
}

void setOkCaption(const QString& caption, bool highlighted)
{
    (void)caption;
    (void)highlighted;
}

void setTag(const QString& word)
{
    (void)word;
}

void setPointsFrameTag(const QString& word)
{
    (void)word;
}

void resetPointPage() {}

}  // namespace tiklon::dialog
