#include "platform/runtime/FileOps.h"

#include "platform/dao/TempFiles.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <cstring>
#include <utility>
#include <limits.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

QByteArray nativePath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        raise(err::BadFileName);
    return QFile::encodeName(path);
}

bool isDirectory(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// The runtime's number for a failed system call on path.
int numberFor(int error, const QByteArray& path, bool writing)
{
    switch (error) {
    case ENOENT:
        if (writing)
            return err::PathNotFound;
        return isDirectory(parentOf(path)) ? err::FileNotFound : err::PathNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM: return writing ? err::PathFileAccess : err::PermissionDenied;
    case ETXTBSY:
    case EBUSY: return err::PermissionDenied;
    case ENAMETOOLONG: return err::BadFileName;
    case EMFILE:
    case ENFILE: return err::TooManyFiles;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    default: return err::PathFileAccess;
    }
}

[[noreturn]] void raiseFor(int error, const QByteArray& path, bool writing)
{
    raise(numberFor(error, path, writing));
}

// lstat of a path that must exist; raises 53/76 when it does not.
struct stat existing(const QByteArray& path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        raiseFor(errno, path, false);
    return st;
}

// Root passes every permission check, so for root the owner's bits count as
// the file's read-only attribute, as they do for the owner.
bool mayWrite(const QByteArray& path, const struct stat& st)
{
    if (::geteuid() == 0 && !(st.st_mode & S_IWUSR))
        return false;
    return ::access(path.constData(), W_OK) == 0;
}

bool mayRead(const QByteArray& path, const struct stat& st)
{
    if (::geteuid() == 0 && !(st.st_mode & S_IRUSR))
        return false;
    return ::access(path.constData(), R_OK) == 0;
}

// Raises 75 when files may not be made or removed in folder.
void requireWritableFolder(const QByteArray& folder)
{
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        raise(err::PathNotFound);
    if (!mayWrite(folder, st))
        raise(err::PathFileAccess);
}

struct Injected {
    WriteStep step = WriteStep::Write;
    int error = 0;
    int count = 0;
};
Injected g_injected;

// Whether the test hook makes this step fail; sets errno when it does.
bool injected(WriteStep step)
{
    if (g_injected.count <= 0 || g_injected.step != step)
        return false;
    --g_injected.count;
    errno = g_injected.error;
    return true;
}

QString reasonFor(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
    case EDQUOT: return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft.");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case EACCES:
    case EPERM: return QStringLiteral("Zugriff verweigert.");
    case EIO: return QStringLiteral("Ein- und Ausgabefehler des Datenträgers.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Der Ordner existiert nicht.");
    case EISDIR: return QStringLiteral("Der Name gehört zu einem Ordner, nicht zu einer Datei.");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("Die Datei wird von einem anderen Vorgang verwendet.");
    case ENAMETOOLONG: return QStringLiteral("Der Dateiname ist zu lang.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Zu viele Dateien sind geöffnet.");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

[[noreturn]] void raiseWrite(int number, const QString& path, const QString& reason)
{
    throw VbError(number, writeFailureText(number, path, reason));
}

[[noreturn]] void raiseWriteFor(int error, const QByteArray& path)
{
    raiseWrite(numberFor(error, path, true), QFile::decodeName(path), reasonFor(error));
}

// Checks that a whole-file write to path may replace what is there.
void checkWritable(const QByteArray& path)
{
    const QByteArray folder = parentOf(path);
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        raiseWrite(err::PathNotFound, QFile::decodeName(path), reasonFor(ENOENT));
    if (!mayWrite(folder, st))
        raiseWrite(err::PathFileAccess, QFile::decodeName(path), QStringLiteral("Der Ordner ist schreibgeschützt."));
    if (::stat(path.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            raiseWrite(err::PathFileAccess, QFile::decodeName(path),
                       QStringLiteral("Der Name gehört zu einem Ordner oder Gerät, nicht zu einer Datei."));
        if (!mayWrite(path, st))
            raiseWrite(err::PathFileAccess, QFile::decodeName(path), QStringLiteral("Die Datei ist schreibgeschützt."));
    }
}

// A chain of links followed to its end, each relative link read from the
// folder it lies in. The end need not exist: a write there makes it.
QByteArray finalTarget(const QByteArray& path)
{
    QByteArray current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.constData(), buffer, sizeof buffer);
        if (n <= 0 || size_t(n) >= sizeof buffer)
            return current;
        const QByteArray next(buffer, n);
        current = next.startsWith('/') ? next : parentOf(current) + '/' + next;
    }
    // A loop of links: the write fails there as the system says.
    return current;
}

std::map<QString, ProtectedFiles>& protectedFiles()
{
    static std::map<QString, ProtectedFiles> files;
    return files;
}

// The writers at work (OwnWriter), innermost last.
QStringList& ownWriters()
{
    static QStringList writers;
    return writers;
}

// The protected file that is st (by device and inode), if any. One named by
// its own path goes before one reached through a link (a calibration file
// that is a link to the entry table is refused as the table).
// The protected files a write is checked against now: every owner's list,
// less those whose own writer is at work and names no file can hold.
QList<ProtectedFile> filesToCheck()
{
    QList<ProtectedFile> out;
    for (const auto& [key, files] : protectedFiles()) {
        if (!files)
            continue;
        for (const ProtectedFile& file : files()) {
            if (!file.writer.isEmpty() && ownWriters().contains(file.writer))
                continue;
            if (file.path.isEmpty() || file.path.contains(QChar(0)))
                continue;
            out.append(file);
        }
    }
    return out;
}

std::optional<ProtectedFile> protectedFileOf(const struct stat& st)
{
    std::optional<ProtectedFile> throughLink;
    for (const ProtectedFile& file : filesToCheck()) {
        const QByteArray path = QFile::encodeName(file.path);
        struct stat own {};
        if (::stat(path.constData(), &own) != 0 || own.st_dev != st.st_dev || own.st_ino != st.st_ino)
            continue;
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return file;
        if (!throughLink)
            throughLink = file;
    }
    return throughLink;
}

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The refusal of a write to `shown`, which reaches `reached` (the same path
// when no link was followed), the protected file `file`.
QString refusalText(const QString& shown, const QString& reached, const ProtectedFile& file)
{
    QString text = QStringLiteral("Die Datei wurde nicht geschrieben: ") + shown + QLatin1Char('\n');
    if (cleanAbsolute(reached) != cleanAbsolute(shown))
        text += QStringLiteral("Sie verweist auf ") + QDir::cleanPath(reached) + QStringLiteral(", ") + file.what
                + QLatin1Char('.');
    else if (cleanAbsolute(shown) != cleanAbsolute(file.path))
        text += QStringLiteral("Sie ist dieselbe Datei wie ") + file.path + QStringLiteral(", ") + file.what
                + QLatin1Char('.');
    else
        text += QStringLiteral("Sie ist ") + file.what + QLatin1Char('.');
    return text + refusalAdvice();
}

// A path by its folder's real place and its own name: a file not made yet
// compares by where it would be made.
QString placeOf(const QByteArray& path)
{
    const QString name = QFile::decodeName(path);
    const QFileInfo info(name);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? cleanAbsolute(name) : folder + QLatin1Char('/') + info.fileName();
}

// The protected file not made yet whose place is `reached` (an undo copy
// before the first command), if any.
std::optional<ProtectedFile> protectedFileAt(const QByteArray& reached)
{
    const QString place = placeOf(reached);
    for (const ProtectedFile& file : filesToCheck())
        if (placeOf(finalTarget(QFile::encodeName(file.path))) == place)
            return file;
    return std::nullopt;
}

// Raises 70 with the refusal when the file reached is protected, or when a
// link leads to the place of a protected file not made yet: the write would
// make that file.
void refuseProtected(const QString& shown, const QByteArray& reached)
{
    struct stat st {};
    if (::stat(reached.constData(), &st) != 0) {
        if (reached == nativePath(shown))
            return;
        if (const auto file = protectedFileAt(reached))
            throw VbError(err::PermissionDenied, refusalText(shown, QFile::decodeName(reached), *file));
        return;
    }
    if (const auto file = protectedFileOf(st))
        throw VbError(err::PermissionDenied, refusalText(shown, QFile::decodeName(reached), *file));
}

}  // namespace

QString refusalAdvice()
{
    return QStringLiteral("\nDiese Datei wird nicht überschrieben. Bitte wählen Sie einen anderen Dateinamen.");
}

void openFile(QFile& file, QIODevice::OpenMode mode)
{
    const QByteArray path = nativePath(file.fileName());
    const bool writing = mode & (QIODevice::WriteOnly | QIODevice::Append);
    int flags = O_CLOEXEC | O_NONBLOCK;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR | O_CREAT;
    else if (writing)
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_RDONLY;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    else if ((mode & QIODevice::Truncate) || (writing && !(mode & QIODevice::ReadOnly)))
        flags |= O_TRUNC;

    // A write into an existing file needs its write permission; a new file
    // needs the folder's.
    struct stat st {};
    if (writing) {
        if (::stat(path.constData(), &st) == 0) {
            if (S_ISREG(st.st_mode) && !mayWrite(path, st))
                raise(err::PathFileAccess);
        } else if (errno == ENOENT) {
            const QByteArray parent = parentOf(path);
            if (::stat(parent.constData(), &st) == 0 && S_ISDIR(st.st_mode) && !mayWrite(parent, st))
                raise(err::PathFileAccess);
        }
    }
    // Not truncating before the file is known to be a regular file.
    const int fd = ::open(path.constData(), flags & ~O_TRUNC, 0666);
    if (fd < 0)
        raiseFor(errno, path, writing);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        raise(err::PathFileAccess);
    }
    if (!writing && !mayRead(path, st)) {
        ::close(fd);
        raise(err::PermissionDenied);
    }
    if (writing) {
        if (const auto own = protectedFileOf(st)) {
            ::close(fd);
            const QByteArray reached = finalTarget(path);
            throw VbError(err::PermissionDenied, refusalText(file.fileName(), QFile::decodeName(reached), *own));
        }
    }
    if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        ::close(fd);
        raiseFor(e, path, true);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        raise(err::PathFileAccess);
    }
}

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    openFile(file, QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        raise(err::PathFileAccess);
    return bytes;
}

