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

// The commands that replace or empty the map's entry table keep what it
// holds when those entries are in no other file, whatever the user answered
// to saving them: the save target (the grid caption) does not hold them, or
// is the map's own table. Asked while the table is open.
bool EntriesOnlyInMapTable();
// Copies the closed entry database beside the map under the first free
// backup name (<map>_BAK.MDB, ...); that name. Raises VbError on failure.
QString Keep_MapEntries();
// The message that names that copy and how to get the entries back.
void Tell_KeptEntries(const QString& kept);

}  // namespace doc
