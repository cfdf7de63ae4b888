// The writable folder for the program's own files: settings, recent-maps
// log, working databases, template, examples, help.
#pragma once

#include <QString>

namespace vb {

// The program folder, without a trailing "/". Chosen on first use: the
// executable's folder when it holds the program's files (MUSTER.MDB) and is
// writable (the build tree, a portable install), else ~/.local/share/Velkor
// (under $XDG_DATA_HOME when set), which is filled from the installed files.
QString ProgramFolder();

// The choice behind ProgramFolder(), for a program in exeDir (writable by the
// user or not), the user's data location dataBase (~/.local/share) and the
// installed files installed (may be empty): exeDir when it holds MUSTER.MDB
// and is writable; else dataBase/Velkor, filled from installed, or from exeDir
// when that holds the files but is read-only (a copied or write-protected
// program folder: its settings and recent lists come along).
QString chooseProgramFolder(const QString& exeDir, bool exeDirWritable, const QString& dataBase,
                            const QString& installed);

// Points the program folder somewhere else (tests use a temporary folder).
void setProgramFolder(const QString& folder);

// A name without a folder lies in the program folder.
QString inProgramFolder(const QString& name);

// The installed program files (share/velkor beside the executable's bin
// folder); empty when there is no such folder.
QString installedDataFolder();

// Copies every file of source (with its subfolders) that folder lacks; files
// already there are never touched, so the user's settings and databases stay.
// Copies are writable by the user; executables (the programs) are not
// copied. Returns false when a copy failed.
bool fillProgramFolder(const QString& folder, const QString& source);

// The program's own documentation in folder follows the installation at
// every start: each help page (the "help" folder) and the settings manual
// whose copy differs from source is replaced, through a temporary file and a
// rename, and help pages that source no longer has are removed. Nothing else
// (settings, logs, databases, examples) is touched. Returns false when a
// file could not be replaced or removed.
bool refreshProgramFiles(const QString& folder, const QString& source);

}  // namespace vb
