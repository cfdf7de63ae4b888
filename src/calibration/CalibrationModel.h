// The calibration being made: the reference points, the three latitude and
// three longitude lines of a graticule with their pixel courses, and the
// grid's settings, as module state of the tool's geometry module. The
// dialog, the map window, the reader and the writers all work on this one
// state; nothing passes between them but point, line and kind numbers.
//
// Pixel values in the records and courses are 32-bit, as in the map
// window, so maps wider than 32767 pixels can be calibrated; the sample
// counts of the courses follow them.
#pragma once

#include "platform/runtime/FixedText.h"
#include "platform/runtime/VbError.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiklon {

// The hemisphere letters that name a coordinate's kind in the calibration's
// degree texts.
inline constexpr std::int16_t kLatitude = 'B';
inline constexpr std::int16_t kLongitude = 'L';
// The error number of a division by zero.
inline constexpr int kDivisionByZero = 11;

// One reference point: a geographic point P1 to P9, or a metric corner read
// from a calibration file.
struct GeoRfptRecord {
    qint32 xPix = 0;  // map pixel; 0: not placed
    qint32 yPix = 0;
    qint32 xTxt = 0;  // map pixel of the point's coordinate box
    qint32 yTxt = 0;
    double Lon = 0;  // degrees east (a metric corner: the easting)
    double Lat = 0;  // degrees north (a metric corner: the northing)
    vb::FixedText<50> InfoText;  // "P1", CR LF, "Länge :" text, CR LF, "Breite:" text
    vb::FixedText<15> LonText;  // in the current degree form (a corner: as typed)
    vb::FixedText<15> LatText;
};

// A point's place in the dialog's point schematic.
struct RefPointRecord {
    vb::FixedText<3> Name;  // "P1 " to "P9 "
    bool Status = false;  // defined: its degrees and pixel are taken
    // The hit box in the schematic: drawn position - 10 to + 15.
    std::int16_t xPic = 0;
    std::int16_t yPic = 0;
    std::int16_t xPic2 = 0;
    std::int16_t yPic2 = 0;
};

// One latitude ("B") or longitude ("L") line of the graticule, as the line
// fit computes it.
struct GeoLineParam {
    float x = 0;  // circle centre, or a straight line's first sample
    float y = 0;
    float R = 0;  // circle radius; 1 for a straight line
    std::int16_t T = 0;  // 0 not fitted, 1 straight, 2 or -2 circle
    double Grad = 0;  // the line's degrees
    vb::FixedText<15> Label;  // "-", "B" or "L", then the degree text
    float S = 0;  // pixels between two course samples
    qint32 Lead = 0;  // straight lines: steps from the first sample to the middle point
    qint32 N = 0;  // number of course samples
};

// A graticule line computed for drawing.
struct GeoGridLine {
    float x0 = 0;  // its first point, map pixels
    float y0 = 0;
    float t = 0;  // 0 on fitted line 1 of its family, 1 on line 3
    float Grad = 0;
    vb::FixedText<15> Label;
};

// A point of a drawn graticule line; (-10000, -10000) is no point.
struct GridPoint {
    qint32 x = 0;
    qint32 y = 0;
};

// The pixel courses of lines 1 to 3 of a family: entry (line, j) is the y
// of latitude line `line` (or the x of a longitude line) at sample j, from
// 1; index 0 of either dimension stays unused.
struct CourseArray {
    std::array<std::vector<qint32>, 4> lines;
    // Samples 0 to n for each line, zeros kept where values were.
    void resize(int n)
    {
        for (std::vector<qint32>& line : lines)
            line.resize(std::size_t(n + 1), 0);
    }
    int upperBound() const { return int(lines[0].size()) - 1; }
    // Sample j of line `line`; outside the array the runtime's 9.
    qint32 at(int line, int j) const
    {
        if (line < 0 || line > 3 || j < 0 || j >= int(lines[std::size_t(line)].size()))
            vb::raise(vb::err::SubscriptOutOfRange);
        return lines[std::size_t(line)][std::size_t(j)];
    }
};

// Element i of a model array; outside it the runtime's 9, as the
// original's arrays had it (a graticule not yet computed, say).
template <typename Vector>
auto& element(Vector& v, int i)
{
    if (i < 0 || i >= int(v.size()))
        vb::raise(vb::err::SubscriptOutOfRange);
    return v[std::size_t(i)];
}

