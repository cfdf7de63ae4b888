/*
 * Recognises a database's backup copies by name and removes leftovers of interrupted work. One
 * ending pattern serves the single-name test and the folder search, so both go by the same
 * endings. The repair cleanup deletes a "_defekt" copy only when it is another hard link to the
 * database itself.
 */
#include "document/BackupFiles.h"

#include "platform/dao/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace doc {

namespace {

// The endings the backup kinds follow the base with ("_BAK_ 1" included).
const QString kBackupEnding = QStringLiteral("_(bak|err|rep|defekt)(_? ?\\d+)?");

bool lexists(const QString& path)
{
    // lstat looks at the link itself, so a symbolic link with a missing target still counts as
    // existing.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

bool Is_BackupName(const QString& path)
{
    static const QRegularExpression pattern(kBackupEnding + QLatin1Char('$'),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(QFileInfo(path).completeBaseName()).hasMatch();
}

QStringList BackupCopiesOf(const QString& mdbPath)
{
    const QFileInfo fi(mdbPath);
    // The base name is escaped because characters such as "(" or "." in it would otherwise act as
    // pattern syntax.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(fi.completeBaseName())
                                         + kBackupEnding + QStringLiteral("\\.mdb$"),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const QDir dir(fi.absolutePath());
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (pattern.match(name).hasMatch())
            found << dir.absoluteFilePath(name);
    return found;
}

QStringList Tidy_Leftovers(const QString& folder)
{
    QStringList kept;
    for (const dao::Leftover& left : dao::LeftoverTemporaries(folder)) {
        // A repair file whose target is missing is not deleted but returned to the caller.
        if (left.tag == QLatin1String("repair") && !left.path.endsWith(QLatin1String("-journal"))
            && !lexists(left.target)) {
            kept << left.path;
            continue;
        }
        ::unlink(QFile::encodeName(left.path).constData());
    }
    return kept;
}

bool Tidy_InterruptedRepair(const QString& mdbPath)
{
    struct stat db {};
    // With fewer than two links no other name shares the file, so the folder search is spared.
    if (::stat(QFile::encodeName(mdbPath).constData(), &db) != 0 || db.st_nlink < 2)
        return false;
    bool dropped = false;
    for (const QString& copy : BackupCopiesOf(mdbPath)) {
        if (!QFileInfo(copy).completeBaseName().contains(QLatin1String("_defekt"), Qt::CaseInsensitive))
            continue;
        struct stat st {};
        // Equal device and inode mean one file under two names. Unlinking the copy drops a name
        // and the data stays under mdbPath.
        if (::stat(QFile::encodeName(copy).constData(), &st) == 0 && st.st_dev == db.st_dev
            && st.st_ino == db.st_ino)
            dropped = ::unlink(QFile::encodeName(copy).constData()) == 0 || dropped;
    }
    return dropped;
}

}  // namespace doc
