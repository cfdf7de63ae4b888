// Printing the map ("drucken" of the print preview). Least form: printing
// the whole map or single pages with their entries waits for the map
// printing work; until then the call returns without printing.
#pragma once

namespace printing {

void Karte_Drucken();

}  // namespace printing
