// The outside overlay formats of the "&Einträge" menu: importing a Top50
// ASCII overlay file (*.ovl) and exporting the entries to the field
// program's exchange file (*.kvx).
//
// Both wait for the issue that builds the overlay and CSV import and the
// field-data exchange; until then each says that it is not part of this
// version and touches no entry.
#pragma once

namespace exchange {

// Imports the overlay named by strImportFile as entries.
void Import_OVL();
// Writes all entries into the field program's exchange file.
void Export_Kolv();

}  // namespace exchange
