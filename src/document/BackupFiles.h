// The copies the program keeps of an entry database beside it, and what a
// killed run leaves there. Backups are never written by saving; leftovers are
// removed where they hold nothing the user needs and named where they may.
#pragma once

#include <QString>
#include <QStringList>

namespace doc {

// Whether a file is named as one of the program's backups of an entry
// database: base + "_BAK", "_BAK_ n", "_err", "_rep", "_bak", "_defekt", with
// or without a number, in any letter case.
bool Is_BackupName(const QString& path);

// The backups of an entry database that lie beside it, sorted by name.
QStringList BackupCopiesOf(const QString& mdbPath);

// Removes the program's leftover temporary files in a folder (those that no
// running process is making). A repaired file whose database is missing is
// kept: it may hold the only rows saved from it. Returns those kept.
QStringList Tidy_Leftovers(const QString& folder);

// A repair killed after the original got its "_defekt" name and before the
// repaired file took its place leaves the original under both names; the
// second name is dropped (the original stays in place and is repaired again
// when it is found damaged), so no later write to the database changes the
// backup. True when such a name was found and dropped.
bool Tidy_InterruptedRepair(const QString& mdbPath);

}  // namespace doc
