// The vertices of lines and areas as the redraw reads them: each point table
// is read once and kept until a row of it changes (the database's change
// stamp of the table tells), so that every writer — vertex input, the
// vertex editor's grid, moving, texture rewrites, SQL — is followed.
#pragma once

#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

namespace entries {

struct PointTableData {
    // The vertices in map pixels, up to the separator row (xf -16000).
    std::vector<QPoint> vertices;
    // After the separator: the texture segments, two rows each.
    std::vector<QPoint> texture;
    // The separator row was there; its yf is the texture's spacing.
    bool marked = false;
    int spacing = 0;
};

// The point table of the open map's database by name. A missing table raises
// 3078, an empty one 3021, a row without a value 94, as reading it did.
std::shared_ptr<const PointTableData> readPointTable(const QString& name);

// How many tables were read from the database since the program started
// (for benchmarks and tests).
int pointTableReads();

// Drops every kept table.
void clearPointTables();

}  // namespace entries
