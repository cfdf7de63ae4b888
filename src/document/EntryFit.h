// Whether the entry table was made for the map image now loaded.
#pragma once

namespace doc {

// Compares the pixel size in the entry table's header row with nMapWidth and
// nMapHeight. 1 when the header row has no size or the sizes agree; -1 when
// they differ, after the report over the map and the "paßt nicht!" message.
// Sets rsMapData to the table window's recordset. Read errors reach the
// caller.
int Check_Karte_Eintraege();

}  // namespace doc
