#include "platform/runtime/ProgramFolder.h"

#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/InstallPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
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
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString exeDir = QCoreApplication::applicationDirPath();
    return chooseProgramFolder(exeDir, !exeDir.isEmpty() && QFileInfo(exeDir).isWritable(), base,
                               installedDataFolder());
}
}  // namespace

QString chooseProgramFolder(const QString& exeDir, bool exeDirWritable, const QString& dataBase,
                            const QString& installed)
{
    const bool filesBesideProgram = !exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/MUSTER.MDB")).isFile();
    if (filesBesideProgram && exeDirWritable)
        return exeDir;
    const QString folder = dataBase + QStringLiteral("/Velkor");
    QDir().mkpath(folder);
    // A program folder copied somewhere read-only (or one that became read-only
    // after the user worked in it) is the source as an installation's share
    // folder is: the data folder starts with its template, examples, settings
    // and recent lists instead of nothing.
    const QString source = !installed.isEmpty() ? installed : filesBesideProgram ? exeDir : QString();
    // Every start brings back what is missing (a deleted template, say), and
    // leaves everything else as the user has it.
    if (!source.isEmpty()) {
        fillProgramFolder(folder, source);
        refreshProgramFiles(folder, source);
    }
    return folder;
}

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

QString installedDataFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (exeDir.isEmpty())
        return {};
    const QFileInfo data(exeDir + QStringLiteral("/" VK_DATA_FROM_BIN));
    if (!data.isDir())
        return {};
    return data.canonicalFilePath();
}

namespace {
// The programs themselves stay where they are: a program folder used as the
// source holds velkor and tiklon beside the data.
bool isProgramFile(const QFileInfo& file)
{
    return file.isExecutable() && file.suffix().isEmpty();
}
}  // namespace

bool fillProgramFolder(const QString& folder, const QString& source)
{
    const QDir from(source);
    if (!from.exists())
        return false;
    bool ok = QDir().mkpath(folder);
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = folder + QLatin1Char('/') + from.relativeFilePath(file);
        if (QFileInfo::exists(target) || isProgramFile(QFileInfo(file)))
            continue;
        ok = QDir().mkpath(QFileInfo(target).path()) && ok;
        // QFile::copy writes a temporary file and renames it, so a failed
        // copy never leaves a half file behind.
        if (!QFile::copy(file, target)) {
            ok = false;
            continue;
        }
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return ok;
}

namespace {

// The installed files that belong to the program rather than the user.
QStringList ownFiles(const QString& root)
{
    QStringList files;
    const QDir dir(root);
    QDirIterator it(root + QStringLiteral("/help"), QDir::Files | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << dir.relativeFilePath(it.next());
    if (QFileInfo(root + QStringLiteral("/Velkor-Einstellungen.pdf")).isFile())
        files << QStringLiteral("Velkor-Einstellungen.pdf");
    return files;
}

}  // namespace

bool refreshProgramFiles(const QString& folder, const QString& source)
{
    if (!QDir(source).exists() || QDir(folder).canonicalPath() == QDir(source).canonicalPath())
        return false;
    bool ok = true;
    const QStringList installed = ownFiles(source);
    for (const QString& name : installed) {
        const QString target = folder + QLatin1Char('/') + name;
        QFile from(source + QLatin1Char('/') + name);
        if (!from.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        const QByteArray bytes = from.readAll();
        QFile present(target);
        if (present.open(QIODevice::ReadOnly) && present.readAll() == bytes)
            continue;
        present.close();
        const bool written = attempt([&] {
                                 QDir().mkpath(QFileInfo(target).path());
                                 writeFileBytes(target, bytes);
                             }) == std::nullopt;
        ok = written && ok;
    }
    for (const QString& name : ownFiles(folder)) {
        if (name.startsWith(QLatin1String("help/")) && !installed.contains(name))
            ok = QFile::remove(folder + QLatin1Char('/') + name) && ok;
    }
    return ok;
}

}  // namespace vb
