// File operations with the original runtime's error numbers, which callers
// branch on, and the text files of the original: Windows-1252, lines ended by
// CR LF.
//
// Numbers raised:
//   52 bad file name (empty, a NUL character, a name too long)
//   53 file not found (the folder exists, the file does not)
//   58 file already exists (Name onto an existing file)
//   61 disk full
//   67 too many files open
//   70 permission denied (a file that may not be read, a file in use)
//   75 path/file access error (a write refused: read-only file or folder,
//      read-only file system; a folder or device where a file is expected)
//   76 path not found (a folder on the way is missing)
//    5 invalid call (an argument out of range)
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace vb {

// Opens file (its name already set) as the runtime's Open did, raising the
// numbers above. Only regular files are opened, so a FIFO or a device never
// hangs the program. Write modes create a missing file.
void openFile(QFile& file, QIODevice::OpenMode mode);

QByteArray readFileBytes(const QString& path);

// Writes the whole file through a temporary file in the same folder and a
// rename, so a failure leaves the old file whole. A read-only file is not
// replaced (75).
void writeFileBytes(const QString& path, const QByteArray& bytes);

// Writes the whole file through the named temporary file in the same folder
// (a left-over one is deleted first) and an atomic rename over path. A
// failure removes the temporary file and leaves the old file whole; a
// read-only file is not replaced (75).
void writeFileVia(const QString& path, const QString& tempPath, const QByteArray& bytes);

// --- Text files in Windows-1252 ---
// Lines may end in CR LF, LF or CR, the last one with or without its end.
QStringList readTextLines(const QString& path);
// Each line followed by CR LF. A character Windows-1252 lacks is error 5,
// raised before the file is touched.
void writeTextLines(const QString& path, const QStringList& lines);
void appendTextLines(const QString& path, const QStringList& lines);

// The pure halves of the two above.
QStringList splitLines(const QString& text);
QByteArray encodeLines(const QStringList& lines);

// --- The runtime's file statements ---
// Deletes a file; a missing one is 53, a read-only one 75.
void Kill(const QString& path);
// Renames or moves a file; never replaces an existing target (58).
void Name(const QString& from, const QString& to);
// Copies a file over any existing target (through a temporary file and a
// rename); copying a file onto itself is 70, as it was refused while open.
void FileCopy(const QString& from, const QString& to);
// The length of a file in bytes.
qint64 FileLen(const QString& path);

// Whether the file or folder may be written. For root, which passes every
// permission check, the owner's write bit counts as the read-only attribute.
bool MayWrite(const QString& path);

}  // namespace vb
