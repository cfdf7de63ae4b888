// The calibration file that the calibration tool writes beside a map image
// and both programs read: its key texts and columns, and its one reading.
// The layout is the contract between the two programs, so it lives here
// once; common/CalibrationFileWriter.h writes it.
//
// The reading has two layers. `entries` tells what each line is (the key
// tests, in the order of the program that reads), and the field readers
// below cut and convert a line's values; both programs' readers walk the
// entries and map each to their own state, step by step, so that a failure
// stops at its own field as before. `parse` folds the same entries into one
// value (`Calibration`) for anything that wants the file's content whole.
// Where the two programs read differently, `ReadOptions` names it.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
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


// --- The one reading of a file --------------------------------------------------------
// The grid kinds, numbered as both programs' Map.Grid.
enum class System : std::int16_t { None = 0, Geographic = 18, Utm = 20, GaussKrueger = 22 };

bool isMetric(System system);

// What a line is: the first key test that fits it decides.
enum class Key {
    None,  // passed over ("Points of Reference:", column heads, "Typ", "END", empty lines, keys a program does not read)
    Id,
    Grid,  // the grid line; its entry carries the kind it names
    Lat0,
    Gwidth,
    Div,
    Font,
    VG,
    HG,
    RA,
    LnStil,
    LnBreite,
    NLabel,
    Transp,
    Inclin,
    Xmap,
    Ymap,
    Xline,
    Yline,
    PixPerMeter,
    Corner,  // "0" … "3" of a metric file
    Point,  // "R1" … "R9" of a geographic file
    BParm,
    LParm,
    BCourse,  // "b1" … "b3"
    LCourse,  // "l1" … "l3"
};

// Where the two programs read the same file differently. Each difference is
// one field; `kMainProgram` and `kCalibrationTool` hold the two readings.
struct ReadOptions {
    // The keys a program takes and the order it tests them in:
    // MainProgram: "ID =", "Grid", "Gwidth", "Div", "Font", "VG", "HG", "RA",
    //   "LnStil", "LnBreite", "nLabel", "Transp"; then only for a metric kind
    //   "Inclin", "Xmap", "Ymap", "Xline", "Yline", "PixPerMeter" and the
    //   corner lines, only for the geographic kind "BParm", "LParm", the point
    //   lines and the course lines "b" and "l".
    // CalibrationTool: "ID =", "Grid", "Lat_0", "Inclin", "Gwidth", "Div",
    //   "nLabel", "Font", "HG", "RA", "Xmap", "Ymap", "Xline", "Yline",
    //   "LnStil", "Transp"; then the point lines (geographic) or the corner
    //   lines (metric). It passes over "VG", "LnBreite", "PixPerMeter", the
    //   line headers and the courses, which it computes anew.
    enum class KeyOrder { MainProgram, CalibrationTool } keyOrder = KeyOrder::MainProgram;
    // The metric zone text: up to "D:", after "Zone:" or "Z:" ("32
    // Mittelmeridian:9"); or up to "Mittelmeridian", after "Zone:" ("32"),
    // where a line without "Zone:" names no zone and one without
    // "Mittelmeridian" is a failure.
    enum class ZoneEnd { Datum, Meridian } zoneEnd = ZoneEnd::Datum;
    // The metric datum: before the character in front of "R: ", or before
    // "R:" (nothing when "R:" is missing or first).
    enum class DatumEnd { BeforeBlankAndR, BeforeR } datumEnd = DatumEnd::BeforeBlankAndR;
    // A metric file's "Div" is the grid spacing in metres (else the
    // graticule division, whatever the kind).
    bool metricDivIsSpacing = true;
    // A geographic grid line with "PKG" carries metric offsets (else it has
    // no degree form of its own).
    bool readsPkg = true;
    // The font name keeps the blank before "Sz" (else trimmed); a "Font" line
    // without "Sz =" fails whole (else the name fails and the size is read).
    bool fontNameKeepsBlank = false;
    // "HG" outside 0..15 becomes this; "VG" outside becomes 0.
    std::int16_t labelColourOutside = 7;
    // "nLabel = 0" means every line.
    bool zeroLabelStepIsOne = false;
    // A sibling program's file ("Kolvani" in its "ID =" line): its colour
    // numbers go through this, and it is never transparent. Null: such a
    // file reads as any other.
    std::int16_t (*siblingColour)(std::int16_t) = nullptr;
    // A corner line: an empty field reads as the boxes' initial texts
    // ("000000", "0000000", "00000", "00000"), and without ";" the y pixel
    // runs to the line's end (else 12 characters and empty stays empty).
    bool cornerBoxTexts = false;
    // "VG" and "HG" are brought into 0..15 (else taken as written: the
    // geographic file's "VG" is a scale factor).
    bool clampsColours = true;
};

