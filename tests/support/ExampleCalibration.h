// Calibration files for the example map Karte.bmp, laid out by the
// calibration tool's writer (Windows-1252, CR LF).
#pragma once

#include "common/CalibrationFileWriter.h"
#include "platform/runtime/Cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testenv {

// A UTM grid of 1 km at 4 m per pixel, turned by tan 0.0125, in the lines
// the calibration tool's writer lays out.
inline QStringList exampleUtmCalibration()
{
    calfile::MetricCalibration v;
    v.mapPath = QStringLiteral("Karte.bmp");
    v.zone = QStringLiteral("32");
    v.meridian = QStringLiteral("9");
    v.datum = QStringLiteral("ETRS 89");
    v.easting = 496000;
    v.northing = 5326000;
    v.inclin = 0.0125;
    v.gwidth = 1000;
    v.div = 1000;
    v.nLabel = 1;
    v.font = QStringLiteral("Arial");
    v.fontSize = 8;
    v.cornerCode = 12;
    v.colour = 15;
    v.width = 1;
    v.xMap = 200;
    v.yMap = 150;
    v.lineSpacing = 250;
    v.pixPerMeter = 0.25;
    v.lineStyle = 0;
    v.transparent = true;
    v.corners[0] = {QStringLiteral("496500"), QStringLiteral("5326700"), QStringLiteral("323"), QStringLiteral("87")};
    v.corners[1] = {QStringLiteral("497500"), QStringLiteral("5325700"), QStringLiteral("573"), QStringLiteral("337")};
    return calfile::metricLines(v);
}

// Writes the lines as a calibration file; false when it cannot be written.
inline bool writeCalibration(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += vb::cp1252::encode(line) + "\r\n";
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace testenv
