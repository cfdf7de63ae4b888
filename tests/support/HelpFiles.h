// The shipped help pages in the test's program folder, where the programs
// look for them.
#pragma once

#include "platform/runtime/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace testhelp {

inline void installShippedHelp()
{
    const QString source = QStringLiteral(VK_SOURCE_DIR "/resources/help");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = vb::ProgramFolder() + QStringLiteral("/help/") + QDir(source).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(file, target);
    }
}

}  // namespace testhelp
