#include "platform/runtime/FileOps.h"

#include "platform/runtime/Cp1252.h"
#include "platform/runtime/VbError.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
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

// Checks that a whole-file write to path may replace what is there.
void checkWritable(const QByteArray& path)
{
    requireWritableFolder(parentOf(path));
    struct stat st {};
    if (::stat(path.constData(), &st) == 0 && (!S_ISREG(st.st_mode) || !mayWrite(path, st)))
        raise(err::PathFileAccess);
}

void commit(QSaveFile& file)
{
    if (!file.commit())
        raise(err::PathFileAccess);
}

}  // namespace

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

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    checkWritable(nativePath(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        raise(err::PathFileAccess);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        raise(err::DiskFull);
    }
    commit(file);
}

void writeFileVia(const QString& path, const QString& tempPath, const QByteArray& bytes)
{
    const QByteArray target = nativePath(path);
    const QByteArray temp = nativePath(tempPath);
    checkWritable(target);
    struct stat st {};
    try {
        if (::lstat(temp.constData(), &st) == 0)
            Kill(tempPath);
    } catch (const VbError& e) {
        // A left-over temporary file that cannot go blocks the write: name it.
        throw VbError(e.number(), e.description() + QStringLiteral(": ") + tempPath, e.source());
    }
    try {
        QFile file(tempPath);
        openFile(file, QIODevice::WriteOnly);
        if (file.write(bytes) != bytes.size() || !file.flush())
            raise(err::DiskFull);
        if (::fsync(file.handle()) != 0)
            raiseFor(errno, temp, true);
        file.close();
        if (::rename(temp.constData(), target.constData()) != 0)
            raiseFor(errno, target, true);
    } catch (...) {
        ::unlink(temp.constData());
        throw;
    }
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
    if (file.write(bytes) != bytes.size())
        raise(err::DiskFull);
    if (!file.flush())
        raise(err::DiskFull);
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
    checkWritable(target);

    QFile in(from);
    openFile(in, QIODevice::ReadOnly);
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        raise(err::PathFileAccess);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            raise(err::PathFileAccess);
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            out.cancelWriting();
            raise(err::DiskFull);
        }
    }
    commit(out);
}

qint64 FileLen(const QString& path)
{
    const QByteArray p = nativePath(path);
    const struct stat st = existing(p);
    if (!S_ISREG(st.st_mode))
        raise(err::PathFileAccess);
    return qint64(st.st_size);
}

bool MayWrite(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    return ::stat(p.constData(), &st) == 0 && mayWrite(p, st);
}

}  // namespace vb
