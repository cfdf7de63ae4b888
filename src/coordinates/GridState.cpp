/*
 * Registers one function that puts the whole grid state back to zero or empty: the calibration
 * path, the values of GridValues.h, the drawing settings and the construction's clip area. The
 * registration is the initialiser of a constant, so it happens during static initialisation and
 * needs no call.
 */
#include "coordinates/GridState.h"

#include "coordinates/GeoGrid.h"
#include "coordinates/GridMenus.h"
#include "coordinates/MetricGrid.h"

#include "platform/runtime/SharedState.h"

namespace coordinates {

QString strCalFile;

namespace {
const bool gridStateRegistered = vb::registerSharedState([] {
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
    // The construction's clip area, the label font and the system's name.
    sngGridLeft = sngGridTop = 0;
    // With all four bounds at 0 the clip area is a single point until a construction sets it from
    // the map's size.
    nGridRight = nGridBottom = 0;
    sngGridLabelH = 0;
    strGeoFont.clear();
    nGeoFontSize = 0;
    bGeoItalic = bGeoBold = false;
    strCoordSystem.clear();
    strTikLonFolder.clear();
});
}  // namespace

}  // namespace coordinates
