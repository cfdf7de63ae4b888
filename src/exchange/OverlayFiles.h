// The Top50 ASCII overlay import of the "&Einträge" menu.
//
// It waits for the overlay import of the overlay and CSV issue (the file's
// line reader `OverlayFile` is there); until then it says that it is not
// part of this version and touches no entry.
#pragma once

namespace exchange {

// Imports the overlay named by strImportFile as entries.
void Import_OVL();

}  // namespace exchange
