// The distance measurement between chosen entries: the points picked on the
// map, the lines drawn over the entries and the figures of the distance
// window (last distance, count, total, mean, spread).
#pragma once

#include <QPoint>
#include <QString>

#include <vector>

namespace analysis {

// The points of the measurement, map pixels, in the order they were picked.
inline std::vector<QPoint> arrDistanzPunkte;

// How the points are joined: the last two, a path in click order, or rays
// from the first point to each later one.
enum class DistanceMode { Einfach, Polygon, Bundel };

// One measuring line, map pixels, in its standard colour (12 light red,
// 13 light magenta), in drawing order.
struct DistanceSegment {
    QPoint from, to;
    int colour = 12;
};

// What one computation gives: the segments to draw and the read-out's
// values (f = units per map pixel).
struct DistanceFigures {
    float last = 0;  // d: the last distance
    float total = 0;  // s
    double squares = 0;  // q after the mean was taken off
    float mean = 0;
    float spread = 0;  // sqrt(q) / (k - 1)
    int count = 0;  // n - 1 distances
    bool hasMean = false;  // the mean and spread texts are filled
    std::vector<DistanceSegment> segments;
};

// The computation of the distance window for these points; fewer than two
// points give nothing (count 0, no segments). A sum of squares that rounding
// leaves slightly negative (equal distances) counts as 0.
DistanceFigures distanceFigures(const std::vector<QPoint>& points, DistanceMode mode, float f);

// Recomputes and draws the distances between the chosen entries on the map
// window's stored image and fills the distance window's read-out; called by
// the redraw after the entries while the distance window is open.
void Distanz_Berechnen();

// Adds a picked point (map pixels) as the next point of the measurement; a
// point equal to the last one is left out. Shows the distance window and
// lays it out for the number of points; in "Einfach" a third point replaces
// the first.
void Distanz_Punkt(int& x, int& y);

}  // namespace analysis
