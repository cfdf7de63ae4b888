// The example map and the demo tables as the build made them. Tests read
// and copy them from the build's staged copy, which no run of the program
// writes into: build/bin/Beispiele is the program folder's copy, the one
// `scripts/run` opens in place, where the map's own entry table (Karte.MDB)
// and the user's changes to a demo table stay behind.
// For the test programs the build gives VK_EXAMPLES_DIR (tests/CMakeLists.txt).
// Tests read them from a copy under the temporary folder: the program asks
// about a table's name of over 80 characters, and the build's own path is as
// long as the folder the project was checked out into.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace testenv {

inline QString examplesFolder()
{
    static const QString folder = [] {
        const QString copy =
            QDir::tempPath() + QStringLiteral("/vk-examples-") + QString::number(QCoreApplication::applicationPid());
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        const QDir staged(QStringLiteral(VK_EXAMPLES_DIR));
        for (const QString& name : staged.entryList(QDir::Files, QDir::Name)) {
            if (!QFile::copy(staged.filePath(name), copy + QLatin1Char('/') + name))
                qFatal("cannot copy the example file %s", qPrintable(name));
        }
        // Removed by the process that made it, not by a child ending with exit().
        static const QString removeAtExit = copy;
        static const qint64 owner = QCoreApplication::applicationPid();
        std::atexit([] {
            if (QCoreApplication::applicationPid() == owner)
                QDir(removeAtExit).removeRecursively();
        });
        return copy;
    }();
    return folder;
}

inline QString exampleFile(const QString& name)
{
    return examplesFolder() + QLatin1Char('/') + name;
}

// Copies the example files the build makes (the map picture, the pond
// picture, the demo tables) from `from` into the folder `to`, writable by
// the user; whatever else `from` holds stays behind. Returns the names
// copied, empty when a copy failed.
inline QStringList copyExamples(const QString& to, const QString& from = examplesFolder())
{
    const QStringList names = QDir(examplesFolder()).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString target = to + QLatin1Char('/') + name;
        QFile::remove(target);
        if (!QFile::copy(from + QLatin1Char('/') + name, target))
            return {};
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return names;
}

}  // namespace testenv
