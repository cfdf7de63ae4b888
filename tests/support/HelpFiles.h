// The shipped help pages in the test's program folder, where the programs
// look for them.
#pragma once

#include "platform/help/Help.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/TestUiHost.h"
#include "support/TestEnv.h"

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

// The page of the one help call the host recorded since its last reset, as
// the help resolves it: "page#anchor" below the help's folder, or what went
// wrong (no or more calls, another help file, a missing page or anchor).
inline QString pageShown(const QString& helpFile)
{
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    testenv::host().reset();
    if (helps.size() != 1)
        return QStringLiteral("%1 help calls").arg(helps.size());
    if (helps[0].text != helpFile)
        return QStringLiteral("help file ") + helps[0].text;
    const help::Target shown = help::resolve(helps[0].text, helps[0].detail);
    QFile page(shown.path());
    if (!page.open(QIODevice::ReadOnly))
        return QStringLiteral("no page ") + shown.page;
    if (shown.anchor.isEmpty())
        return shown.page;
    if (!QString::fromUtf8(page.readAll()).contains(QStringLiteral("name=\"%1\"").arg(shown.anchor)))
        return QStringLiteral("no anchor ") + shown.anchor;
    return shown.page + QLatin1Char('#') + shown.anchor;
}

}  // namespace testhelp
