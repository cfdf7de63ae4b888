// The map's scale from the scale-bar entry, and the map-window state that
// the same pass over the entry table gives.
#pragma once

namespace doc {

// Reads the scale (Map.MASS, Map.MASSEINHT, Map.Masstab) from the scale-bar
// entry, Map.DrawBreite from the header row, the first grid-square entry
// and the marked entries. A scale bar that gives no scale (both ends at one
// x, or an empty Größe) is passed over with a status-bar hint; an earlier
// bar keeps its scale. Any other failure clears bEintraegeOk and asks
// whether to stop loading; Yes closes the map window.
void Read_Massstab();

}  // namespace doc
