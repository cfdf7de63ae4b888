#include "platform/dao/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Whether the process that named a file is gone (or is this one).
bool madeByNoRunningProcess(qint64 pid)
{
    if (pid == ::getpid())
        return true;
    if (pid <= 0 || pid > 0x7fffffff)
        return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

QString TemporaryBeside(const QString& target, const char* tag)
{
    const QFileInfo fi(target);
    for (int i = 0;; ++i) {
        const QString tail = u'.' + QLatin1String(tag) + QString::number(::getpid()) + u'-' + QString::number(i)
            + QStringLiteral(".tmp");
        // A file name holds at most NAME_MAX bytes, with room for the engine's
        // "-journal" beside it: a long target's name is cut to fit.
        QString name = fi.fileName();
        while (!name.isEmpty() && QFile::encodeName(u'.' + name + tail + QStringLiteral("-journal")).size() > NAME_MAX)
            name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
        const QString candidate = fi.absolutePath() + u'/' + u'.' + name + tail;
        if (!exists(candidate))
            return candidate;
    }
}

QVector<Leftover> LeftoverTemporaries(const QString& folder)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.(compact|copy|create|scratch|repair|replace|write)(\\d+)-\\d+\\.tmp(-journal)?$"));
    QVector<Leftover> found;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch() || !madeByNoRunningProcess(m.captured(3).toLongLong()))
            continue;
        found.push_back({dir.absoluteFilePath(name), dir.absoluteFilePath(m.captured(1)), m.captured(2)});
    }
    return found;
}

}  // namespace dao
