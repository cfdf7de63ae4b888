// The population parameters of the map's areas as sample plots, in the
// result workbook's sheet "Flächen": per area its size and perimeter on the
// printed map and in nature, the entries assigned to it, the density both
// ways and the species with abundance and dominance; optionally the
// diversity indices read back from the species table.
#pragma once

#include <cstdint>

namespace analysis {

// From the area in the current row of the entry table to the end of the
// table, one block per area. A current row that is no area only brings the
// message "Fläche berechnen" and leaves the sheet untouched. Reads the box
// "Diversität" of frmPopOptions (unticked when that window is not loaded).
void Calc_PopParameter();

// Reads the species table (names in column 2, counts in column 3, rows first
// to last) back from the report's sheet and writes the total, every share,
// the Shannon-Wiener index HS, its maximum ln S and the evenness HS/Hmax from
// row last + 3 on; row is then the last row written. Nothing happens when
// first is below 1 or last below 2. Failures ask "Fehler" with OK (next step)
// and Cancel (end at once).
void Calc_Diversitaet(std::int16_t& row, std::int16_t first, std::int16_t last);

}  // namespace analysis
