#include "common/ProtectedFiles.h"

#include "platform/runtime/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace ownfiles {

QString workingCopyPath()
{
    return vb::inProgramFolder(QStringLiteral("TEMP.MDB"));
}

QString undoCopyPath(int slot)
{
    return workingCopyPath() + QStringLiteral(".undo") + QString::number(slot);
}

QString mapTableOf(const QString& picture)
{
    const QString wanted = picture.left(picture.size() - 4) + QStringLiteral(".MDB");
    // An existing database of another letter case in its ending is the map's.
    const QFileInfo fi(vb::inProgramFolder(wanted));
    if (fi.exists())
        return wanted;
    const QString prefix = wanted.left(wanted.size() - fi.fileName().size());
    const QStringList siblings = QDir(fi.absolutePath()).entryList(QDir::Files);
    for (const QString& name : siblings)
        if (name.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return prefix + name;
    return wanted;
}

QList<vb::ProtectedFile> programFolderFiles()
{
    QList<vb::ProtectedFile> own;
    // The working copy may hold the only copy of entries not yet saved.
    own.append({workingCopyPath(), QStringLiteral("die Arbeitskopie der Eintragstabelle")});
    // The undo record keeps its own copies beside it, once TEMP.MDB is newer.
    for (int slot = 0; slot < 2; ++slot)
        own.append({undoCopyPath(slot), QStringLiteral("die Kopie der Eintragstabelle für \"Rückgängig\"")});
    own.append({vb::inProgramFolder(QStringLiteral("MUSTER.MDB")),
                QStringLiteral("die Vorlage jeder neuen Eintragstabelle des Programms")});
    own.append({vb::inProgramFolder(QStringLiteral("Velkor.ini")), QStringLiteral("die Einstellungen des Programms"),
                kSettingsWriter});
    own.append({vb::inProgramFolder(QStringLiteral("Map.log")),
                QStringLiteral("die Liste der zuletzt geöffneten Karten"), kMapLogWriter});
    return own;
}

QList<vb::ProtectedFile> calibrationFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    return {{path, QStringLiteral("die Kalibrierungsdatei der Karte"), kCalibrationWriter}};
}

}  // namespace ownfiles
