#include "coordinates/MetricGrid.h"

namespace coordinates {

void Draw_GridLabels(const QString& target, std::int32_t x1, std::int32_t y1, float xLine, float yLine,
                     std::int32_t x0, std::int32_t y0)
{
    (void)target;
    (void)x1;
    (void)y1;
    (void)xLine;
    (void)yLine;
    (void)x0;
    (void)y0;
}

}  // namespace coordinates
