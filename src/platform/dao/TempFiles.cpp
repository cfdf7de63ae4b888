#include "platform/dao/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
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
        const QString candidate = fi.absolutePath() + u'/' + u'.' + fi.fileName() + u'.' + QLatin1String(tag)
            + QString::number(::getpid()) + u'-' + QString::number(i) + QStringLiteral(".tmp");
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
