// The engine's file operations on whole database files. None of them deletes
// or overwrites a file before its replacement is complete and opens.
#pragma once

#include <QString>
#include <functional>

namespace vb {
class VbError;
}

namespace dao {

// Makes a new, empty database file (the template is built with it); 3204 when
// the file exists.
void CreateDatabase(const QString& path);

// Compacts the source into a new file; the target must not exist (3204), so
// both files stay as they were when it does.
void CompactDatabase(const QString& source, const QString& target);

// Compacts the source into the target, which may exist: the copy is made under
// a temporary name beside the target and renamed over it once it opens.
void CompactDatabaseReplacing(const QString& source, const QString& target);

// Repairs a database in place. A healthy file is left untouched and "" comes
// back. Otherwise what can be read is saved into a new file, the damaged file
// is kept under a free name beside it ("<name>_defekt.MDB"), which comes back,
// and the saved file takes the path. A file stays under the path at every
// moment: the original gets its second name before the saved file is renamed
// over the path. Works while the file is open here: its open connections move
// to the repaired file.
QString RepairDatabase(const QString& path);

// Copies a database file byte for byte to a temporary name beside the target
// and renames it over the target.
void CopyDatabaseFile(const QString& source, const QString& target);

// Commits what was written to the file through its open connection, if any,
// so that the file holds it before the file itself is compacted, replaced or
// closed; raises the engine's error when the commit fails.
void FlushDatabase(const QString& path);

// Whether writes to the file are still held uncommitted by its open
// connection. False after a commit that SQLite gave up (a full disk): what
// was written since the last commit is gone, and a retry cannot bring it back.
bool HasUncommittedChanges(const QString& path);

// The file a replacement of the path must replace: the path itself, or for
// a symbolic link the file it finally points to, so that the link stays a
// link and its file gets the change. 3044 for a link to nothing.
QString ReplaceTarget(const QString& path);

// Writes are committed when the program next waits for events; a commit
// that fails there (another program reading the file, a full disk) is tried
// again on a timer until it succeeds. When it keeps failing the handler is
// told, once per run of failures, with the file's path; it may ask the user
// and commit at once through FlushDatabase. The retries go on either way.
void SetCommitFailureHandler(std::function<void(const QString& path, const vb::VbError& failure)> handler);

// Whether the file passes SQLite's integrity check.
bool DatabaseIsHealthy(const QString& path);

// Whether the file (or the file a link names) begins as a database does
// (SQLite, or the Jet format this program does not read); false for one it cannot read.
bool IsDatabaseFile(const QString& path);

namespace detail {
// Checks a file before it is opened: 3044, 3024, 3051, 3343 (not a database of
// this program; a Jet .MDB has its own text) or 3049 (damaged; not raised with
// `allowDamaged`, for the repair).
void checkDatabaseFile(const QString& path, bool forWriting, bool allowDamaged = false);

// Test seam: called by RepairDatabase between its file steps, with the step's
// name: "salvaged" (the saved file is complete beside the original, nothing
// renamed yet), "kept" (the original also has its "_defekt" name; the saved
// file is not in place yet). A test may end the process here, as a kill would.
extern void (*repairStepHook)(const char* step);
}  // namespace detail

}  // namespace dao
