// The files both programs keep from every write for the user (see
// vb::protectFiles): the program folder's own files, the entry table beside
// a map, the map's calibration file. Velkor knows its open table and map;
// Tiklon, a process of its own, cannot see what a running Velkor holds, so
// it keeps the files Velkor may hold on that map: the table beside it, the
// working copy and its undo copies.
#pragma once

#include "platform/runtime/FileOps.h"

#include <QList>
#include <QString>

namespace ownfiles {

// The names of the writers that keep a protected file (vb::OwnWriter).
inline const QString kSettingsWriter = QStringLiteral("Velkor.ini");
inline const QString kMapLogWriter = QStringLiteral("Map.log");
inline const QString kCalibrationWriter = QStringLiteral("Kalibrierung");

// The working copy of the entry table: program folder + "/TEMP.MDB".
QString workingCopyPath();
// The undo record's copies beside it (slot 0 and 1).
QString undoCopyPath(int slot);

// The entry table of the map picture `picture`: its path with the ending
// (the last 4 characters) replaced by ".MDB"; an existing file whose name
// differs only in letter case is taken instead.
QString mapTableOf(const QString& picture);

// The program folder's own files: the working copy and its undo copies, the
// template MUSTER.MDB, the settings Velkor.ini (kept by kSettingsWriter) and
// the recent-maps log Map.log (kept by kMapLogWriter).
QList<vb::ProtectedFile> programFolderFiles();

// The open map's calibration file, kept by kCalibrationWriter; none for "".
QList<vb::ProtectedFile> calibrationFile(const QString& path);

}  // namespace ownfiles
