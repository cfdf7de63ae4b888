/*
 * Turns a pointer position in the window into status bar text, as map pixels, scaled map units or
 * grid coordinates. Each variant first maps the window point by zoom and scroll offset. They share
 * the status bar's Tag, which names the hint now standing: "MK" blocks the pixel and grid
 * variants, while "Ggr" and "G" tell the grid variant that its fixed texts are already in place.
 * The other two set "0", so the next grid read-out writes those texts again.
 */
#include "mapview/PositionReadout.h"

#include "coordinates/GeoPosition.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "coordinates/PositionTexts.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/Numbers.h"

#include <cmath>

namespace mapview {

namespace {

const QString kDistanceHint = QStringLiteral(" Abstand vom linken oberen Karteneck ");

// The map pixel under the window point, in single precision.
float mapX(const forms::Map& map, float X)
{
    return map.Bzf * X + float(map.SX);
}

float mapY(const forms::Map& map, float Y)
{
    return map.Bzf * Y + float(map.SY);
}

// The whole map pixel of the read-out: the product in double precision and
// halves to the even neighbour, exactly as the conversion every press and
// drawing step uses, so the read-out never differs from it by one.
double wholePixel(float zoom, float window, int offset)
{
    // With zoom 0.5 and offset 20, window 101 gives 70.5 and reads 70, while 103 gives 71.5 and
    // reads 72.
    return std::nearbyint(double(zoom) * double(window) + offset);
}

bool markingHintStands(const ui::PanelStatusBar& bar)
{
    return bar.Tag == u"MK";
}

}  // namespace

void Show_PixelPosition(float X, float Y)
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (markingHintStands(*bar))
        return;
    const forms::Map& map = *::Map;
    const QString mask = QStringLiteral("#####0");
    bar->setPanelText(1, QStringLiteral("|_ ") + vb::Format(wholePixel(map.Bzf, X, map.SX), mask) +
                             QStringLiteral(" : ") + vb::Format(wholePixel(map.Bzf, Y, map.SY), mask) +
                             QStringLiteral(" Pixel"));
    bar->setPanelText(2, kDistanceHint);
    // Panel 3 may still hold the grid kind left by Show_GridPosition.
    bar->setPanelText(3, QString());
    bar->Tag = QStringLiteral("0");
}

void Show_MapUnitPosition(float X, float Y)
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    const forms::Map& map = *::Map;
    const QString mask = QStringLiteral("#####0.0");
    // Scales the unrounded map position, so fractions of a pixel count: 70.5 pixels at a MASS of 2
    // are 141.0 units, not 140.0.
    const float x = mapX(map, X) * map.MASS;
    const float y = mapY(map, Y) * map.MASS;
    bar->setPanelText(1, QStringLiteral("|_ ") + vb::Format(x, mask) + QStringLiteral(" : ") + vb::Format(y, mask) +
                             map.MASSEINHT);
    bar->setPanelText(2, kDistanceHint);
    bar->Tag = QStringLiteral("0");
}

bool Show_GridPosition(float X, float Y)
{
    using namespace coordinates;
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (markingHintStands(*bar))
        return false;
    forms::Map& map = *::Map;
    const int grid = map.Grid;
    if (grid != 18 && grid != 20 && grid != 22)
        return false;
    // Panel 1 keeps its text in this call; only the unit changes.
    if (grid == 18 && bGeoGrid == 0) {
        nPosEinheit = 0;
        return false;
    }
    if (grid == 18 && bar->Tag != u"Ggr") {
        bar->setPanelText(1, bMetricGrid != 0 ? QStringLiteral("Gauss-Krüger Koordinaten Zone: ") + strGridTitle
                                              : QStringLiteral("Geografische Koordinaten"));
        bar->setPanelText(4, strKartendatum);
        bar->setPanelVisible(4, true);
        bar->Tag = QStringLiteral("Ggr");
    }
    // 32-bit like every map position of the map window, so maps over 32767
    // pixels read out too.
    map.ShapeX = vb::CLng(mapX(map, X));
    map.ShapeY = vb::CLng(mapY(map, Y));
    // Grid 18 leaves its text in map.R and returns false even when its hint stood already.
    if (grid == 18) {
        double latitude = 0;
        double longitude = 0;
        map.R = Format_GeoPosition(map.ShapeX, map.ShapeY, longitude, latitude);
        return false;
    }
    double east = 0;
    double north = 0;
    Pixel_To_Koord(map.ShapeX, map.ShapeY, east, north);
    bar->setPanelText(1, Metric_PositionText(east, north));
    // Panels 2 and 3 are written only when the Tag changes to "G", so code that alters the zone,
    // datum or grid kind must reset the Tag to have them refreshed.
    if (bar->Tag == u"G")
        return true;
    bar->setPanelText(2, Zone_DatumText());
    bar->setPanelText(3, Grid_KindText(grid));
    bar->Tag = QStringLiteral("G");
    return false;
}

}  // namespace mapview
