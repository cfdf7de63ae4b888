/*
 * Registers, during static initialisation, a function that sets the read-out unit and the loaded
 * grid's values back to zero or empty. The function registered in GridState.cpp resets these same
 * values, so a change to the list concerns both.
 */
#include "coordinates/GridValues.h"

#include "platform/runtime/SharedState.h"

namespace coordinates {

std::int16_t nPosEinheit = 0;
std::int32_t nGridXmap = 0;
std::int32_t nGridYmap = 0;
std::int32_t nGridRechts = 0;
std::int32_t nGridHoch = 0;
double dInclin = 0;
double dMeterPerPix = 0;
QString strGridZone;
QString strKartendatum;
QString strGridTitle;
std::int16_t bGeoGrid = 0;
std::int16_t bMetricGrid = 0;

namespace {
const bool registered = vb::registerSharedState([] {
    nPosEinheit = 0;
    nGridXmap = nGridYmap = nGridRechts = nGridHoch = 0;
    dInclin = dMeterPerPix = 0;
    strGridZone.clear();
    strKartendatum.clear();
    strGridTitle.clear();
    bGeoGrid = bMetricGrid = 0;
});
}  // namespace

}  // namespace coordinates
