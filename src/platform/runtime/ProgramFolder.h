// The writable folder for the program's own files: settings, recent-maps
// log, working databases, template, examples, help.
#pragma once

#include <QString>

namespace vb {

// The program folder, without a trailing "/". Chosen on first use: the
// executable's folder when it holds the program's files and is writable,
// else ~/.local/share/Velkor.
QString ProgramFolder();

// Points the program folder somewhere else (tests use a temporary folder).
void setProgramFolder(const QString& folder);

// A name without a folder lies in the program folder.
QString inProgramFolder(const QString& name);

}  // namespace vb
