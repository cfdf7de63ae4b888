/*
 * Creates, checks, copies, compacts and repairs whole SQLite database files for the DAO layer,
 * apart from the recordsets and statements that work inside them. The operations that make or
 * replace a file share one pattern: the result is built under a temporary name beside its target,
 * synced to disk, renamed into place, and the folder is synced after it. A failure before the
 * rename thus leaves the file at the target name as it was. Work on an existing file first asks
 * Connection whether it is busy and flushes it, and after a replacement Connection::reopenAll is
 * told the path. Repair salvages rows table by table into a fresh file and keeps the damaged
 * original under a second name.
 */
#include "platform/dao/Engine.h"

#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/JetText.h"
#include "platform/dao/TempFiles.h"
#include "platform/runtime/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace detail {

// Called, when set, with "salvaged" once the new file is finished and with "kept" once the
// original has its second name, so a caller can act at exactly these points of a repair.
void (*repairStepHook)(const char* step) = nullptr;

namespace {

// SQLite stores its header numbers with the high byte first. The cast through quint8 stops a byte
// of 0x80 or more from being sign-extended into the others. The bytes 00 00 01 02 give 258. The
// caller must make sure that at + 3 lies inside h.
quint32 bigEndian32(const QByteArray& h, int at)
{
    return (quint32(quint8(h[at])) << 24) | (quint32(quint8(h[at + 1])) << 16) | (quint32(quint8(h[at + 2])) << 8)
        | quint32(quint8(h[at + 3]));
}

// lstat does not follow links, so a symbolic link whose file is gone still counts as a taken name;
// QFileInfo::exists would call it free.
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The length 16 is given explicitly because the closing zero byte belongs to the signature and
// would otherwise be dropped.
bool isSqliteHeader(const QByteArray& header)
{
    return header.startsWith(QByteArray("SQLite format 3\0", 16));
}

// The text begins at offset 4 and is 15 characters long, hence at least 19 bytes, which is also
// the amount IsDatabaseFile reads.
bool isJetHeader(const QByteArray& header)
{
    return header.size() >= 19 && (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB");
}

}  // namespace

// The first check that fails decides the error number, so the order matters: path, folder, file,
// format, size, then write permission. allowDamaged skips only the page and size checks; a file
// without the SQLite signature is refused even then.
void checkDatabaseFile(const QString& path, bool forWriting, bool allowDamaged)
{
    if (path.trimmed().isEmpty())
        raise(err::InvalidPath, path);
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath();
    if (!QFileInfo(folder).isDir())
        raise(err::InvalidPath, QDir::toNativeSeparators(folder));
    if (!fi.exists())
        raise(err::FileNotFound, path);
    if (fi.isDir())
        raise(err::CannotOpen, path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        raise(err::CannotOpen, path);
    // 100 bytes is the full SQLite header. A shorter file yields a shorter array, which is why the
    // length is tested before any offset is read.
    const QByteArray header = f.read(100);
    const qint64 size = f.size();
    f.close();
    if (isSqliteHeader(header)) {
        // A journal left beside the file is rolled back on opening; the file may be
        // short until then. The repair takes damaged files as they are.
        const bool journal = QFileInfo::exists(path + QStringLiteral("-journal"))
            || QFileInfo::exists(path + QStringLiteral("-wal"));
        if (!allowDamaged && !journal) {
            if (header.size() < 100)
                raise(err::Corrupt, path);
            // The page size is a two-byte number: 10 00 gives 4096. 65536 does not fit into two
            // bytes and is stored as 1.
            int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
            if (pageSize == 1)
                pageSize = 65536;
            // A power of two has no bit in common with the number below it, so the mask gives 0
            // for 4096. The file must also consist of whole pages: 10000 bytes at 4096 leave 1808
            // over and count as damaged.
            if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0)
                raise(err::Corrupt, path);
            const quint32 pages = bigEndian32(header, 28);
            // The page count at offset 28 can be relied on only if the change counter at 24 equals
            // the counter noted at 92; a writer that does not maintain the count leaves them
            // different. A count of 10 pages of 4096 needs 40960 bytes, so a file of 36864 has
            // lost its end. The product is taken in 64 bits because large files overflow an int.
            const bool pagesValid = bigEndian32(header, 24) == bigEndian32(header, 92);
            if (pagesValid && pages > 0 && qint64(pages) * pageSize > size)
                raise(err::Corrupt, path);
        }
    } else if (isJetHeader(header)) {
        raiseText(err::UnrecognizedFormat,
                  QStringLiteral("'%1' ist eine Access-Datenbank (Jet-Format). Dieses Programm liest nur "
                                 "Datenbanken im SQLite-Format; die Datei wurde nicht verändert. Bitte wandeln Sie "
                                 "sie zuerst um.")
                      .arg(path));
    } else {
        raise(err::UnrecognizedFormat, path);
    }
    // The owner's bits count for root too, so a write-protected file gets
    // the read-only question instead of being written.
    if (forWriting) {
        if (!vb::MayWrite(path))
            raise(err::CannotOpen, path);
        // The journal of a change is made beside the file.
        if (!vb::MayWrite(folder))
            raise(err::CannotOpen, path);
    }
}

}  // namespace detail

