// The distance measurement between chosen entries.
#pragma once

#include <QPoint>

#include <vector>

namespace analysis {

// Recomputes and draws the distances between the chosen entries and fills
// the distance window. Nothing yet: the distance window comes with the
// measuring tools.
void Distanz_Berechnen();

// The points of the measurement, map pixels, in the order they were picked.
inline std::vector<QPoint> arrDistanzPunkte;

// Adds a picked point (map pixels) as the next point of the measurement; a
// point equal to the last one is left out. Drawing it and the window's
// figures come with the measuring tools.
void Distanz_Punkt(int& x, int& y);

}  // namespace analysis
