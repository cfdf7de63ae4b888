#include "gridsquares/GridLabels.h"

namespace gridsquares {

void Draw_Raster_Beschriftung(gdi::Surface& target, float sngFactor, int nMode)
{
    (void)target;
    (void)sngFactor;
    (void)nMode;
}

}  // namespace gridsquares
