#include "coordinates/CalFile.h"

bool Load_CalFile()
{
    return false;
}
