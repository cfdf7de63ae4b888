#include "document/MapLog.h"

namespace doc {

// The log and its three menus are not part of the program yet; recording
// and refilling have nothing to work on.
void Write_MapLog(const QString& /*strPath*/, int /*nKind*/) {}
void Read_MapLog(int /*nKind*/) {}

}  // namespace doc