inline constexpr ReadOptions kMainProgram{};
inline constexpr ReadOptions kCalibrationTool{ReadOptions::KeyOrder::CalibrationTool,
                                              ReadOptions::ZoneEnd::Meridian,
                                              ReadOptions::DatumEnd::BeforeR,
                                              false,
                                              false,
                                              true,
                                              0,
                                              true,
                                              nullptr,
                                              true};
// Every key as the writer wrote it, for writing it back
// (`calfile::calibrationLines`): the main program's keys, the tool's cuts,
// nothing bounded.
inline constexpr ReadOptions kAsWritten{ReadOptions::KeyOrder::MainProgram,
                                        ReadOptions::ZoneEnd::Meridian,
                                        ReadOptions::DatumEnd::BeforeR,
                                        false,
                                        false,
                                        true,
                                        0,
                                        false,
                                        nullptr,
                                        true,
                                        false};

// One line of the file and what it is. `system` is the grid kind known when
// the line was tested (for a grid line, the kind it names).
struct Entry {
    Key key = Key::None;
    System system = System::None;
    QString line;
    int number = 0;  // counted from 1 among the file's lines
};

// The grid kind a grid line names (GEO, UTM, GK asked in this order), or
// None when the line is no grid line.
System gridLineSystem(const QString& line);

// What each line is, in file order; empty lines are left out. `known` is the
// grid kind before the first line (a chooser's read keeps the last one);
// a grid line sets it, and "Lat_0" too where it is read.
std::vector<Entry> entries(const QStringList& lines, const ReadOptions& options, System known = System::None);

// Whether the entries name a grid kind (a grid line, or "Lat_0" where it is
// read). A file that names none (random bytes, an empty file) is no
// calibration: both programs say so with `noGridText` and show no grid.
bool namesGrid(const std::vector<Entry>& entries);
QString noGridText(const QString& path);

// --- Field readers (each raises the runtime's errors of its conversion) ---
// A key's number after the equals sign: its value, or its whole value.
double numberAfterEquals(const QString& line);
std::int32_t longAfterEquals(const QString& line);
std::int16_t intAfterEquals(const QString& line);
// The whole value from the 5th character ("VG =", "HG =", "RA =").
std::int16_t shortKeyValue(const QString& line);
// A colour line brought into 0..15 ("VG": 0 outside, "HG": the option's), a
// sibling file's number converted first.
std::int16_t colour(const QString& line, Key key, const ReadOptions& options, bool sibling);
// "nLabel" by the options.
std::int16_t labelStep(const QString& line, const ReadOptions& options);
// "Transp": False when the line holds "Falsch" (and for a sibling file, where
// the options say so).
bool transparent(const QString& line, const ReadOptions& options, bool sibling);
// The font line: name and size (exactly 0 becomes 8). One character after
// "Sz =" is skipped: the writer puts a blank there.
QString fontName(const QString& line, const ReadOptions& options);
float fontSize(const QString& line);

