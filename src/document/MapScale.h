// The map's scale from the scale-bar entry, and the map-window state that
// the same pass over the entry table gives.
#pragma once

#include <QString>

namespace dao {
class Recordset;
}

namespace doc {

// The lines a failure while reading the entries adds to the platform's text:
// the entry table's path and the ID and Eintrag of the row it stopped at.
QString failedRowText(const dao::Recordset& rs);

// Reads the scale (Map.MASS, Map.MASSEINHT, Map.Masstab) from the scale-bar
// entry, Map.DrawBreite from the header row, the first grid-square entry
// and the marked entries. A scale bar that gives no scale (both ends at one
// x, or an empty Größe) is passed over with a status-bar hint; an earlier
// bar keeps its scale. Any other failure clears bEintraegeOk and asks
// whether to stop loading; Yes closes the map window.
void Read_Massstab();

// Read_Massstab again after the open map's entries changed under it (another
// table loaded, an import, an undo): a table without a scale bar then has
// no scale.
void Reread_Massstab();

}  // namespace doc
