// What both GPS reader targets share: an open map with an empty entry table
// (the conflict test walks it), and its calibration written and read per
// input, so every input meets a UTM zone-32 grid or a geographic one (both
// WGS-84) as the tests' fixture maps have them.
#pragma once

#include "FuzzSupport.h"

#include "coordinates/CalFile.h"
#include "coordinates/GridMenus.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "exchange/frmGPS.h"
#include "mapview/Map.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"

#include <QDir>
#include <QFile>

namespace gpsfuzz {

// Builds two calibrations as lists of text lines, writes the chosen one to a file and has the
// program's own reader load it into the global grid state. init() runs once per process and
// prepares the map folder, the entry table and the map size. useGrid() runs before each input is
// read and needs that folder to exist. The lists leave out the line ends, which useGrid() adds,
// though some lines carry a CR of their own.
inline QStringList utmCalibration()
{
    // These numbers depend on each other. Point 0 lies 1000 m east and 1000 m south of the
    // reference 500000/5330000; at .1 pixel a metre that is 100 pixels from Xmap/Ymap 100, hence
    // 200/200.
    return {QStringLiteral("ID = UTM - Koordinaten für Karte: Karte.bmp"),
            QStringLiteral("Grid = UTM Zone:32 Mittelmeridian:9 D:WGS-84 R: 500000 H: 5330000"),
            QStringLiteral("Inclin =  0"), QStringLiteral("Gwidth =  1000"), QStringLiteral("Div =  1000"),
            QStringLiteral("nLabel =  1"), QStringLiteral("Font = Arial Sz = 8\r"), QStringLiteral("VG = 12"),
            QStringLiteral("HG = 15"), QStringLiteral("RA = 1"), QStringLiteral("Xmap = 100"),
            QStringLiteral("Ymap = 100"), QStringLiteral("Xline = 100"), QStringLiteral("Yline = 100"),
            QStringLiteral("PixPerMeter = .1"), QStringLiteral("Typ = 15"), QStringLiteral("LnStil = 0"),
            QStringLiteral("Transparenz =Wahr"), QStringLiteral("Points of Reference:"),
            QStringLiteral("i             xUTM          yUTM          xPix          yPix"),
            QStringLiteral("0 ; 501000 ; 5329000 ;   200 ;   200"), QStringLiteral("1 ; 505000 ; 5325000 ;   600 ;   600"),
            QStringLiteral("2 ; 000000 ; 0000000 ; 00000 ; 00000"), QStringLiteral("3 ; 000000 ; 0000000 ; 00000 ; 00000"),
            QStringLiteral("END")};
}

// Longitude lines 9.0, 9.1, 9.2 at x 100, 500, 900; latitude lines 48.3,
// 48.2, 48.1 at y 75, 375, 675; straight. Marked lines end in CR CR LF, as the
// calibration tool writes them.
inline QStringList geoCalibration()
{
    QStringList lines{QStringLiteral("ID = geografische Koordinaten für Karte: Karte.bmp"),
                      QStringLiteral("Grid = GEO D:WGS-84 F: DEC\r"), QStringLiteral("Div = .1\r"),
                      QStringLiteral("nLabel =  1"), QStringLiteral("Font = Arial Sz = 8\r"), QStringLiteral("VG = 1"),
                      QStringLiteral("HG = 15"), QStringLiteral("RA = 1"), QStringLiteral("Typ = 18"),
                      QStringLiteral("LnStil = 0"), QStringLiteral("Transp =Wahr"), QStringLiteral("Points of Reference:"),
                      QStringLiteral("i   Long           Lat            xPix    yPix     xTxt    yTxt")};
    const int xs[] = {100, 500, 900}, ys[] = {75, 375, 675};
    const char* lons[] = {"+009,000000", "+009,100000", "+009,200000"};
    const char* lats[] = {"+ 48,300000", "+ 48,200000", "+ 48,100000"};
    int n = 0;
    // Latitude is the outer loop, so R1 to R3 share y 75, and R4 is longitude 9.0, latitude 48.2
    // at 000100/000375.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            ++n;
            // The padding keeps fixed columns: longitude starts at offset 4, latitude at 19, the
            // pixels at 34.
            QString l = QStringLiteral("R%1").arg(n).leftJustified(4) + QString::fromLatin1(lons[j]).leftJustified(15)
                        + QString::fromLatin1(lats[i]).leftJustified(15)
                        + QStringLiteral("%1  %2   000000  000000").arg(xs[j], 6, 10, QLatin1Char('0')).arg(ys[i], 6, 10, QLatin1Char('0'));
            lines << l + QLatin1Char('\r');
        }
    lines << QString() << QStringLiteral("BParm = T1S50N21") << QStringLiteral("LParm = T2S50N16");
    // The 21 and 16 repeats must match N21 and N16 above. Repeating one value keeps a line
    // straight: the first b line is b1x0y75S0R1 followed by /75 21 times and a closing slash.
    for (int i = 0; i < 3; ++i) {
        QString b = QStringLiteral("b%1x0y%2S0R1").arg(i + 1).arg(ys[i]);
        for (int k = 0; k < 21; ++k)
            b += QStringLiteral("/%1").arg(ys[i]);
        QString l = QStringLiteral("l%1x%2y0S0R1").arg(i + 1).arg(xs[i]);
        for (int k = 0; k < 16; ++k)
            l += QStringLiteral("/%1").arg(xs[i]);
        lines << b + QLatin1Char('/') << l + QLatin1Char('/');
    }
    lines << QStringLiteral("END");
    return lines;
}

inline void init()
{
    // Has to come first, because workDir() uses the temporary folder created here.
    fuzz::init();
    QDir map(fuzz::workDir() + QStringLiteral("/map"));
    // writeInput() creates no folders and aborts if it cannot open its file, so map/ must exist
    // before useGrid() writes into it.
    map.mkpath(QStringLiteral("."));
    doc::strMapPath = map.filePath(QStringLiteral("Karte.bmp"));
    doc::Open_Tabelle(0);
    // The calibration points must fit inside this size; the outermost lie at x 900 and y 675.
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
}

// Reads the calibration of the grid the input's first byte chooses.
inline void useGrid(bool geographic)
{
    // Callers only look at the choosing byte and leave it in the input: a file starting with R
    // (0x52, even) gets the UTM grid, one starting with 1 (0x31, odd) the geographic one.
    QByteArray bytes;
    for (const QString& l : geographic ? geoCalibration() : utmCalibration())
        bytes += vb::cp1252::encode(l) + "\r\n";
    coordinates::strCalFile = fuzz::writeInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                               size_t(bytes.size()), QStringLiteral("map/Karte.cal"));
    // Drops the previous input's grid, so that it cannot stay in force if this read fails.
    Map->Grid = 0;
    Read_CalFile();
    vb::ignoreErrors([] { Get_GridTyp_Text(); });
}

}  // namespace gpsfuzz