// --- the records ----------------------------------------------------------------
// P1 to P9 at indexes 1 to 9 (0 to 3 the corners after a metric file).
inline std::vector<GeoRfptRecord> arrGeoRfPkt;
inline std::vector<RefPointRecord> arrRefPkt;
// Latitude lines 1 (top) to 3, longitude lines 1 (left) to 3.
inline std::vector<GeoLineParam> arrBParm;
inline std::vector<GeoLineParam> arrLParm;
inline CourseArray arrBCourse;  // samples along x
inline CourseArray arrLCourse;  // samples along y
// The point numbers of the line last named by Get_RfptName, at 1 to 3.
inline std::array<std::int16_t, 4> arrGeoA{};
inline std::array<std::int16_t, 4> arrGeoB{};
// The computed graticule: lines 1 to n, points [line][point].
inline std::vector<GeoGridLine> arrBGridLines;
inline std::vector<GeoGridLine> arrLGridLines;
inline std::vector<std::vector<GridPoint>> arrBGridPts;
inline std::vector<std::vector<GridPoint>> arrLGridPts;
// The largest sample count of each family.
inline qint32 nBCourseMax = 0;
inline qint32 nLCourseMax = 0;

// --- the grid's settings ------------------------------------------------------------
inline qint32 nGwidth = 0;  // metric spacing, metres ("Gwidth")
inline float dDiv = 0;  // graticule interval, degrees; 0: not set ("Div")
inline QString strGeoText3;  // the interval's text as the spacing list shows it ("30'", " .25°")
inline std::int16_t nLabel = 0;  // label every n-th line
inline QString strGridFont;  // the file's label font ("Font")
inline float dGridFontSize = 0;  // its size, points ("Sz =")
inline std::int16_t nGridHG = 0;  // standard colour of the lines
inline std::int16_t nGridRA = 0;  // line width, pixels
// The width as the read file holds it ("RA = 0"): a save writes it back
// while nGridRA is still the width it was read as.
inline std::optional<std::int16_t> nGridRAFile;
// A width as drawn and read: 1 to 10 pixels.
inline std::int16_t drawnWidth(std::int16_t width)
{
    return std::clamp<std::int16_t>(width, 1, 10);
}
// The width a save writes.
inline std::int16_t savedWidth()
{
    return nGridRAFile && drawnWidth(*nGridRAFile) == nGridRA ? *nGridRAFile : nGridRA;
}
inline std::int16_t nGridLnStil = 0;  // draw style of the lines
inline bool bGridTransparent = false;  // metric lines drawn not-xor
inline QString strKartendatum;  // datum name ("D:")
inline QString strZone;  // metric zone text, "32T" or "4"
inline std::int16_t nZoneIndex = 0;
inline std::int16_t nZonen = 0;  // zones the map spans; 2 or more: a file per zone
inline std::int16_t nMeridian = 0;  // the zone's central meridian, whole degrees
inline QString strMeridian;  // its text, " 9"
// The meridian label's caption as the calibration file wrote it ("12°",
// " 9°", "9") and the zone text it was read with.
inline QString strMeridianRead;
inline QString strZoneRead;
// The metric grid.
inline qint32 nGridXmap = 0;  // map pixel of the grid's reference crossing
inline qint32 nGridYmap = 0;
inline qint32 nGridX0 = 0;  // its easting and northing, metres
inline qint32 nGridY0 = 0;
inline qint32 nGridX1 = 0;  // its window position, written by the redraw
inline qint32 nGridY1 = 0;
inline float dGridXline = 0;  // spacing of the lines, map pixels
inline float dGridYline = 0;
inline double dInclin = 0;  // tangent of the grid's rotation
inline double dPixPerMeter = 0;
inline double dMeterPerPix = 0;  // metres per map pixel, as the metric preview fits it
inline double dGridDist = 0;  // metres per map pixel
// Degree texts in decimal degrees (true) or degrees, minutes and seconds.
inline bool nGeoFormat = false;
inline QString strGeoText1;  // empty longitude and latitude templates
inline QString strGeoText2;
inline bool bGeoLinesComplete = false;  // all six lines fitted
inline bool bGeoCalLoaded = false;  // the dialog is preset from a geographic file

// --- reference points -----------------------------------------------------------------
// Creates every point, line and course array afresh and empty (courses as
// wide and high as the map plus 2) and sets the course maxima and dDiv to 0.
void Dim_Geo_Linien();
// Clears every reference point, the lines and the grid kind; with `bAsk`
// only after Yes to the question. Redraws the map.
void Reset_RefPoints(bool bAsk);
// Clears point n (0 to 9): not defined, no pixel, no degrees, blank texts.
// An index outside the records is passed over.
void Clear_RefPoint(int n);
// The caption of point n as the dialog shows it: its name, or "P<n>" for a
// point named nothing; empty outside the records.
QString refPointCaption(int n);
// Whether P1 to P9 are all defined; sets the dialog's save button to match.
bool Set_RfptButtons();
// The names and numbers of line nLine (1 to 3) of kind nKind ("B" rows,
// "L" columns, as character codes); the numbers also go to arrGeoA or
// arrGeoB. Another kind or line leaves everything as it was.
void Get_RfptName(std::int16_t nLine, std::int16_t nKind, QString& sName1, QString& sName2, QString& sName3,
                  std::int16_t& nPkt1, std::int16_t& nPkt2, std::int16_t& nPkt3);
