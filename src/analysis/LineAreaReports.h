// Reports on lines and areas: the line lengths in a text window
// ("Linien.stk") or the result workbook's sheet "Linien", the statistics of
// one area or figure ("Flaechen.stk") and the entry register (sheet
// "Kataster").
//
// Report files lie in the folder of the map's entry database. A report file
// is made empty only when it is missing: one the user saved a report into
// keeps its bytes until the user saves the new window. The text goes into
// the window's text box, not into the file.
#pragma once

namespace analysis {

// Every line of the map with its segments, total and direction, then the
// sum of all lines and a legend, in a new text window bound to "Linien.stk".
void Calc_Linien_Txt();
// The same measurements into the sheet "Linien" of the result workbook.
void Calc_Linien_XL();
// Size, perimeter, assigned entries, density and species table of the area
// or figure in the current row of the entry table, in a new text window
// bound to "Flaechen.stk".
void Calc_Flaechen_Txt();
// The register: areas, lines, texts and pictures sorted by Eintrag, each area
// and line followed by the entries assigned to it, in the sheet "Kataster".
void Kataster_XL();

}  // namespace analysis
