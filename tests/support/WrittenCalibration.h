// Calibration files beside a test's map, laid out by the calibration tool's
// own writer (common/CalibrationFileWriter.h), so that a test of the main
// program reads what the tool really writes.
//
// The values fit the test map "Wald.bmp" (1000 × 750 pixels) at 10 metres
// per pixel: grid lines every 1000 m = 100 pixels, the grid crossing at
// pixel (100, 100), unrotated. Take a value, change what the test needs and
// write it; or write a system's defaults in one call:
//
//     const QString cal = testenv::writeCalibration(map, testenv::CalSystem::GaussKrueger);
#pragma once

#include "common/CalibrationFileWriter.h"
#include "platform/runtime/FileOps.h"

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace testenv {

enum class CalSystem {
    Utm,  // zone 32, WGS-84: R 500000, H 5330000 at (100, 100)
    GaussKrueger,  // zone 4, Potsdam, with the zone digit: R 4564000, H 5636000 at (100, 100)
    GaussKruegerSixDigits,  // the same grid as older files wrote it: R 564000
    Geographic,  // WGS-84, decimal degrees: 9.0°/9.1°/9.2° at x 100/500/900, 48.3°/48.2°/48.1° at y 75/375/675
};

// The metric file's values for a UTM or Gauss-Krüger system. Corners a and b
// are the crossings at (100, 100) and (400, 400); c and d were never filled.
inline calfile::MetricCalibration metricCalibration(CalSystem system, const QString& mapPath = QStringLiteral("Wald.bmp"))
{
    calfile::MetricCalibration v;
    v.mapPath = mapPath;
    qint32 east = 500000, north = 5330000;
    switch (system) {
    case CalSystem::Utm:
        v.zone = QStringLiteral("32");
        v.meridian = QStringLiteral(" 9\u00b0");
        v.datum = QStringLiteral("WGS-84");
        break;
    case CalSystem::GaussKrueger:
    case CalSystem::GaussKruegerSixDigits:
        v.gaussKrueger = true;
        v.zone = QStringLiteral("4");
        v.meridian = QStringLiteral("12\u00b0");
        v.datum = QStringLiteral("Potsdam");
        east = system == CalSystem::GaussKrueger ? 4564000 : 564000;
        north = 5636000;
        break;
    case CalSystem::Geographic:
        break;
    }
    v.easting = east;
    v.northing = north;
    v.inclin = 0;
    v.gwidth = 1000;
    v.div = 1000;
    v.nLabel = 1;
    v.font = QStringLiteral("Arial");
    v.fontSize = 8;
    v.cornerCode = 12;
    v.colour = 15;
    v.width = 1;
    v.xMap = 100;
    v.yMap = 100;
    v.lineSpacing = 100;
    v.pixPerMeter = 0.1;
    v.lineStyle = 0;
    v.transparent = true;
    const auto text = [](qint32 n) { return QString::number(n); };
    v.corners[0] = {text(east), text(north), QStringLiteral("100"), QStringLiteral("100")};
    v.corners[1] = {text(east + 3000), text(north - 3000), QStringLiteral("400"), QStringLiteral("400")};
    return v;
}

// The geographic file's values: nine points on three straight latitude and
// three straight longitude lines, sampled every 50 pixels over the map.
inline calfile::GeoCalibration geoCalibration(const QString& mapPath = QStringLiteral("Wald.bmp"))
{
    // The courses' samples (index 0 unused) must outlive the value.
    static const std::array<std::vector<qint32>, 3> bSamples{std::vector<qint32>(22, 75), std::vector<qint32>(22, 375),
                                                             std::vector<qint32>(22, 675)};
    static const std::array<std::vector<qint32>, 3> lSamples{std::vector<qint32>(17, 100), std::vector<qint32>(17, 500),
                                                             std::vector<qint32>(17, 900)};
    calfile::GeoCalibration v;
    v.mapPath = mapPath;
    v.datum = QStringLiteral("WGS-84");
    v.format = QStringLiteral("DEC");
    v.div = 0.1f;
    v.nLabel = 1;
    v.font = QStringLiteral("Arial");
    v.fontSize = 8;
    v.scaleFactor = 1;
    v.colour = 15;
    v.width = 1;
    v.lineStyle = 0;
    v.transparent = true;
    const std::array<QString, 3> lon{QStringLiteral("+009,000000"), QStringLiteral("+009,100000"), QStringLiteral("+009,200000")};
    const std::array<QString, 3> lat{QStringLiteral("+ 48,300000"), QStringLiteral("+ 48,200000"), QStringLiteral("+ 48,100000")};
    const std::array<qint32, 3> x{100, 500, 900}, y{75, 375, 675};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            v.points[3 * i + j] = {lon[j], lat[i], x[j], y[i], 0, 0};
    v.bT = 1;
    v.bS = 50;
    v.bN = 21;
    v.lT = 2;
    v.lS = 50;
    v.lN = 16;
    for (std::size_t i = 0; i < 3; ++i) {
        v.bCourses[i] = {0, float(y[i]), 0, 1, bSamples[i]};
        v.lCourses[i] = {float(x[i]), 0, 0, 1, lSamples[i]};
    }
    return v;
}

// The writer's lines with one value damaged: `from` replaced by `to` in the
// first line that holds it. Empty when no line holds it.
inline QStringList withReplaced(QStringList lines, const QString& from, const QString& to)
{
    for (QString& line : lines)
        if (line.contains(from)) {
            line.replace(from, to);
            return lines;
        }
    return {};
}

// The calibration file beside a map: its name up to the first "." and "cal".
inline QString calibrationPath(const QString& mapPath)
{
    return calfile::baseName(mapPath) + QStringLiteral("cal");
}

// Writes the lines as the calibration file of the map and returns its path
// (the empty text when it could not be written). Plain file writing: the
// bytes are the writer's, and no guard of the program under test decides.
// Writes the lines into the file at `path`; false when it cannot be written.
inline bool writeCalibrationFile(const QString& path, const QStringList& lines)
{
    const QByteArray bytes = vb::encodeLines(lines);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QString writeCalibrationLines(const QString& mapPath, const QStringList& lines)
{
    const QString path = calibrationPath(mapPath);
    return writeCalibrationFile(path, lines) ? path : QString();
}

inline QString writeCalibration(const QString& mapPath, const calfile::MetricCalibration& values)
{
    return writeCalibrationLines(mapPath, calfile::metricLines(values));
}

inline QString writeCalibration(const QString& mapPath, const calfile::GeoCalibration& values)
{
    return writeCalibrationLines(mapPath, calfile::geoLines(values));
}

// A system's default calibration beside the map; returns its path.
inline QString writeCalibration(const QString& mapPath, CalSystem system)
{
    if (system == CalSystem::Geographic)
        return writeCalibration(mapPath, geoCalibration(mapPath));
    return writeCalibration(mapPath, metricCalibration(system, mapPath));
}

// A geographic calibration over a whole picture (the example map, 1600 ×
// 1200): 9.0°/9.1°/9.2° at x 100/800/1500, 48.3°/48.2°/48.1° at y 75/600/1125,
// straight courses sampled every 50 pixels over the picture. Written beside
// the map; returns its path (empty when it could not be written).
inline QString writeWholeMapGeoCalibration(const QString& mapPath)
{
    const QSize size = QImageReader(mapPath).size();
    const int bN = size.width() / 50 + 2, lN = size.height() / 50 + 2;
    calfile::GeoCalibration v = geoCalibration(mapPath);
    const std::array<qint32, 3> x{100, 800, 1500}, y{75, 600, 1125};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            v.points[3 * i + j].xPix = x[j];
            v.points[3 * i + j].yPix = y[i];
        }
    v.bN = bN;
    v.lN = lN;
    // The courses' samples must outlive the writing.
    std::array<std::vector<qint32>, 3> bSamples, lSamples;
    for (std::size_t i = 0; i < 3; ++i) {
        bSamples[i].assign(std::size_t(bN) + 1, y[i]);
        lSamples[i].assign(std::size_t(lN) + 1, x[i]);
        v.bCourses[i] = {0, float(y[i]), 0, 1, bSamples[i]};
        v.lCourses[i] = {float(x[i]), 0, 0, 1, lSamples[i]};
    }
    return writeCalibration(mapPath, v);
}

}  // namespace testenv