// Checks a stored degree text against the template of its kind ("L_DEC",
// "L_GMS", "B_DEC", "B_GMS"; any other kind fits) and offers a repair from
// point n's degrees in the current form. `text` comes back trimmed, and
// repaired when the user agreed. 1 when it fits, -1 when not.
int Check_Referenzpunkte(QString& text, const QString& kind, std::int16_t n);
// The point number 1 to 9 that a text beginning "P1" to "P9" names; any
// other text shows a message and gives -1.
std::int16_t Get_RfptNumber(const QString& name);
// The dialog's point page after a reset (only while the dialog is loaded).
void Reset_RfptDisplay();

// --- the geographic line fit ----------------------------------------------------------
// Fits latitude line nB and longitude line nL (1 to 3) through their
// points, straight or as an arc, after completing a missing middle point of
// the four-corner scheme while the dialog is open; rebuilds the courses of
// both families (calibration/GeoReference.h).
void Make_Ref_Geolines(std::int16_t nB, std::int16_t nL);
// Raises every line's sample count to the largest of its family and
// refits (at most four rounds); bGeoLinesComplete becomes true only when
// all six lines are fitted. Then the status bar shows geographic
// coordinates and the dialog, when loaded, is enabled.
void Complete_GeoLines();
// Marks the geographic position (lon, lat), decimal degrees, on the map
// window: a light-red dot and circle at its map pixel and the position's
// text. Nothing when the fitted lines do not cross within their courses.
void Mark_GeoPosition(float lon, float lat);

// --- procedures of later work ------------------------------------------------------
// Looks for the map's calibration file and reads it: false when there is
// none or it could not be read; true when it was read or several wait in
// the chooser.
bool Load_CalFile();
// Reads strCalFile into the calibration and presets the dialog; true when
// it was read to its end.
bool Read_CalFile();
// Read_CalFile for the open map (its loading and the chooser): a file that
// names no grid (random bytes, an empty file) is said so, read no further
// and gives no grid (false).
bool readCalFileOfMap();
// The readers of the metric "Grid" line: the zone (into strZone, the
// dialog's zone box and the meridian) and the datum.
void Read_GKZone(const QString& line);
void Read_UTMZone(const QString& line);
void Read_GridDatum(const QString& line);
// nMeridian and strMeridian from the zone text by the grid kind in force,
// shown in the dialog's meridian label.
void Set_Mittelmeridian(const QString& zone);
// The meridian label's caption: the file's own while the zone read with it
// stands and names the same meridian, so a save without a change writes
// the file back byte for byte; else " 12°" (a blank before a number >= 0).
QString meridianCaption(std::int16_t meridian);
// Whether the first character of `c` is a digit 0 to 9.
bool Is_Digit(const QString& c);

// The metric grid on the map window ("Map" is the only target): the R and
// H lines through the reference crossing (x1, y1), in map pixels from the
// shown part's origin, spaced xLine, yLine map pixels and turned by
// dInclin, with the labels of every nLabel-th line (R x0 + i·nGwidth, H y0
// − i·nGwidth). A failure, and every line past 500 in one direction, asks
// OK (go on) or Cancel (stop drawing), message 698.
void Draw_GridLabels(const QString& target, qint32 x1, qint32 y1, float xLine, float yLine, qint32 x0, qint32 y0);
// Move an end of an R line (X) or H line (Y) of slope t along its line
// onto the window's side (X) or top/bottom (Y) edge when it lies beyond;
// true when it then lies in the window. Slope 0 moves nothing and such an
// end is outside; so is an end pushed out of range.
bool Check_X_Points(qint32& x, qint32& y, const double& t);
bool Check_Y_Points(qint32& x, qint32& y, const double& t);
// The window the clipping functions use (left and top 0); each drawing
// sets it from the map size and the zoom.
void Set_GridWindow(qint32 right, qint32 bottom);
// A grid label: "R" or "H" and the value in groups of three ("R496 500").
QString Grid_Label(char letter, long long value);
// The graticule's computation and drawing: calibration/Graticule.h.

}  // namespace tiklon
