#include "coordinates/GridValues.h"

#include "platform/runtime/SharedState.h"

namespace coordinates {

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
