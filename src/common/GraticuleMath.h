// Graticule arithmetic both programs use: the circle through three points,
// the slope of a segment, the choice of how lines between calibrated ones
// are interpolated, and the thinning of line labels. Plain functions over
// the data passed in; the grids themselves live with each program.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace gdi {
class Surface;
}

namespace graticule {

// A label of a drawn grid line; Text is a fixed 15-character field, blank
// when the label is not drawn.
struct GridLabelRecord {
    float x = 0;  // the line's first point (label anchor)
    float y = 0;
    float fRel = 0;  // working value of the line division
    float fGrad = 0;  // the line's value
    QString Text = QString(15, QLatin1Char(' '));
};

// The circle through (x1, y1), (x2, y2), (x3, y3), every intermediate in
// single precision. A zero y step between neighbours, or three collinear
// points, would divide by zero: 0.1 stands in, and the result is then no
// circle through the points (through (0,0), (1,0), (2,0): centre (1, 5)).
void Kreis_3Punkte(float x1, float y1, float x2, float y2, float x3, float y3, float& xc, float& yc, float& r);

// Slope of the segment (x0, y0)–(x1, y1) with y growing downwards: 10000 for
// a vertical segment, 0 for a horizontal one.
float Get_Steigung(float x0, float y0, float x1, float y1);

// The interpolation mode of a family of lines from the pixel gradients g1
// and g2 of its two intervals (pixels per degree): 0 no division (division
// 0), 1 linear (the gradients differ by at most 2 percent of g1; `slope`
// gets g1 or their mean), 2 circular (`slope` untouched). A g1 of 0 is
// error 11.
std::int16_t Teilmodus(float g1, float g2, double division, float& slope);

// Keeps the labels of lines nLabel, 2·nLabel, … among lines 1..n and blanks
// the others; nothing changes for nLabel below 2 or n below 1.
void Thin_GeoLabels(std::vector<GridLabelRecord>& labels, int n, int nLabel);
// The same rule for any record array: `blank` empties the label of line i.
void Thin_GeoLabels(int n, int nLabel, const std::function<void(int)>& blank);

// The number mask of decimal grid labels from the division's text: "###"
// without decimals, else "###." and one "0" then "#" up to the text's
// decimals (at most eight). The text is read as a number first, so "0,50"
// and "0.5" both count one decimal.
QString Format_Dezimal(const QString& divisionText);

// Whether a map pixel lies on the map (0..W, 0..H, edges included).
bool Pixel_In_Karte(qint64 x, qint64 y, qint64 W, qint64 H);
// Whether c lies left of or on the line a->b (the cross product >= 0),
// computed exactly: no coordinate difference can overflow.
bool Area2(const QPoint& a, const QPoint& b, const QPoint& c);
// Whether the segments p1-p2 and p3-p4 cross (by the sides of Area2).
bool Lines_Cross(const QPoint& p1, const QPoint& p2, const QPoint& p3, const QPoint& p4);
// Whether the segment from -> p crosses an edge of the map rectangle
// 0..W × 0..H (top, left, bottom, right in this order).
bool Search_Crossing(const QPoint& from, const QPoint& p, int W, int H);

// The start of the next print zone after x on a surface: zones are 14
// average character widths of its font wide, from the left edge.
double Next_PrintZone(gdi::Surface& s, double x);

}  // namespace graticule