QString writeFailureReason(int error)
{
    return reasonFor(error);
}

QString writeFailureText(int number, const QString& path, const QString& reason)
{
    return errorText(number) + QStringLiteral("\nDie Datei konnte nicht geschrieben werden: ") + path
        + QLatin1Char('\n') + reason;
}

void protectFiles(const QString& key, ProtectedFiles files)
{
    if (files)
        protectedFiles()[key] = std::move(files);
    else
        protectedFiles().erase(key);
}

OwnWriter::OwnWriter(const QString& name)
{
    ownWriters().append(name);
}

OwnWriter::~OwnWriter()
{
    ownWriters().removeLast();
}

QString linkTarget(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return path;
    return QFile::decodeName(finalTarget(QFile::encodeName(path)));
}

QString writeRefusal(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return {};
    try {
        refuseProtected(path, finalTarget(QFile::encodeName(path)));
    } catch (const VbError& e) {
        return e.description();
    }
    return {};
}

void failNextWrites(WriteStep step, int error, int count)
{
    g_injected = {step, error, count};
}

int writeFailuresLeft()
{
    return g_injected.count > 0 ? g_injected.count : 0;
}

FileWriter::FileWriter(const QString& path, const QString& tempPath)
    : shown_(path)
{
    target_ = finalTarget(nativePath(path));
    refuseProtected(shown_, target_);
    checkWritable(target_);
    struct stat old {};
    const bool replacing = ::stat(target_.constData(), &old) == 0;
    if (!tempPath.isEmpty()) {
        temp_ = nativePath(tempPath);
        struct stat st {};
        try {
            if (::lstat(temp_.constData(), &st) == 0)
                Kill(tempPath);
        } catch (const VbError& e) {
            // A left-over temporary file that cannot go blocks the write: name it.
            throw VbError(e.number(), e.description() + QStringLiteral(": ") + tempPath, e.source());
        }
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } else {
        // A fresh name beside the target, so the rename stays on one file
        // system. It names this process in the engine's pattern for its
        // temporaries, so that what a killed write left is known as ours
        // and removed when that folder is next tidied.
        const QString target = QFile::decodeName(target_);
        for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
            temp_ = QFile::encodeName(dao::TemporaryBeside(target, "write"));
            fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd_ < 0 || injected(WriteStep::Open)) {
        const int e = errno;
        if (fd_ >= 0)
            discard();
        temp_.clear();  // a name this writer did not create is never removed
        raiseWrite(numberFor(e, target_, true), shown_, reasonFor(e));
    }
    // The new file keeps the old one's permissions.
    if (replacing)
        ::fchmod(fd_, old.st_mode & 07777);
}

