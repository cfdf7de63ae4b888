// The map overview ("Übersicht"): the map's size in pixels, screen
// millimetres and scale units, what 100 pixels, 100 millimetres and 100
// units correspond to, and the entries counted by kind, written into a new
// text window bound to "OverView.inf" beside the entry database.
#pragma once

#include <QString>

namespace analysis {

// The counts of the overview's table.
struct OverviewCounts {
    int texts[3]{};  // visible, hidden, marked
    int pictures[3]{};
    int figures[3]{};
    int lines[2]{};  // visible, hidden
    int areas[2]{};
    bool operator==(const OverviewCounts&) const = default;
};

// Counts one row by its Typ and ID (the header row is not passed).
void countOverviewRow(OverviewCounts& counts, int typ, const QString& id);

// The menu command "&Übersicht". The report file is created empty only
// when it is missing: a saved overview stays until the window is saved.
void Show_Uebersicht();

}  // namespace analysis
