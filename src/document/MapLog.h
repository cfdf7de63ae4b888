// The recent-maps log Map.log: maps, entry databases and text files used last.
#pragma once

#include <QString>

namespace doc {

// Records the path as the most recent of its kind (1 map image, 2 entry
// database, 3 text file).
void Write_MapLog(const QString& strPath, int nKind);
// Fills the recent-file menu of the kind from the log.
void Read_MapLog(int nKind);

}  // namespace doc
