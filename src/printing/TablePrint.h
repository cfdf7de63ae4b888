// Printing the entry table as the table window shows it: its visible
// columns, as wide as their widest text, in bands across landscape pages.
#pragma once

namespace printing {

// Asks first (string 456, title 457), then prints every row of the table
// window's recordset; the current entry and the grid's row are current
// again afterwards. A printer that cannot begin or send the document is
// reported; other failing steps are passed over.
void Tabelle_Drucken();

}  // namespace printing
