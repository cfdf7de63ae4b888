// The print pages of the open map: their parameters and their grid over the
// map, computed when a map is opened.
#pragma once

namespace printing {

// Computes the print page parameters of the open map (print factor,
// printable area, number of pages). The page computation comes with print
// preview; until then it leaves the pages as they are.
void Set_Druckseite();

// Computes the page grid of the print over the map (arrPageX, arrPageY).
// Comes with print preview; until then the grid stays empty.
void Set_Seitenraster();

}  // namespace printing
