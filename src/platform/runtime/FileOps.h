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

#include <functional>

namespace vb {

// --- Files no write may reach ---
// The program keeps files open that a write for the user must never replace:
// an open entry table, its working copy, a picture on show. Their owners
// name them here, each under its own key; the list is asked at every write,
// so it names the files open at that moment. `what` says what the file is,
// for the refusal ("die Eintragstabelle der geöffneten Karte"). `writer`
// names the one writer that keeps the file (the settings, the recent-maps
// log, the calibration writer): while it writes (OwnWriter) that file is not
// refused to it; empty, no write may replace the file.
struct ProtectedFile {
    QString path;
    QString what;
    QString writer = {};
};
using ProtectedFiles = std::function<QList<ProtectedFile>()>;
// An empty function removes the key's files.
void protectFiles(const QString& key, ProtectedFiles files);

// A file's own writer at work: while the object lives, the protected files
// whose `writer` is `name` may be written (a link from them to another
// protected file is still refused).
class OwnWriter {
public:
    explicit OwnWriter(const QString& name);
    ~OwnWriter();
    OwnWriter(const OwnWriter&) = delete;
    OwnWriter& operator=(const OwnWriter&) = delete;
};

// The file a write to path reaches: a chain of symbolic links followed to
// its end (which need not exist yet); path itself when it is no link.
QString linkTarget(const QString& path);

// Why a write to path is refused: the file it reaches is, by device and
// inode, one of the protected files. The text names path, and the file the
// link names when path is a link. Empty when the write may go ahead.
QString writeRefusal(const QString& path);
// The advice a refusal ends with ("\nDiese Datei wird nicht überschrieben.
// Bitte wählen Sie einen anderen Dateinamen."); a program that cannot take
// another name (the calibration tool) puts its own in its place.
QString refusalAdvice();

// Opens file (its name already set) as the runtime's Open did, raising the
// numbers above. Only regular files are opened, so a FIFO or a device never
// hangs the program. Write modes create a missing file and refuse a
// protected one (70, before it is truncated).
void openFile(QFile& file, QIODevice::OpenMode mode);

QByteArray readFileBytes(const QString& path);

// One way for every whole-file write. A link is followed first; a target
// that is a protected file (above) is refused (70, the text of
// writeRefusal) before anything is written. The bytes go to a temporary file
// in the folder of the file the link names, which is written, flushed to the disk and closed, each
// step checked; only then is it renamed over the target. Any failure removes
// the temporary file and leaves the old file byte for byte as it was, and
// raises the runtime's number with a text naming the path and the system's
// reason (writeFailureText). A read-only file or folder is not replaced (75);
// the file a link names is replaced and the link stays a link. The new file
// keeps the old one's permissions.
class FileWriter {
public:
    // tempPath names the temporary file (a left-over one is deleted first);
    // empty, a fresh hidden name beside the target is taken.
    explicit FileWriter(const QString& path, const QString& tempPath = {});
    ~FileWriter();  // without commit(): the target stays untouched
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes);
    void commit();

    // For an engine that writes the temporary file by its name (the PDF
    // printer): the file's path. Before commit() the caller checks what the
    // engine wrote and, when it is not whole, gives up with giveUp(): the
    // temporary file goes and the failure is raised as this writer's own,
    // naming the target and the system's reason (errno `error`).
    QString tempPath() const;
    [[noreturn]] void giveUp(int error);

private:
    [[noreturn]] void fail(int error);
    void discard();

    QString shown_;
    QByteArray target_;
    QByteArray temp_;
    int fd_ = -1;
    bool committed_ = false;
};

void writeFileBytes(const QString& path, const QByteArray& bytes);
// The same through the named temporary file.
void writeFileVia(const QString& path, const QString& tempPath, const QByteArray& bytes);

// The text of a failed write: the runtime's text of number, then that path
// could not be written, and why.
QString writeFailureText(int number, const QString& path, const QString& reason);
// The system's reason for a failed write, as that text gives it (ENOSPC: no
// space left on the disk).
QString writeFailureReason(int error);

// For tests: the next `count` writes fail at `step` with the system's error
// `error` (ENOSPC for a full disk), as the system would have failed them.
enum class WriteStep { Open, Write, Sync, Close, Rename };
void failNextWrites(WriteStep step, int error, int count = 1);
// How many of those failures are still to come (a test asks whether its
// failure was met).
int writeFailuresLeft();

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
// Copies a file over any existing target (through FileWriter); copying a file onto itself is 70, as it was refused while open.
void FileCopy(const QString& from, const QString& to);
// The length of a file in bytes.
qint64 FileLen(const QString& path);

// Whether two paths name the same file: by device and inode when both
// exist, so links and other spellings count as the file they name; for
// files that do not exist yet, by their clean absolute paths.
bool SameFile(const QString& a, const QString& b);

// Whether the file or folder may be written. For root, which passes every
// permission check, the owner's write bit counts as the read-only attribute.
bool MayWrite(const QString& path);

}  // namespace vb
