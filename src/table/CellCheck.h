// The check of a value typed into a cell of the entry table. The standard
// columns hold codes the drawing reads (palette indexes, the frame code, the
// font code, the kind), positions on the map and sizes: a value the
// drawing cannot use would make every redraw ask to delete the entry, so it
// is refused before it is stored, with a message that names what the column
// takes. User columns are left to their field.
#pragma once

#include <QString>

namespace table {

// The row a value is typed into.
struct CellRow {
    int typ = 0;  // its Typ as stored
    int mapWidth = 0;  // the map's size in pixels; 0 when unknown
    int mapHeight = 0;
};

// Why `typed` cannot go into the standard column `field` of the row: what
// the column takes, in German; empty when it may be stored.
QString cellRefusal(const QString& field, const QString& typed, const CellRow& row);

}  // namespace table
