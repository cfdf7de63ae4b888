#include "platform/runtime/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vb {

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}

QString chooseFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo marker(exeDir + QStringLiteral("/MUSTER.MDB"));
    if (marker.exists() && QFileInfo(exeDir).isWritable())
        return exeDir;
    return QDir::homePath() + QStringLiteral("/.local/share/Velkor");
}
}  // namespace

QString ProgramFolder()
{
    QString& folder = folderOverride();
    if (folder.isEmpty())
        folder = chooseFolder();
    return folder;
}

void setProgramFolder(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    folderOverride() = f;
}

QString inProgramFolder(const QString& name)
{
    if (name.contains(QLatin1Char('/')))
        return name;
    return ProgramFolder() + QLatin1Char('/') + name;
}

}  // namespace vb
