#include "coordinates/GridState.h"

#include "platform/runtime/SharedState.h"

namespace coordinates {

QString strCalFile;

namespace {
const bool registered = vb::registerSharedState([] {
    strCalFile.clear();
    // The values of GridValues.h belong to the same state.
    nPosEinheit = 0;
    nGridXmap = nGridYmap = nGridRechts = nGridHoch = 0;
    dInclin = dMeterPerPix = 0;
    strGridZone.clear();
    strKartendatum.clear();
    strGridTitle.clear();
    bGeoGrid = bMetricGrid = 0;
    nGridZone = 0;
    nGwidth = 0;
    dGridXline = dGridYline = 0;
    dPixPerMeter = 0;
    nGridXmap0 = nGridYmap0 = 0;
    nGridVG = nGeoVG = nGridHG = 0;
    nGridRA = nGridLnBreite = nGridLnStil = nGeoLnStil = 0;
    strGridFont.clear();
    dGridFontSize = 0;
    nLabel = 0;
    bGridTransparent = false;
    dDiv = 0;
    bCoordDEC = false;
    dRefRechts = dRefHoch = 0;
    bKolvaniCal = false;
});
}  // namespace

}  // namespace coordinates
