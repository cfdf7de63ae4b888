// A program folder of its own for a test that starts the built programs:
// the staged program files and the programs, so that what a program writes
// (the recent-maps log, settings, a map's entries) never lands in the
// build tree.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace testenv {

inline bool makeProgramFolder(const QString& folder, const QStringList& programs)
{
    const QString staged = QStringLiteral(VK_BIN_DIR "/../share/velkor");
    QDirIterator it(staged, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = folder + QLatin1Char('/') + QDir(staged).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    for (const QString& program : programs)
        if (!QFile::copy(QStringLiteral(VK_BIN_DIR "/") + program, folder + QLatin1Char('/') + program))
            return false;
    return true;
}

}  // namespace testenv
