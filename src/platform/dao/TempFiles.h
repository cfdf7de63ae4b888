// The names of the files the engine makes beside a database before it renames
// them into place. One pattern for all of them, so that what a killed run left
// behind can be told apart from the user's own files and removed.
#pragma once

#include <QString>
#include <QVector>

namespace dao {

// A free name beside `target` for a file being made for it:
// ".<name>.<tag><pid>-<n>.tmp" (hidden, and naming the process that makes it);
// the name is cut where the whole would pass the file system's limit.
QString TemporaryBeside(const QString& target, const char* tag);

struct Leftover {
    QString path;  // the temporary file
    QString target;  // the file it was being made for (beside it)
    QString tag;  // what was being made: "compact", "copy", "create", "scratch", "repair", "replace",
                  // or "write" (a file written through vb::FileWriter)
};

// The temporary files of this program in a folder that no running process is
// still making: their process has ended, or it is this one (callers ask only
// while no file operation of theirs is under way). SQLite's side files of such
// a file ("-journal") are listed as leftovers of their own.
QVector<Leftover> LeftoverTemporaries(const QString& folder);

}  // namespace dao