// Judges by the signature alone: a Jet file gives true although checkDatabaseFile refuses it, and
// so does a damaged SQLite file. A file that cannot be opened gives false.
bool IsDatabaseFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(19);
    return detail::isSqliteHeader(header) || detail::isJetHeader(header);
}

namespace {

using detail::exists;

// A private connection for the engine's own work on a file.
class RawDb {
public:
    // A failed open can still leave a connection behind, so the setup depends on db_ and not on
    // rc_; error() can then tell the reason, and the destructor closes it. Without SQLite's mutex
    // an object must not be used by two threads at once.
    RawDb(const QString& path, int flags)
    {
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (db_) {
            // Results now carry details in their higher bits, so code that compares them with a
            // primary error code must mask with 0xff first.
            sqlite3_extended_result_codes(db_, 1);
            // A lock held elsewhere is waited for up to two seconds before SQLITE_BUSY comes back.
            sqlite3_busy_timeout(db_, 2000);
            // Collations belong to a connection, not to the file. Without this one, statements
            // that need an index or column declared with it would fail here, the integrity check
            // and VACUUM among them.
            sqlite3_create_collation(db_, germanCollation, SQLITE_UTF8, nullptr,
                                     [](void*, int n1, const void* a, int n2, const void* b) {
                                         return compareGerman(static_cast<const char*>(a), n1,
                                                              static_cast<const char*>(b), n2);
                                     });
        }
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3* get() const { return db_; }
    int exec(const QString& sql) { return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    // SQLite keeps only the message of the latest call on the connection, so this has to be read
    // before further calls.
    QString error() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString(); }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// The low byte is the primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
// The cases need no break because raise leaves by an exception. The SQLite message is passed on
// only for I/O errors and unlisted codes.
[[noreturn]] void raiseFor(int rc, const QString& path, const QString& detail)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: raise(err::InUse, path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: raise(err::Corrupt, path);
    case SQLITE_FULL: raise(err::DiskFull, path);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY: raise(err::CannotOpen, path);
    case SQLITE_IOERR: raise(err::DiskError, path + QStringLiteral(": ") + detail);
    default: raise(err::Reserved, detail);
    }
}

// A free name beside the target for a file being made.
QString temporaryBeside(const QString& target, const char* tag)
{
    return TemporaryBeside(target, tag);
}

// Results are ignored, so a file that was never made is no problem. The calls may change errno;
// code that reports through errno must save it or set it afterwards, as keepOriginal does.
void removeQuietly(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
    ::unlink(QFile::encodeName(path + QStringLiteral("-journal")).constData());
}

// A read-only descriptor is enough for fsync and also works for a folder, which syncFolder makes
// use of. Failures are not reported.
void syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Takes the path of the file, not of its folder. A rename changes the folder's entries, and only
// syncing the folder makes the new name survive a power failure.
void syncFolder(const QString& path)
{
    syncFile(QFileInfo(path).absolutePath());
}

// Checks that a finished file opens and reads as a database.
bool opensAsDatabase(const QString& path)
{
    // Opening alone reads nothing from the file; counting the schema rows makes SQLite read the
    // header and schema. An empty database passes too, since the count is then a row holding 0.
    // DatabaseIsHealthy is the thorough check.
    RawDb db(path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return false;
    sqlite3_stmt* s = nullptr;
    bool good = sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM sqlite_schema", -1, &s, nullptr) == SQLITE_OK
        && sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return good;
}

// Renames without replacing; false when the target appeared meanwhile.
bool renameNoReplace(const QString& from, const QString& to)
{
    // The kernel tests the name and renames in one step, so a file made after an earlier exists()
    // check is not overwritten. errno stays set for the caller.
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE)
        == 0;
}

// The folder must be writable, not the target itself, because the new file is created beside it
// and renamed there.
void checkTargetFolder(const QString& target)
{
    if (target.trimmed().isEmpty())
        raise(err::InvalidPath, target);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        raise(err::InvalidPath, QDir::toNativeSeparators(folder));
    if (!vb::MayWrite(folder))
        raise(err::CannotOpen, target);
}

// Compacts the source into a new temporary file beside the target; returns its path.
QString compactToTemporary(const QString& source, const QString& target)
{
    // On success the temporary file belongs to the caller, who must rename or remove it. The
    // failures after VACUUM has started remove it here.
    detail::checkDatabaseFile(source, false);
    if (detail::Connection::busyAt(source))
        raise(err::InUse, source);
    // The flush has to come before the file is opened below: that separate connection sees only
    // what has been committed.
    detail::Connection::flushAt(source);
    checkTargetFolder(target);
    const QString temp = temporaryBeside(target, "compact");
    RawDb db(source, SQLITE_OPEN_READONLY);
    if (!db.ok())
        raiseFor(SQLITE_CANTOPEN, source, db.error());
    sqlite3_stmt* s = nullptr;
    // VACUUM INTO writes a compact copy and leaves the source unchanged, so a read-only connection
    // is enough. The file name is bound as a parameter and needs no quoting.
    int rc = sqlite3_prepare_v2(db.get(), "VACUUM INTO ?", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray t = QFile::encodeName(temp);
        sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    // Fetched before the statement is finalized and the file removed, while it still describes the
    // failed step.
    const QString detail = db.error();
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) {
        removeQuietly(temp);
        // The copy is written beside the target: a full disk is the target's.
        const int primary = rc & 0xff;
        raiseFor(rc, primary == SQLITE_FULL || primary == SQLITE_IOERR ? target : source, detail);
    }
    if (!opensAsDatabase(temp)) {
        removeQuietly(temp);
        raise(err::Corrupt, target);
    }
    // The contents must be on disk before the callers rename the file; otherwise a power failure
    // could leave the target's name on an incomplete file.
    syncFile(temp);
    return temp;
}

}  // namespace

// Never replaces a file: the early check gives the usual error before any work, and the rename
// without replacing covers a name taken in the meantime.
void CreateDatabase(const QString& path)
{
    checkTargetFolder(path);
    if (exists(path))
        raise(err::DatabaseExists, path);
    const QString temp = temporaryBeside(path, "create");
    {
        // The inner block closes the connection before the file is synced and renamed.
        RawDb db(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // A file without its first page would not count as a database.
        if (!db.ok() || db.exec(QStringLiteral("PRAGMA user_version = 1")) != SQLITE_OK) {
            removeQuietly(temp);
            raise(err::CannotOpen, path);
        }
    }
    syncFile(temp);
    if (!renameNoReplace(temp, path)) {
        removeQuietly(temp);
        raise(err::DatabaseExists, path);
    }
    syncFolder(path);
}

void CompactDatabase(const QString& source, const QString& target)
{
    checkTargetFolder(target);
    if (exists(target))
        raise(err::DatabaseExists, target);
    const QString temp = compactToTemporary(source, target);
    if (!renameNoReplace(temp, target)) {
        removeQuietly(temp);
        // The second look separates a name taken during the compaction from other reasons for a
        // failed rename.
        if (exists(target))
            raise(err::DatabaseExists, target);
        raise(err::CannotOpen, target);
    }
    syncFolder(target);
    detail::Connection::reopenAll(target);
}

// Renaming over a symbolic link would replace the link and leave the file behind it unchanged, so
// the replacing functions work on the resolved path. A path that is no link, or does not exist,
// comes back as given; a link to a missing file is an error.
QString ReplaceTarget(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        raiseText(err::InvalidPath,
                  QStringLiteral("%1 ist eine Verknüpfung auf eine Datei, die es nicht gibt.").arg(path));
    return resolved;
}

// Source and target may be the same file, since the compacted copy is complete before the target
// is touched.
void CompactDatabaseReplacing(const QString& source, const QString& linkOrTarget)
{
    const QString target = ReplaceTarget(linkOrTarget);
    if (detail::Connection::busyAt(target))
        raise(err::InUse, target);
    const QString temp = compactToTemporary(source, target);
    // Both names are in one folder and so on one file system, where rename swaps the file in a
    // single step: the name refers to the old file or the new one at every moment.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        removeQuietly(temp);
        raise(err::CannotOpen, target);
    }
    syncFolder(target);
    // Must follow the rename: a descriptor opened earlier still refers to the old file, not to the
    // one that now has its name.
    detail::Connection::reopenAll(target);
}

// Copies the bytes as they are, without looking at the format; a damaged file can therefore be
// copied too.
void CopyDatabaseFile(const QString& source, const QString& linkOrTarget)
{
    const QString target = ReplaceTarget(linkOrTarget);
    if (source.trimmed().isEmpty() || !QFileInfo(QFileInfo(source).absolutePath()).isDir())
        raise(err::InvalidPath, source);
    if (!QFileInfo::exists(source))
        raise(err::FileNotFound, source);
    if (detail::Connection::busyAt(source))
        raise(err::InUse, source);
    if (detail::Connection::busyAt(target))
        raise(err::InUse, target);
    detail::Connection::flushAt(source);
    checkTargetFolder(target);
    const QString temp = temporaryBeside(target, "copy");
    QFile in(source);
    QFile out(temp);
    if (!in.open(QIODevice::ReadOnly))
        raise(err::CannotOpen, source);
    // NewOnly refuses an existing file, so a temporary name taken meanwhile is not overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        raise(err::CannotOpen, target);
    qint64 copied = 0;
    bool good = true;
    while (good && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk before the end means that reading failed; at the end it is harmless.
        good = !chunk.isEmpty() || in.atEnd();
        good = good && out.write(chunk) == chunk.size();
        copied += chunk.size();
    }
    // flush hands Qt's buffer to the system and fsync puts it on disk, in that order. Comparing
    // the total with the source's size catches a source that changed its length during the copy.
    good = good && out.flush() && ::fsync(out.handle()) == 0 && copied == in.size();
    out.close();
    if (!good) {
        removeQuietly(temp);
        raise(err::DiskFull, target);
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        removeQuietly(temp);
        raise(err::CannotOpen, target);
    }
    syncFolder(target);
    detail::Connection::reopenAll(target);
}

void FlushDatabase(const QString& path)
{
    detail::Connection::flushAt(path);
}

bool HasUncommittedChanges(const QString& path)
{
    return detail::Connection::pendingAt(path);
}

void SetCommitFailureHandler(std::function<void(const QString& path, const vb::VbError& failure)> handler)
{
    detail::setCommitFailureHandler(std::move(handler));
}

// False means only that health could not be confirmed: a missing, foreign, locked or unreadable
// file gives it as well as a damaged one.
bool DatabaseIsHealthy(const QString& path)
{
    try {
        detail::checkDatabaseFile(path, false);
    } catch (const vb::VbError&) {
        return false;
    }
    RawDb db(path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return false;
    sqlite3_stmt* s = nullptr;
    // The limit 1 stops the check at the first problem. A sound database answers with the single
    // row "ok"; the column is read only if a row arrived.
    bool healthy = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check(1)", -1, &s, nullptr) == SQLITE_OK
        && sqlite3_step(s) == SQLITE_ROW
        && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
    sqlite3_finalize(s);
    return healthy;
}

namespace {

// Copies what can be read of one table into the salvage file, rowids kept.
void salvageTable(sqlite3* from, sqlite3* to, const QString& name)
{
    // Rows are copied in rowid order, and last remembers how far reading got. Each of at most 12
    // attempts ends at the table's end or at an error, and the next starts behind that place. If
    // either statement cannot be prepared, the function returns with what has been copied so far.
    const QString quoted = jetsql::quote(name);
    qint64 last = 0;
    bool any = false;
    qint64 jump = 1;
    for (int attempt = 0; attempt < 12; ++attempt) {
        // First a plain scan; after a damaged page, a search for the rows behind it.
        sqlite3_stmt* read = nullptr;
        const QString sql = QStringLiteral("SELECT rowid, * FROM ") + quoted
            + (attempt == 0 ? QString() : QStringLiteral(" WHERE rowid > ?")) + QStringLiteral(" ORDER BY rowid");
        if (sqlite3_prepare_v2(from, sql.toUtf8().constData(), -1, &read, nullptr) != SQLITE_OK) {
            sqlite3_finalize(read);
            return;
        }
        if (attempt > 0)
            sqlite3_bind_int64(read, 1, last);
        const int n = sqlite3_column_count(read);
        sqlite3_stmt* write = nullptr;
        // The rowid goes in through the hidden column.
        QString ins = QStringLiteral("INSERT OR IGNORE INTO ") + quoted + QStringLiteral(" (rowid");
        // Starts at 1 because result column 0 is the rowid, already named in the statement. With n
        // = 3 the list is rowid and two columns, and the values become (?, ?, ?).
        for (int i = 1; i < n; ++i)
            ins += QStringLiteral(", ") + jetsql::quote(QString::fromUtf8(sqlite3_column_name(read, i)));
        ins += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(n - 1) + u')';
        if (sqlite3_prepare_v2(to, ins.toUtf8().constData(), -1, &write, nullptr) != SQLITE_OK) {
            sqlite3_finalize(read);
            sqlite3_finalize(write);
            return;
        }
        int rc;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            // Noted before the row is written, so the next attempt goes on behind it even if the
            // insert fails.
            last = sqlite3_column_int64(read, 0);
            any = true;
            for (int i = 0; i < n; ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            // The result is not checked: a row the new table refuses is left out and the scan
            // continues. All parameters are bound again for the next row, so a reset is enough.
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        if (rc == SQLITE_DONE)
            return;
        // A damaged page: go on behind it, jumping further each time it is hit again.
        if (!any)
            last = 0;
        // Say row 100 was the last one read. The next searches begin above 101, then, if no row is
        // gained, above 109 and 173, as jump grows 1, 8, 64. Rows in the skipped range are given
        // up. While no row has been read at all, last restarts from 0, giving 1, 8, 64. jump is
        // not reset after progress.
        last += jump;
        jump *= 8;
    }
}

}  // namespace

namespace {

void stepHook(const char* step)
{
    if (detail::repairStepHook)
        detail::repairStepHook(step);
}

// A second name for the original that never replaces a file: a hard link, or
// where the file system has none, a copy made beside it and renamed without
// replacing. False with errno EEXIST when the name is taken.
bool keepOriginal(const QString& path, const QString& kept)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(kept);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    // A taken name is reported at once; the copy is meant only for links that fail for another
    // reason.
    if (errno == EEXIST)
        return false;
    const QString temp = temporaryBeside(kept, "copy");
    if (!QFile::copy(path, temp)) {
        removeQuietly(temp);
        // RepairDatabase reads errno to choose between the next name and giving up, so it is set
        // after the cleanup, which may have changed it.
        errno = EIO;
        return false;
    }
    syncFile(temp);
    if (renameNoReplace(temp, kept))
        return true;
    const int e = errno;
    removeQuietly(temp);
    errno = e;
    return false;
}

}  // namespace

// Returns an empty string when the file is healthy and was left alone, otherwise the path under
// which the damaged original is kept. The original is not written to; until the last rename its
// name still leads to it.
QString RepairDatabase(const QString& linkOrPath)
{
    const QString path = ReplaceTarget(linkOrPath);
    detail::checkDatabaseFile(path, true, true);
    if (detail::Connection::busyAt(path))
        raise(err::InUse, path);
    detail::Connection::flushAt(path);
    if (DatabaseIsHealthy(path))
        return {};

    // The damaged file is read through a scratch copy whose header no longer claims
    // pages that a truncation took away.
    const QString scratch = temporaryBeside(path, "scratch");
    {
        QByteArray bytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Cuts off an incomplete last page: 10000 bytes with pages of 4096 become 8192.
        if (bytes.size() >= 100) {
            int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
            if (pageSize == 1)
                pageSize = 65536;
            if (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0 && bytes.size() >= pageSize)
                bytes.truncate(bytes.size() / pageSize * pageSize);
            for (int i = 28; i < 32; ++i)
                bytes[i] = 0;  // the page count then comes from the file's size
        }
        QFile out(scratch);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size()) {
            out.close();
            removeQuietly(scratch);
            raise(err::DiskFull, path);
        }
    }
    // Its destructor removes the scratch copy on each way out of the function, including the
    // exceptions thrown by raise.
    struct RemoveScratch {
        QString path;
        ~RemoveScratch() { removeQuietly(path); }
    } removeScratch{scratch};

    const QString temp = temporaryBeside(path, "repair");
    {
        // The block ends both connections before the result is checked, synced and renamed.
        RawDb from(scratch, SQLITE_OPEN_READONLY);
        RawDb to(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!to.ok()) {
            removeQuietly(temp);
            raise(err::CannotOpen, path);
        }
        to.exec(QStringLiteral("BEGIN"));
        QVector<QPair<QString, QString>> tables;
        QStringList later;  // indexes, views, triggers: after the rows
        if (from.ok()) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(from.get(), "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL", -1,
                                   &s, nullptr)
                == SQLITE_OK) {
                // The loop ends at the first error as well as at the end, so a damaged schema
                // still yields the entries read before it.
                while (sqlite3_step(s) == SQLITE_ROW) {
                    const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
                    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
                    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
                    // Names beginning with sqlite_ are reserved: SQLite refuses to create them by
                    // statement and makes its internal tables itself when they are needed.
                    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                        continue;
                    if (type == QLatin1String("table"))
                        tables.push_back({name, sql});
                    else
                        later << sql;
                }
            }
            sqlite3_finalize(s);
        }
        // The rows go in before the indexes and triggers exist. A separate unique index would
        // otherwise make INSERT OR IGNORE drop rows, and triggers would fire for each salvaged
        // row.
        for (const auto& [name, sql] : tables) {
            if (to.exec(sql) == SQLITE_OK)
                salvageTable(from.get(), to.get(), name);
        }
        for (const QString& sql : later)
            to.exec(sql);  // an index over damaged rows may fail; the rows count more
        if (to.exec(QStringLiteral("COMMIT")) != SQLITE_OK) {
            const QString detail = to.error();
            removeQuietly(temp);
            raise(err::DiskError, detail);
        }
    }
    if (!DatabaseIsHealthy(temp)) {
        removeQuietly(temp);
        raise(err::Corrupt, path);
    }
    syncFile(temp);
    // Removed before the hook runs instead of at the end; the destructor's later attempt then
    // finds nothing, which does no harm.
    removeQuietly(removeScratch.path);
    stepHook("salvaged");
    // The damaged file is kept under a free name beside it before the salvaged
    // one takes its name, and the name itself never goes missing: a second
    // link to the original first (a copy where the file system has no links),
    // then the salvaged file renamed over the name. A kill between the two
    // leaves the original under both names.
    const QFileInfo fi(path);
    // For /data/a.b.mdb the names tried are a.b_defekt.mdb, then a.b_defekt2.mdb, a.b_defekt3.mdb
    // and so on, because completeBaseName keeps everything up to the last dot.
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    const QString base = fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral("_defekt");
    QString kept;
    for (int i = 1;; ++i) {
        kept = base + (i == 1 ? QString() : QString::number(i)) + suffix;
        if (exists(kept))
            continue;
        if (keepOriginal(path, kept))
            break;
        // EEXIST means the name was taken between the look and the link, so the next number is
        // tried; another error, or a collision beyond number 999, ends the repair with the
        // original still in place.
        if (errno != EEXIST || i > 999) {
            removeQuietly(temp);
            raise(err::CannotOpen, path);
        }
    }
    // The second name has to be on disk before the rename takes the first one away from the
    // original; otherwise a power failure could lose the damaged file.
    syncFolder(path);
    stepHook("kept");
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        // The original is still in place: the second name is not needed.
        ::unlink(QFile::encodeName(kept).constData());
        removeQuietly(temp);
        raise(err::CannotOpen, path);
    }
    syncFolder(path);
    detail::Connection::reopenAll(path);
    return kept;
}

}  // namespace dao
