// The nearest-neighbour distances of the map's texts, symbols and pictures:
// the search, the report "Distanz.erg" and the command that writes and shows
// it.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace analysis {

// A participating entry: the start of its text and its measured point.
struct NeighbourEntry {
    QString name;
    QPoint point;
    bool operator==(const NeighbourEntry&) const = default;
};

// One found neighbour: its index in the entry list and its distance in map
// pixels.
struct Neighbour {
    int index = 0;
    double distance = 0;
};

// The n nearest other points of every point (n >= 1, fewer than the points),
// nearest first; equal distances keep list order. Row i holds elements
// i * n to i * n + n - 1. A grid index keeps this near linear.
std::vector<Neighbour> nearestNeighbours(const std::vector<QPoint>& points, int n);

// Receives the report's lines in order, a run at a time, as soon as they are
// final (the rows of a long report are built in parts side by side).
using ReportLinesSink = std::function<void(const QStringList&)>;

// The lines of "Distanz.erg" for these entries and their neighbours
// (from nearestNeighbours), f units per map pixel, unit as the map shows it.
// sink, when given, also gets them in runs while they are built.
QStringList neighbourReport(const std::vector<NeighbourEntry>& entries, const std::vector<Neighbour>& neighbours,
                            int n, float f, const QString& unit, bool detail, const ReportLinesSink& sink = {});

// "Berechnen" of the neighbour window: N from its box, the participating
// entries of the table, the question when N is too large, the report file
// "Distanz.erg" in the program folder (replaced whole), then the window
// closes and the report opens in a text window. Fewer than two
// participating entries are reported and write nothing.
void Calc_Nachbarn();

}  // namespace analysis