FileWriter::~FileWriter()
{
    discard();
}

void FileWriter::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty() && !committed_)
        ::unlink(temp_.constData());
    temp_.clear();
}

void FileWriter::fail(int error)
{
    discard();
    raiseWrite(numberFor(error, target_, true), shown_, reasonFor(error));
}

QString FileWriter::tempPath() const
{
    return QFile::decodeName(temp_);
}

void FileWriter::giveUp(int error)
{
    if (fd_ < 0 && temp_.isEmpty())
        raise(err::InvalidCall);
    fail(error);
}

void FileWriter::write(const char* data, qint64 size)
{
    if (fd_ < 0)
        raise(err::InvalidCall);
    while (size > 0) {
        if (injected(WriteStep::Write))
            fail(errno);
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            fail(ENOSPC);
        data += n;
        size -= n;
    }
}

void FileWriter::write(const QByteArray& bytes)
{
    write(bytes.constData(), bytes.size());
}

void FileWriter::commit()
{
    if (fd_ < 0)
        raise(err::InvalidCall);
    // The bytes must be on the disk before the name points at them: a full
    // disk may refuse them only now.
    if (injected(WriteStep::Sync) || ::fsync(fd_) != 0)
        fail(errno);
    const int fd = std::exchange(fd_, -1);
    if (injected(WriteStep::Close)) {
        ::close(fd);
        fail(errno);
    }
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
    // A protected file may have come under the name since the writer began.
    try {
        refuseProtected(shown_, target_);
    } catch (const VbError&) {
        discard();
        throw;
    }
    if (injected(WriteStep::Rename) || ::rename(temp_.constData(), target_.constData()) != 0)
        fail(errno);
    committed_ = true;
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(parentOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    FileWriter file(path);
    file.write(bytes);
    file.commit();
}

void writeFileVia(const QString& path, const QString& tempPath, const QByteArray& bytes)
{
    FileWriter file(path, tempPath);
    file.write(bytes);
    file.commit();
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += cp1252::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList readTextLines(const QString& path)
{
    return splitLines(cp1252::decode(readFileBytes(path)));
}

void writeTextLines(const QString& path, const QStringList& lines)
{
    writeFileBytes(path, encodeLines(lines));
}

void appendTextLines(const QString& path, const QStringList& lines)
{
    const QByteArray bytes = encodeLines(lines);
    QFile file(path);
    openFile(file, QIODevice::Append);
    const QByteArray p = nativePath(path);
    if (injected(WriteStep::Write))
        raiseWriteFor(errno, p);
    if (file.write(bytes) != bytes.size() || !file.flush())
        raiseWrite(err::DiskFull, path, reasonFor(ENOSPC));
    if (injected(WriteStep::Sync) || ::fsync(file.handle()) != 0)
        raiseWriteFor(errno, p);
}

void Kill(const QString& path)
{
    const QByteArray p = nativePath(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        raiseFor(errno, p, false);
    if (S_ISDIR(st.st_mode))
        raise(err::PathFileAccess);
    // A read-only file is protected, as it was from the original's Kill.
    if (S_ISREG(st.st_mode) && !mayWrite(p, st))
        raise(err::PathFileAccess);
    requireWritableFolder(parentOf(p));
    if (::unlink(p.constData()) != 0)
        raiseFor(errno, p, true);
}

void Name(const QString& from, const QString& to)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    existing(source);
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0)
        raise(err::FileAlreadyExists);
    requireWritableFolder(parentOf(source));
    requireWritableFolder(parentOf(target));
    // RENAME_NOREPLACE closes the gap between the check and the rename.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    int e = errno;
    if (e == EINVAL) {
        if (::rename(source.constData(), target.constData()) == 0)
            return;
        e = errno;
    }
    if (e == EEXIST)
        raise(err::FileAlreadyExists);
    if (e == EXDEV) {
        // Another file system: copy, then delete the original.
        FileCopy(from, to);
        Kill(from);
        return;
    }
    raiseFor(e, target, true);
}

void FileCopy(const QString& from, const QString& to)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    const struct stat src = existing(source);
    if (!S_ISREG(src.st_mode))
        raise(err::PathFileAccess);
    struct stat dst {};
    if (::stat(target.constData(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
        raise(err::PermissionDenied);

    QFile in(from);
    openFile(in, QIODevice::ReadOnly);
    FileWriter out(to);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            raise(err::PathFileAccess, errorText(err::PathFileAccess) + QStringLiteral(": ") + from);
        if (n == 0)
            break;
        out.write(buffer.constData(), n);
    }
    out.commit();
}

qint64 FileLen(const QString& path)
{
    const QByteArray p = nativePath(path);
    const struct stat st = existing(p);
    if (!S_ISREG(st.st_mode))
        raise(err::PathFileAccess);
    return qint64(st.st_size);
}

bool SameFile(const QString& a, const QString& b)
{
    // A name with a NUL character (the first line of a file that is no
    // text) names no file; cut at the NUL it would name another.
    if (a.contains(QChar(0)) || b.contains(QChar(0)))
        return false;
    struct stat sa {}, sb {};
    const bool ea = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool eb = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb)
        return false;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool MayWrite(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    return ::stat(p.constData(), &st) == 0 && mayWrite(p, st);
}

}  // namespace vb
