// The links to outside data that the toolbar starts: the source-data file of
// the field-data program and the export through the spreadsheet transfer
// program. Least forms: both do nothing yet; they wait for the source-data
// files and the spreadsheet transfer.
#pragma once

namespace exchange {

// Opens a source-data file to copy its texts into the map. Least form.
void Open_Quelldatei();
// Exports the entry table through the spreadsheet transfer program. Least form.
void Export_Pendrix();

}  // namespace exchange
