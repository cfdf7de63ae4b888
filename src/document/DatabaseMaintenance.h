// Compacting and repairing the whole entry database file of the open map.
#pragma once

#include <QString>

namespace doc {

// The compaction's target in the program folder.
QString CompactTargetPath();

// Compacts the entry database through SRTDATA.MDB, takes the working copy
// of the database as it was before, puts the compacted file in place only
// once it is complete and reads as an entry table, reopens the table and
// reports the sizes before and after.
void Compress_Tabelle();

// Repairs the entry database in place and makes the working copy from the
// repaired file; shows a message only when something failed. Disables the
// repair command and reopens the table.
void Repair_Tabelle();

}  // namespace doc
