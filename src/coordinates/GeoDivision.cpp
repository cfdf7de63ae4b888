#include "coordinates/GeoDivision.h"

namespace coordinates {

void Teil_Breiten(float slope)
{
    (void)slope;
}

void Teil_Laengen(float slope)
{
    (void)slope;
}

}  // namespace coordinates
