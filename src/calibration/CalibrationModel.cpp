#include "calibration/CalibrationModel.h"

#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/SharedState.h"
#include "platform/ui/UiHost.h"

namespace tiklon {

namespace {

const bool registered = vb::registerSharedState([] {
    arrGeoRfPkt.clear();
    arrRefPkt.clear();
    nGridXmap = 0;
    nGridYmap = 0;
    nGridX0 = 0;
    nGridY0 = 0;
    nGridX1 = 0;
    nGridY1 = 0;
    dGridXline = 0;
    dGridYline = 0;
    nGwidth = 0;
    dInclin = 0;
    dGridDist = 0;
    nGridHG = 0;
    nGridLnStil = 0;
    bGridTransparent = false;
    nGridRA = 0;
});

}  // namespace

void Dim_Geo_Linien()
{
    arrGeoRfPkt.assign(10, GeoRfptRecord{});
    arrRefPkt.assign(10, RefPointRecord{});
}

void Reset_RefPoints(bool ask)
{
    if (ask) {
        vb::nMsgAnswer =
            vb::MsgBox(QStringLiteral("Wollen Sie wirklich die eingegebenen Werte für alle Referenzpunkte löschen?"),
                       ui::vbYesNo + ui::vbQuestion, QStringLiteral("Referenzpunkte Reset"));
        if (vb::nMsgAnswer != ui::vbYes)
            return;
    }
    Dim_Geo_Linien();
}

bool Load_CalFile()
{
    return false;
}

bool Read_CalFile()
{
    return false;
}

void Mark_GeoPosition(float lon, float lat, qint32& x, qint32& y)
{
    (void)lon;
    (void)lat;
    (void)x;
    (void)y;
}

void Draw_GridLabels(const QString& target, qint32 x1, qint32 y1, float xLine, float yLine, qint32 x0, qint32 y0)
{
    (void)target;
    (void)x1;
    (void)y1;
    (void)xLine;
    (void)yLine;
    (void)x0;
    (void)y0;
}

void Draw_GeoGrid() {}

}  // namespace tiklon
