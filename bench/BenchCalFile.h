// A geographic calibration file for the benchmarks: three lines of latitude
// and three of longitude across a large map, each with a course of step 1,
// as the calibration tool writes them for a scanned map.
#pragma once

#include "platform/runtime/FileOps.h"

#include <QString>
#include <QStringList>

#include <array>

namespace bench {

inline QString courseLine(char kind, int i, int start, int count, int base)
{
    QString line = QStringLiteral("%1%2x1y%3S0R1").arg(QLatin1Char(kind)).arg(i).arg(start);
    line.reserve(count * 6);
    for (int k = 0; k < count; ++k)
        line += QLatin1Char('/') + QString::number(base + (k * 7) / 1000);
    return line + QLatin1Char('/');
}

// Longitudes 9°20', 9°25', 9°30' and the three latitudes (GMS texts, north
// first), 100 pixels inside the map's edges and evenly spread; `div` as the
// file writes it.
inline void writeGeoCalFile(const QString& path, int width, int height, const QString& div,
                            const std::array<const char*, 3>& lats = {"+ 50°36'00,00", "+ 50°33'00,00",
                                                                      "+ 50°30'00,00"})
{
    const QString mark = QStringLiteral("\u00a8");
    QStringList lines{QStringLiteral("ID = geografische Koordinaten für Karte: Karte.bmp"),
                      QStringLiteral("Grid = GEO D:Potsdam F: GMS"), QString(), QStringLiteral("Div = ") + div,
                      QString(), QStringLiteral("nLabel =  1"), QStringLiteral("Font = Arial Sz = 8"), QString(),
                      QStringLiteral("VG = 1"), QStringLiteral("HG = 15"), QStringLiteral("RA = 1"),
                      QStringLiteral("Typ = 18"), QStringLiteral("LnStil = 0"), QStringLiteral("Transp =Wahr"),
                      QStringLiteral("Points of Reference:"),
                      QStringLiteral("i   Long           Lat            xPix    yPix     xTxt    yTxt")};
    const char* lons[] = {"+009°20'00,00", "+009°25'00,00", "+009°30'00,00"};
    const int dx = (width - 200) / 2, dy = (height - 200) / 2;
    for (int k = 0; k < 9; ++k) {
        const int i = k / 3, j = k % 3;
        lines << QStringLiteral("R%1  %2%3 %4%5 %6  %7   000000  000000")
                     .arg(k + 1)
                     .arg(QString::fromUtf8(lons[j]), mark, QString::fromUtf8(lats[std::size_t(i)]), mark)
                     .arg(100 + j * dx, 6, 10, QLatin1Char('0'))
                     .arg(100 + i * dy, 6, 10, QLatin1Char('0'))
              << QString();
    }
    lines << QString() << QStringLiteral("BParm = T2S1N%1").arg(width) << QStringLiteral("LParm = T2S1N%1").arg(height);
    for (int i = 1; i <= 3; ++i) {
        lines << courseLine('b', i, 100 + (i - 1) * dy, width, 100 + (i - 1) * dy);
        lines << courseLine('l', i, 1, height, 100 + (i - 1) * dx);
    }
    lines << QStringLiteral("END");
    vb::writeTextLines(path, lines);
}

}  // namespace bench
