// The graticule model: the reference points, the calibrated lines with
// their pixel courses, and the drawn lines of either grid kind with their
// labels. The calibration reader fills the first two, the line division
// and the metric construction the drawn lines; the drawing and the
// conversions read them. One model for the whole run.
#pragma once

#include "common/GraticuleMath.h"
#include "platform/runtime/VbError.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace coordinates {

using graticule::GridLabelRecord;

// The main program uses only the placed flag of the calibration tool's
// point record.
struct RefPointRecord {
    bool bGesetzt = false;
};

struct GeoRfptRecord {
    std::int32_t xPix = 0;
    std::int32_t yPix = 0;
    std::int32_t xTxt = 0;  // the point's label
    std::int32_t yTxt = 0;
    double dLaenge = 0;
    double dBreite = 0;
    QString PunktText = QString(50, QLatin1Char(' '));  // fixed 50 characters
    QString LaengeText = QString(15, QLatin1Char(' '));  // fixed 15 characters, as read
    QString BreiteText = QString(15, QLatin1Char(' '));
};

struct GeoLineParam {
    float x = 0;  // start point of the line
    float y = 0;
    float R = 0;  // stored, not used here
    std::int16_t T = 0;  // 1: the course begins at the start coordinate, 2: at pixel 1
    double dGrad = 0;  // the line's value
    QString Text = QString(15, QLatin1Char(' '));  // label
    float S = 0;  // pixels between two samples
    std::int16_t nS = 0;  // stored, not used here
    std::int16_t N = 0;  // number of samples
    std::int16_t nStart = 0;  // whole start coordinate along the line
};

// A point of a drawn line; both -10000 end the line.
struct GridPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};
inline constexpr std::int16_t kLineEnd = -10000;

// Reference points 0..9 (0..4 holding the corners of a metric calibration).
inline std::vector<RefPointRecord> arrRefPkt;
inline std::vector<GeoRfptRecord> arrGeoRfPkt;
// Calibrated lines 0..3 (1..3 used): latitude lines north to south,
// longitude lines west to east.
inline std::vector<GeoLineParam> arrBParm;
inline std::vector<GeoLineParam> arrLParm;
// Courses [line 0..3][sample 0..N]: the y of a latitude line, the x of a
// longitude line, at samples 1..N.
inline std::vector<std::vector<std::int16_t>> arrBVerlauf;
inline std::vector<std::vector<std::int16_t>> arrLVerlauf;
// Drawn lines [line][point], lines and points counted from 1 (index 0
// unused). Each line is a vector of its own, so adding one never copies the
// others.
inline std::vector<std::vector<GridPoint>> arrBPunkte;
inline std::vector<std::vector<GridPoint>> arrLPunkte;
// One label per drawn line; the last index is the number of lines.
inline std::vector<GridLabelRecord> arrBText;
inline std::vector<GridLabelRecord> arrLText;

// The division as text (the locale's form), and the mode of the family
// being divided (0 none, 1 linear, 2 circular).
inline QString strDiv;
inline std::int16_t nTeilmodus = 0;

// Element i of a model array; an index outside it is the runtime's 9, as
// the original's arrays had it.
template <typename T>
T& element(std::vector<T>& v, int i)
{
    if (i < 0 || i >= int(v.size()))
        vb::raise(9);
    return v[std::size_t(i)];
}

// Fixed-length text fields: cut to the length or padded with blanks.
QString fixedText(const QString& text, int length);

// Creates every array of the model afresh (courses as wide and high as the
// open map plus 2) and sets dDiv to 0.
void Dim_Geo_Linien();

// Builds the drawn graticule: each family's mode from Teilmodus, then its
// lines from the line division.
void Calc_GeoGrid(float& div);

// The mode of the latitude ("B", 66) or longitude ("L", 76) lines from the
// reference points and calibrated lines; `slope` gets the pixels per degree
// of a linear family. A failure asks OK/Cancel ("Teilmodus_Fehler"); Cancel
// leaves no grid (Map.Grid 0) and gives 0.
std::int16_t Teilmodus(std::int16_t kind, float& slope);

// The circle through three points, drawn as a red dashed construction mark
// on the map window until its next redraw.
void Kreis_3Punkte(float x1, float y1, float x2, float y2, float x3, float y3, float& xc, float& yc, float& r);

// kind 1: arrLText, 2: arrBText; keeps every nLabel-th label of lines 1..n.
void Thin_GeoLabels(std::int16_t kind, std::int16_t n);

using graticule::Get_Steigung;

}  // namespace coordinates
