// File and path routines shared by map opening, saving, the grid menu and
// many other places: does a file exist, split a path, find the calibration
// files of the open map, and warn about file names that disturb the
// database access.
#pragma once

#include "common/SplitPath.h"
#include "platform/runtime/FileOps.h"

#include <QString>

#include <functional>

namespace doc {

// Folder of the open map image, ending with "/"; set by getCalFileName and
// read by the calibration-file chooser while it is open.
extern QString strCalFolder;
// File name of the open map image up to its first "."; calibration files are
// recognised by containing it.
extern QString strCalBase;

// True when the path names an existing file. Folders count as missing, and so
// does anything that is not a regular file. The file name may hold the
// wildcards "*" and "?", matched without regard to case.
bool File_Exists(const QString& path);

// There are no short (8.3) names on Linux: the path comes back unchanged.
QString GetShortNameFromLongName(const QString& path);

// Splits a path into folder and file name (the rule both programs share).
using paths::Split_Path;

// The calibration files of the open map (strMapPath): files in its folder
// whose names end in "cal" (any case) and contain the map's name up to its
// first "." (exact case), in name order, at most 10. Returns "" for none,
// the full path of the one file, or "many" after showing the chooser
// frmDialog with the names. Enables mnuChooseGrid only for "many".
QString getCalFileName();

// Checks a path or file name before a map or entry database is saved under
// it. Returns true when it may be used: it has no findings, or the user
// answers No to "Wollen Sie den Dateinamen ändern?". Esc (or the close box)
// answers neither: it returns false and sets *brokenOff, so that the
// command ends and nothing is written under the name.
bool Check_DateiName(const QString& name, bool* brokenOff = nullptr);

// Asks whether a long file name may be used anyway. mode 1: loading a table,
// mode 2: saving the entries. True for Yes.
bool Ask_LongName(const QString& name, int mode);
// When loading and saving ask it: one rule for both, a path longer than 80
// characters (the question advises fewer than 80). The program's own files
// (the demos in its program folder) are never asked about: the user did not
// choose their folder and cannot shorten it.
bool IsLongName(const QString& name);

// The first of candidate(0), candidate(1), ... that names nothing on disk;
// "" when none of the first thousand is free.
QString FirstFreeName(const std::function<QString(int)>& candidate);

// Copies a file to a name that must stay free: through a temporary file
// beside the target and a rename that never replaces (58 when the target
// appeared meanwhile). The target is never overwritten.
void CopyToNewFile(const QString& from, const QString& to);

// The files the open map works in: its picture, its calibration file, its
// open entry database, and the program folder's own files (the working copy
// and its undo copies, the template, the settings, the recent-maps log).
// Every write for the user refuses them (vb::protectFiles).
QList<vb::ProtectedFile> ownFilesOfOpenMap();

// Whether path is one of them, by file identity (another spelling or a link counts
// too). A save or export pointed at one would overwrite the entries or the
// picture in use.
bool isOwnFileOfOpenMap(const QString& path);

// The message that refuses such a file as a save's target: the writer's
// refusal, which names the link and the file it names.
QString ownFileRefusal(const QString& path);

}  // namespace doc
