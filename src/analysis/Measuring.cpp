#include "analysis/Measuring.h"

namespace analysis {

void Mass_Platzhalter(int a, int b, int c, int d)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
}

}  // namespace analysis

#include <cmath>

namespace analysis {

double Get_Winkel(int dx, int dy)
{
    constexpr double kDegrees = 180.0 / 3.14159265358979;
    if (dx == 0)
        return dy > 0 ? 180.0 : 0.0;
    if (dy == 0)
        return dx > 0 ? 90.0 : -90.0;
    double w = std::atan(double(dx) / double(-dy)) * kDegrees;
    if (dx > 0 && dy > 0)
        w += 180.0;
    else if (dx < 0 && dy > 0)
        w -= 180.0;
    return w;
}

}  // namespace analysis
