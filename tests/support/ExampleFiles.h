// The example map and the demo tables as the build made them. Tests read
// and copy them from the build's staged copy, which no run of the program
// writes into: build/bin/Beispiele is the program folder's copy, the one
// `scripts/run` opens in place, where the map's own entry table (Karte.MDB)
// and the user's changes to a demo table stay behind.
// For the test programs the build gives VK_EXAMPLES_DIR (tests/CMakeLists.txt).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testenv {

inline QString examplesFolder()
{
    return QStringLiteral(VK_EXAMPLES_DIR);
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
