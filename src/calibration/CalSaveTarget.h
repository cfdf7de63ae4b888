// Which file a save of the calibration goes into. The calibration shown
// came from one of the map's calibration files (the user may have chosen
// among several): a save goes back into that file, never silently into
// another one that happens to carry the map's own name.
#pragma once

#include <QString>

namespace tiklon {

// The calibration file the shown calibration was read from (or, after a
// save, written to); empty while the map has none.
inline QString strCalLoaded;

// The dialog's line after a save that wrote nothing because the user kept
// the other file.
inline const QString kNotWritten = QStringLiteral("Die Koordinaten wurden nicht gesichert!");

// The file a save writes, with `kindZone` as for Cal_FileName: for a map of
// one zone the file the calibration was read from, if any; otherwise the
// map's own name. When that names an existing file other than the one read,
// the user is asked first; the empty text when the answer is No (nothing
// may be written then). A map path without "." is error 5010.
QString Cal_SaveTarget(const QString& kindZone = {});

// The calibration file the shown grid stands for: the file it was read from
// (a ".cal" beside the map), else `own`, the map's own calibration file.
// What "Grid > löschen" deletes.
QString Cal_FileInUse(const QString& own);

}  // namespace tiklon
