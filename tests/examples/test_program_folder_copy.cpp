// A copied program folder is a program folder of its own: opening the example
// map and a demo table in the copy, closing the map and ending the program
// change no file outside the copy, and what the copy keeps names only itself.
#include "document/EntryDbFixture.h"
#include "document/RecentMaps.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

const QString kBuildProgramFolder = QStringLiteral(VK_BIN_DIR);
const QString kStaged = QStringLiteral(VK_BIN_DIR "/../share/velkor");

// What a folder holds: every file's name, and the bytes of every file that
// is no program (the programs are large and only read).
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        files.insert(path, info.isExecutable() ? QByteArray::number(info.size()) + ' '
                                                   + info.lastModified().toString(Qt::ISODateWithMs).toLatin1()
                                               : vb::readFileBytes(path));
    }
    return files;
}

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST(ProgramFolderCopy, WorkingInTheCopyChangesNothingOutsideIt)
{
    QApplication::setQuitOnLastWindowClosed(false);
    const QString copy = testenv::programFolder();
    copyFolder(kStaged, copy);
    const QMap<QString, QByteArray> buildBefore = contents(kBuildProgramFolder);
    const QMap<QString, QByteArray> stagedBefore = contents(kStaged);
    const QString oldCurrent = QDir::currentPath();

    frmMDI->MDIForm_Load();
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();
    // The recent lists start with the copy's own examples.
    const QString map = copy + QStringLiteral("/Beispiele/Karte.bmp");
    ASSERT_EQ(frmMDI->mnuMapFile(1)->data().toString(), map);
    frmMDI->mnuMapFile(1)->trigger();
    ASSERT_TRUE(frmMDI->Karte);
    const QString demo = copy + QStringLiteral("/Beispiele/Demo_1_Test.MDB");
    ASSERT_EQ(frmMDI->mnuOverlay(1)->data().toString(), demo);
    frmMDI->mnuOverlay(1)->trigger();
    EXPECT_EQ(Tbl->DBGrid1->Caption(), demo);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join('|').toStdString();

    frmMDI->mnuMapClose->trigger();
    EXPECT_FALSE(Map.loaded());
    frmMDI->mnuVelkorFini->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(oldCurrent);
    EXPECT_FALSE(frmMDI.loaded());

    EXPECT_EQ(contents(kBuildProgramFolder), buildBefore);
    EXPECT_EQ(contents(kStaged), stagedBefore);
    // What the copy keeps names the copy only.
    for (const doc::RecentMapRecord& record : doc::decodeLog(vb::readFileBytes(doc::mapLogPath())))
        EXPECT_TRUE(record.strPath.startsWith(copy + QLatin1Char('/'))) << record.strPath.toStdString();
    const QStringList rows = mapRows(copy + QStringLiteral("/Beispiele/Karte.MDB"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().split(QLatin1Char('|')).value(1), demo);
}

}  // namespace
