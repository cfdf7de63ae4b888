// Loading the entries of another entry database into the open map: the
// chosen file replaces the map's own database, whose entries stay in the
// working copy for undo; a table made for another map is kept only when the
// user agrees.
#pragma once

#include <QString>

namespace doc {

enum class LoadResult {
    Loaded,  // the chosen entries are in the map's database (sPath names them)
    Cancelled,  // the first file dialog was cancelled or the save offer broken off; nothing changed
    Declined,  // the user declined a table of another map; the previous entries are back
    Failed,  // the load failed or was given up after an error; the previous entries are back
};

// Loads the entry database sPath into the open map; an empty sPath asks
// for it. On return sPath is the loaded path, "" after a cancelled first
// dialog, "Fehler" when the load was broken off or declined, or the
// previous table's path after an error that restored the previous entries.
LoadResult Load_Tabelle(QString& sPath);

}  // namespace doc
