// The calibration file that the calibration tool writes beside a map image
// and both programs read: its key texts and columns, and the low-level
// reading both readers share. The layout is the contract between the two
// programs, so its texts live here once.
//
// Each program keeps its own line loop: the two test the keys in other
// orders and clamp differently, so only the pieces below are shared. The
// calibration tool's writer (number form, line builders, name rule) belongs
// here too.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace calfile {

// --- Key texts, exactly as written (blanks included) ---
inline const QString kId = QStringLiteral("ID =");
inline const QString kKolvani = QStringLiteral("Kolvani");
inline const QString kGrid = QStringLiteral("Grid");
inline const QString kGeo = QStringLiteral("GEO");
inline const QString kUtm = QStringLiteral("UTM");
inline const QString kGk = QStringLiteral("GK");
inline const QString kZone = QStringLiteral("Zone:");
inline const QString kZ = QStringLiteral("Z:");
inline const QString kDatum = QStringLiteral("D:");
inline const QString kRechts = QStringLiteral("R:");
inline const QString kHoch = QStringLiteral("H:");
inline const QString kFormat = QStringLiteral("F:");
inline const QString kGms = QStringLiteral("GMS");
inline const QString kDec = QStringLiteral("DEC");
inline const QString kPkg = QStringLiteral("PKG");
inline const QString kGwidth = QStringLiteral("Gwidth");
inline const QString kDiv = QStringLiteral("Div");
inline const QString kFont = QStringLiteral("Font");
inline const QString kSize = QStringLiteral("Sz =");
inline const QString kVG = QStringLiteral("VG");
inline const QString kHG = QStringLiteral("HG");
inline const QString kRA = QStringLiteral("RA");
inline const QString kLnStil = QStringLiteral("LnStil");
inline const QString kLnBreite = QStringLiteral("LnBreite");
inline const QString kNLabel = QStringLiteral("nLabel");
inline const QString kTransp = QStringLiteral("Transp");
inline const QString kFalse = QStringLiteral("Falsch");
inline const QString kInclin = QStringLiteral("Inclin");
inline const QString kXmap = QStringLiteral("Xmap");
inline const QString kYmap = QStringLiteral("Ymap");
inline const QString kXline = QStringLiteral("Xline");
inline const QString kYline = QStringLiteral("Yline");
inline const QString kPixPerMeter = QStringLiteral("PixPerMeter");
inline const QString kBParm = QStringLiteral("BParm");
inline const QString kLParm = QStringLiteral("LParm");

// The seconds mark of degree texts (Windows-1252 code 168) in place of a
// double quote.
inline constexpr QChar kSecondsMark = QChar(0x00A8);

// --- Columns, counted from 1 ---
// A metric corner line without ";": four fields of 12 characters.
inline constexpr int kCornerWidth = 12;
inline constexpr int kCornerRechtsCol = 12, kCornerHochCol = 24, kCornerXCol = 36, kCornerYCol = 48;
// A geographic point line "R1" … "R9".
inline constexpr int kDegreeWidth = 14, kPixelWidth = 7;
inline constexpr int kLonCol = 5, kLatCol = 20, kXPixCol = 35, kYPixCol = 43, kXTxtCol = 52, kYTxtCol = 60;

// --- Reading ---
// The lines of a file in Windows-1252. A line ends at CR, CR LF or a lone LF
// (a file edited on Linux); the extra CR of "CR CR LF" gives an empty line.
// A file that cannot be read raises the runtime's file errors.
QStringList readLines(const QString& path);

// Case-sensitive: does the line hold `what` anywhere?
bool contains(const QString& line, const QString& what);
bool beginsWith(const QString& line, const QString& what);

// The text after the first "=" (the whole line without one), blanks removed
// at both ends.
QString afterEquals(const QString& line);

// The leading number of a text, "." as decimal point, blanks skipped; 0 when
// there is none. No locale applies.
double value(const QString& text);
// That number rounded half to even; out of the type's range is error 6.
std::int16_t wholeInt(const QString& text);
std::int32_t wholeLong(const QString& text);
// A text that must be a whole number as a whole (blanks around it allowed);
// anything else, the empty text included, is error 13.
std::int32_t strictWhole(const QString& text);

// `width` characters from column `col` (fewer at the line's end; "" beyond it).
QString column(const QString& line, int col, int width);
// The same with blanks removed at both ends.
QString trimmedColumn(const QString& line, int col, int width);

// The text between the first `from` and the first `to` of the line, as the
// readers cut it: a `to` before the end of `from` (or missing) is error 5.
QString between(const QString& line, const QString& from, const QString& to);

// A metric corner line: index, Rechtswert and Hochwert texts, pixel.
struct CornerLine {
    int index = 0;
    QString rechts;
    QString hoch;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
// Reads a corner line, blanks removed at both ends: split at ";" (fewer than
// five fields is error 5030), else in fixed columns.
CornerLine readCornerLine(const QString& line);

// The raw texts of a geographic point line, each with blanks removed.
struct PointColumns {
    QString lon, lat;
    QString xPix, yPix, xTxt, yTxt;
};
PointColumns pointColumns(const QString& line);
// A point's label position from its column: a value below 1 (not written)
// puts the label `offset` pixels beside the point.
std::int32_t labelPosition(const QString& column, std::int32_t pixel, int offset);

// The header of a family of graticule lines, "T1S12.5N300": kind of line
// (1 bent, 2 straight), pixel step between samples and number of samples.
struct LineHeader {
    std::int16_t T = 0;
    float S = 0;
    std::int16_t N = 0;
};
// `text` is the part after the equals sign.
LineHeader readLineHeader(const QString& text);

// The course of a graticule line: the whole values after its first "/",
// each followed by "/", into row[1], row[2], …; at most n of them and never
// beyond the row. Stops where no further "/" follows or only "/" remains.
void readCourse(const QString& line, int n, std::vector<std::int16_t>& row);

}  // namespace calfile
