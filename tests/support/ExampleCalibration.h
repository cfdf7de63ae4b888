// Calibration files for the example map Karte.bmp, laid out by the
// calibration tool's writer (Windows-1252, CR LF).
#pragma once

#include "support/WrittenCalibration.h"

#include <QString>
#include <QStringList>

namespace testenv {

// A UTM grid of 1 km at 4 m per pixel, turned by tan 0.0125, in the lines
// the calibration tool's writer lays out.
inline QStringList exampleUtmCalibration()
{
    calfile::MetricCalibration v = metricCalibration(CalSystem::Utm, QStringLiteral("Karte.bmp"));
    v.meridian = QStringLiteral("9");
    v.datum = QStringLiteral("ETRS 89");
    v.easting = 496000;
    v.northing = 5326000;
    v.inclin = 0.0125;
    v.xMap = 200;
    v.yMap = 150;
    v.lineSpacing = 250;
    v.pixPerMeter = 0.25;
    v.corners[0] = {QStringLiteral("496500"), QStringLiteral("5326700"), QStringLiteral("323"), QStringLiteral("87")};
    v.corners[1] = {QStringLiteral("497500"), QStringLiteral("5325700"), QStringLiteral("573"), QStringLiteral("337")};
    return calfile::metricLines(v);
}

}  // namespace testenv
