// Writing a calibration file: its name beside the map, the number form and
// the lines of both kinds, laid out as both programs' readers expect them
// (common/CalibrationFile.h reads them). The builders are pure: they take
// the values and give the lines, so the golden files under
// tests/fixtures/calibration pin the layout down byte for byte.
//
// A line that the layout ends with an extra carriage return ("CR CR LF")
// carries that CR at the end of its text; the file writer adds CR LF to
// every line.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>

namespace calfile {

// The extra carriage return of the marked lines.
inline const QString kExtraCR = QStringLiteral("\r");

// The map path up to and including the first "." of its file name (not of
// a folder's name: "karten/a.b/Karte.bmp" gives "karten/a.b/Karte."); the
// empty text when the file name has no ".".
QString baseName(const QString& mapPath);

// The file number form: a blank before a number that is not negative, "."
// as decimal point, no zero before it (" .5"); 7 significant digits for a
// float, 15 for a double. Trimmed: without the blank.
QString number(double value);
QString number(float value);
QString number(long long value);
QString trimmedNumber(double value);
QString trimmedNumber(float value);
QString trimmedNumber(long long value);

// Items in print zones of 14 columns: each further item starts at the next
// zone (columns 15, 29, …), no blanks after the last.
QString printZones(const QStringList& items);

// --- metric kind --------------------------------------------------------------------
// The texts of one corner's four boxes, as typed.
struct CornerTexts {
    QString easting = QStringLiteral("000000");
    QString northing = QStringLiteral("0000000");
    QString xPix = QStringLiteral("00000");
    QString yPix = QStringLiteral("00000");
};

// "0 ; 496500 ; 5326700 ;   123 ;    87": the texts right-aligned in 6, 7,
// 5 and 5 characters (a longer text whole).
QString cornerLine(int corner, const CornerTexts& texts);

struct MetricCalibration {
    bool gaussKrueger = false;  // else UTM
    std::int16_t style = 0;  // the chosen line style, named in line 1 when above 0
    QString mapPath;
    QString zone;  // as typed, trimmed
    QString meridian;  // the meridian label as shown
    QString datum;
    qint32 easting = 0;  // the grid crossing at (xMap, yMap), metres
    qint32 northing = 0;
    double inclin = 0;
    qint32 gwidth = 0;  // spacing, metres
    float div = 0;
    std::int16_t nLabel = 0;
    QString font;
    float fontSize = 0;
    std::int16_t cornerCode = 0;  // "VG"
    std::int16_t colour = 0;  // "HG"
    std::int16_t width = 0;  // "RA"
    qint32 xMap = 0;
    qint32 yMap = 0;
    float lineSpacing = 0;  // pixels, "Xline" and "Yline"
    double pixPerMeter = 0;
    std::int16_t lineStyle = 0;  // "LnStil"
    bool transparent = false;
    std::array<CornerTexts, 4> corners;  // a, b, c, d
};

// Lines 1 to 25 of a metric file, values written as given.
QStringList metricLines(const MetricCalibration& values);

// --- geographic kind -------------------------------------------------------------------
struct GeoPointLine {
    QString lonText;  // degree texts; a typed double quote becomes "¨"
    QString latText;
    qint32 xPix = 0, yPix = 0, xTxt = 0, yTxt = 0;
};

// A point line "R1" to "R9": the fields at columns 1, 5, 20, 35, 43, 52 and
// 60 of 80 blanks, pixels as six digits, then trimmed. A negative pixel
// takes seven characters.
QString pointLine(int n, const GeoPointLine& point);

// "BParm = T1S5N9" (key "BParm" or "LParm").
QString lineHeaderLine(const QString& key, std::int16_t T, float S, qint32 N);

// A course line "b1x10y5S0R1/5/5/…/": kind letter and line number, the
// start, lead and radius, then every sample from index 1 and a final "/".
struct CourseLine {
    float x = 0;
    float y = 0;
    qint32 lead = 0;
    float R = 0;
    std::span<const qint32> samples;  // index 0 unused
};
QString courseLine(QChar kind, int line, const CourseLine& course);

struct GeoCalibration {
    std::int16_t style = 0;
    QString mapPath;
    QString datum;
    QString format;  // "GMS", "DEC" or empty
    float div = 0;
    std::int16_t nLabel = 0;
    QString font;
    float fontSize = 0;
    qint32 scaleFactor = 1;  // "VG"
    std::int16_t colour = 0;
    std::int16_t width = 0;
    std::int16_t lineStyle = 0;
    bool transparent = false;
    std::array<GeoPointLine, 9> points;  // R1 to R9
    std::int16_t bT = 0, lT = 0;  // line 1 of each family
    float bS = 0, lS = 0;
    qint32 bN = 0, lN = 0;
    std::array<CourseLine, 3> bCourses;  // latitude lines 1 to 3
    std::array<CourseLine, 3> lCourses;
};

// Lines 1 to 32 of a geographic file.
QStringList geoLines(const GeoCalibration& values);

// The lines of a parsed calibration (read with `kAsWritten`), metric or
// geographic by its system: a file read and written back keeps its bytes.
// A value of no system gives no lines.
struct Calibration;
QStringList calibrationLines(const Calibration& value);

// Writes the lines, each followed by CR LF, in Windows-1252, whole through
// a temporary file and a rename: a failure leaves an old file as it was. In
// the first line (the map path, information only) a character without a
// Windows-1252 byte is written as "?"; elsewhere it fails the write.
void writeFile(const QString& path, QStringList lines);

}  // namespace calfile
