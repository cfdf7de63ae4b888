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

// Where the program's files go, and what fills them there (none when the
// folder is the program's own).
struct FolderChoice {
    QString folder;
    QStringList sources;  // in the order they fill the folder
    QString documentation;  // the source the help follows
};

FolderChoice pickProgramFolder(const QString& exeDir, bool exeDirWritable, const QString& dataBase,
                               const QString& installed)
{
    const bool filesBesideProgram = !exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/MUSTER.MDB")).isFile();
    if (filesBesideProgram && exeDirWritable)
        return {exeDir, {}, {}};
    FolderChoice choice{dataBase + QStringLiteral("/Velkor"), {}, {}};
    QDir().mkpath(choice.folder);
    // A program folder copied somewhere read-only (or one that became read-only
    // after the user worked in it) fills the data folder first: its settings
    // and recent lists are the user's, and an installation's share folder
    // beside it only adds what it lacks.
    if (filesBesideProgram)
        choice.sources << exeDir;
    if (!installed.isEmpty())
        choice.sources << installed;
    if (!choice.sources.isEmpty())
        choice.documentation = !installed.isEmpty() ? installed : exeDir;
    return choice;
}

// Every start brings back what is missing (a deleted template, say), and
// leaves everything else as the user has it.
void prepareProgramFolder(const FolderChoice& choice)
{
    for (const QString& source : choice.sources)
        fillProgramFolder(choice.folder, source);
    if (!choice.documentation.isEmpty())
        refreshProgramFiles(choice.folder, choice.documentation);
}

FolderChoice chooseFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString exeDir = QCoreApplication::applicationDirPath();
    return pickProgramFolder(exeDir, !exeDir.isEmpty() && QFileInfo(exeDir).isWritable(), base,
                             installedDataFolder());
}
}  // namespace

QString chooseProgramFolder(const QString& exeDir, bool exeDirWritable, const QString& dataBase,
                            const QString& installed)
{
    const FolderChoice choice = pickProgramFolder(exeDir, exeDirWritable, dataBase, installed);
    prepareProgramFolder(choice);
    return choice.folder;
}

QString ProgramFolder()
{
    QString& folder = folderOverride();
    if (folder.isEmpty()) {
        // The folder is known before it is filled: renewing the help goes
        // through the guarded writer, whose check of the program's own files
        // asks for this folder again.
        const FolderChoice choice = chooseFolder();
        folder = choice.folder;
        prepareProgramFolder(choice);
    }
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
