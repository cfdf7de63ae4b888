// Calibration files for the example map Karte.bmp, written as the calibration
// tool writes them (Windows-1252, CR LF).
#pragma once

#include "platform/runtime/Cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testenv {

// A UTM grid of 1 km at 4 m per pixel, turned by tan 0.0125.
inline QStringList exampleUtmCalibration()
{
    return {QStringLiteral("ID = UTM - Koordinaten für Karte: Karte.bmp"),
            QStringLiteral("Grid = UTM Zone:32 Mittelmeridian:9 D:ETRS 89 R: 496000 H: 5326000"),
            QStringLiteral("Inclin =  .0125"), QStringLiteral("Gwidth =  1000"), QStringLiteral("Div =  1000"),
            QStringLiteral("nLabel =  1"), QStringLiteral("Font = Arial Sz = 8\r"), QStringLiteral("VG = 12"),
            QStringLiteral("HG = 15"), QStringLiteral("RA = 1"), QStringLiteral("Xmap = 200"),
            QStringLiteral("Ymap = 150"), QStringLiteral("Xline = 250"), QStringLiteral("Yline = 250"),
            QStringLiteral("PixPerMeter = .25"), QStringLiteral("Typ = 15"), QStringLiteral("LnStil = 0"),
            QStringLiteral("Transparenz =Wahr"), QStringLiteral("Points of Reference:"),
            QStringLiteral("i                xUTM             yUTM          xPix        yPix"),
            QStringLiteral("0 ; 496500 ; 5326700 ;   323 ;    87"), QStringLiteral("1 ; 497500 ; 5325700 ;   573 ;   337"),
            QStringLiteral("2 ; 000000 ; 0000000 ; 00000 ; 00000"), QStringLiteral("3 ; 000000 ; 0000000 ; 00000 ; 00000"),
            QStringLiteral("END")};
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