// The metric grid line. The zone text (nullopt where the options let a line
// without "Zone:" name none), the meridian caption as written (tool form),
// the datum (nullopt where the options find none), Rechtswert after "R:" and
// Hochwert after "H:".
std::optional<QString> zoneText(const QString& line, const ReadOptions& options);
QString meridianText(const QString& line);
std::optional<QString> metricDatum(const QString& line, const ReadOptions& options);
std::int32_t easting(const QString& line);
std::int32_t northing(const QString& line);
// The texts those two take their values from, as cut from the line (for the
// one reading of a coordinate value, common/MetricValue.h).
QString eastingText(const QString& line);
QString northingText(const QString& line);

// The geographic grid line: the degree form ("GMS", "DEC"; "DEC" too for a
// "PKG" line where it is read; else empty), the datum (at most 13
// characters after "D:", before any "F:"; nullopt without "D:").
QString degreeForm(const QString& line, const ReadOptions& options);
std::optional<QString> geoDatum(const QString& line);
// A "PKG" line's zone title ("Z:" up to "R:", not trimmed) and offsets.
struct PkgOffsets {
    QString title;
    double rechts = 0;
    double hoch = 0;
};
PkgOffsets pkgOffsets(const QString& line);
// A "PKG" line where the options read it: neither "GMS" nor "DEC" but "PKG".
bool isPkgLine(const QString& line, const ReadOptions& options);

// A corner line's four texts by the options (index in `index`).
struct CornerTextsRead {
    int index = 0;
    std::array<QString, 4> texts;  // Rechtswert, Hochwert, x pixel, y pixel
};
CornerTextsRead cornerTexts(const QString& line, const ReadOptions& options);

// The index of a point or course line: the digit in its second column.
std::int16_t lineIndex(const QString& line);

// A course line's start, lead and radius ("b1x10y5S0R1/…"): x and y as
// written, the lead after "S" and the radius after "R".
struct CourseStart {
    float x = 0;
    float y = 0;
    std::int16_t lead = 0;
    float R = 0;
};
CourseStart courseStart(const QString& line);

// --- The whole file as one value ---
struct Calibration {
    System system = System::None;
    // "ID =" line
    bool sibling = false;  // "Kolvani" in it
    QString mapPath;  // after "Karte: ", information only
    std::int16_t style = 0;  // after "Koordinaten -", the chosen line style
    // Grid line
    QString zone;  // as the options cut it
    QString meridian;  // the caption after "Mittelmeridian"
    QString datum;
    QString degreeForm;  // geographic: "GMS", "DEC" or empty
    bool pkg = false;
    PkgOffsets pkgOffsets;
    std::int32_t easting = 0;  // the reference point, metres
    std::int32_t northing = 0;
    // Metric grid
    double inclin = 0;
    std::int32_t gwidth = 0;
    std::int32_t xmap = 0, ymap = 0;
    float xline = 0, yline = 0;
    double pixPerMeter = 0;
    std::array<std::optional<CornerTextsRead>, 4> corners;
    // Graticule
    float div = 0;
    std::array<std::optional<PointColumns>, 9> points;  // R1 … R9
    LineHeader bHeader, lHeader;
    struct Course {
        CourseStart start;
        std::vector<std::int16_t> samples;  // index 0 unused
    };
    std::array<std::optional<Course>, 3> bCourses, lCourses;
    // Look
    std::int16_t nLabel = 1;
    QString font;
    float fontSize = 0;
    std::int16_t vg = 0, hg = 0, ra = 0, lnBreite = 0, lnStil = 0;
    bool transparent = false;
    // A field that failed keeps its start value; each failure in file order.
    struct Failure {
        int line = 0;  // counted from 1 among the file's lines
        int number = 0;
        QString description;
    };
    std::vector<Failure> failures;
};

// The file's lines as one value, read by the options.
Calibration parse(const QStringList& lines, const ReadOptions& options);

}  // namespace calfile
