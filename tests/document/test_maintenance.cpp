// Compacting and repairing the entry database of the open map.

#include "document/DatabaseMaintenance.h"
#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "support/SmallDisk.h"
#include "table/Tbl.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace fixture;
using ui::vbCancel;
using ui::vbOK;

namespace {

const QString kCompactTitle = QStringLiteral("Tabelle komprimieren");

// The number goes in without digit grouping, and the leading blank is part of the result. A size
// of 40960 gives " 40960 Bytes", so after "komprimiert: " the report has two blanks before the
// number.
QString bytes(qint64 size)
{
    return QStringLiteral(" %1 Bytes").arg(size);
}

// Each test starts with the map's table open, marked "Clean", and holding three records: the
// header, the text entry "Eiche" and the line entry "Weg". The file also carries free pages, so a
// successful compacting has to make it smaller.
class Maintenance : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20),
                          text(QStringLiteral("Linie1"), QStringLiteral("Weg"), 30, 40)});
        // Gives the line entry a point table of its own with three points. The repair test damages
        // exactly this table, which leaves the entry rows readable.
        addPointTable(mdb, QStringLiteral("Linie1"), 3);
        // Room that compacting gives back.
        exec(mdb, QStringLiteral("CREATE TABLE Ballast (x TEXT)"));
        // The recursion counts i from 1 to 40, and each row gets a text of 2000 characters, so the
        // table takes up about 80000 bytes.
        exec(mdb, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                                 "INSERT INTO Ballast SELECT printf('%.2000c', 'x') FROM n"));
        // Dropping the table puts its pages on the free list but does not shorten the file.
        // Without this surplus the size comparisons of the compacting tests would have nothing to
        // measure.
        exec(mdb, QStringLiteral("DROP TABLE Ballast"));
        doc::Open_Tabelle(0);
        // A fatal failure in SetUp keeps the test body from running, so a broken start is not
        // mistaken for a fault of the command under test.
        ASSERT_TRUE(Map->DF);
        Tbl->Tag = QStringLiteral("Clean");
    }

    // The hook is global and outlives the test that sets it. Left in place, the throwing lambda
    // would make file replacements fail in whichever test runs next. TearDown also runs after a
    // failed assertion, which a reset at the end of the test body would not.
    void TearDown() override { doc::detail::replaceStepHook = nullptr; }

    QString programFile(const char* name) const
    {
        return testenv::programFolder() + QLatin1Char('/') + QLatin1String(name);
    }

};

}  // namespace

TEST_F(Maintenance, CompactingReportsTheSizesBeforeAndAfter)
{
    const QStringList before = dump(mdb);
    const qint64 sizeBefore = QFileInfo(mdb).size();
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    // A new QFileInfo is built for the second size because an existing object may keep the size it
    // read earlier.
    const qint64 sizeAfter = QFileInfo(mdb).size();
    EXPECT_LT(sizeAfter, sizeBefore);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto* shown = testenv::host().lastMessage();
    EXPECT_EQ(shown->title, kCompactTitle);
    EXPECT_EQ(shown->style, ui::vbInformation);
    EXPECT_EQ(shown->text, mdb + QStringLiteral("\rursprüngliche Größe: ") + bytes(sizeBefore)
                               + QStringLiteral("\rkomprimiert: ") + bytes(sizeAfter));
    EXPECT_EQ(dump(mdb), before);
    // SRTDATA.MDB in the program folder is the target that compacting writes to. It must be gone
    // once its content has taken the place of the map's file.
    EXPECT_FALSE(QFileInfo::exists(programFile("SRTDATA.MDB")));
    // The working copy holds the database of before the command.
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));
    EXPECT_EQ(dump(doc::WorkingCopyPath()), before);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    // Header, "Eiche" and "Weg": the reopened table shows the same three records as before.
    EXPECT_EQ(doc::rsMapData.RecordCount(), 3);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
}

TEST_F(Maintenance, ALeftoverTargetIsDeletedFirst)
{
    // The leftover is plain text and no database, so the command cannot succeed by opening or
    // reusing it.
    vb::writeFileBytes(programFile("SRTDATA.MDB"), QByteArray("alter Rest"));
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    EXPECT_EQ(testenv::host().lastMessage()->title, kCompactTitle);
    EXPECT_FALSE(QFileInfo::exists(programFile("SRTDATA.MDB")));
    EXPECT_TRUE(doc::Is_EntryDatabase(mdb, true));
}

// The file compacted is the map's own table, also while the caption names
// a loaded table as the save target.
TEST_F(Maintenance, TheReportNamesTheMapsTableNotTheSaveTarget)
{
    // This changes the caption alone. The open records still belong to mdb, so the two names
    // differ and the report shows which one it uses.
    Tbl->DBGrid1->setCaption(QStringLiteral("/daten/Andere.MDB"));
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(mdb + QStringLiteral("\rursprüngliche")))
        << testenv::host().lastMessage()->text.toStdString();
}

TEST_F(Maintenance, AProtectedTargetEndsTheCommandWithTheAccessMessage)
{
    const QString target = programFile("SRTDATA.MDB");
    vb::writeFileBytes(target, QByteArray("geschützt"));
    // On Linux the right to delete a file depends on its folder, not on the file's own
    // permissions. A plain delete could therefore remove this read-only file, and the expected
    // refusal needs a check of the file itself.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadUser);
    const QByteArray fileBefore = bytesOf(mdb);
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto* shown = testenv::host().lastMessage();
    EXPECT_TRUE(shown->text.startsWith(target + QStringLiteral("\r\rLinux - Dateirechte:"))) << shown->text.toStdString();
    EXPECT_EQ(shown->title, QStringLiteral("Windows: Kein Dateizugriff erlaubt   224"));
    EXPECT_EQ(bytesOf(mdb), fileBefore);
    // The protected file must come through with its content unchanged, not emptied or replaced.
    EXPECT_EQ(bytesOf(target), QByteArray("geschützt"));
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

// A folder under the compacted file's name: named, with the reason.
TEST_F(Maintenance, AFolderInPlaceOfTheTargetIsNamed)
{
    const QString target = programFile("SRTDATA.MDB");
    // Unlike a leftover file, a folder of this name cannot be cleared away by deleting a file, so
    // the command has to stop and leave it where it is.
    ASSERT_TRUE(QDir().mkdir(target));
    const QByteArray fileBefore = bytesOf(mdb);
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    EXPECT_EQ(testenv::host().messages(),
              QStringList{target + QStringLiteral("\rHier liegt ein Ordner, wo das Programm eine Datei anlegen muss. "
                                                  "Bitte benennen Sie den Ordner um.")});
    EXPECT_EQ(testenv::host().lastMessage()->title, kCompactTitle);
    EXPECT_EQ(bytesOf(mdb), fileBefore);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(Maintenance, EditsNotYetCommittedAreCompactedToo)
{
    // The last record is the line entry, whose text changes from "Weg" to "Feldweg". The command
    // must commit this pending edit before it copies the file, or the compacted database would
    // bring back the old text.
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Feldweg");
    doc::rsMapData.Update();
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    EXPECT_TRUE(mapRows(mdb).last().startsWith(QStringLiteral("Linie1|Feldweg|")));
}

TEST_F(Maintenance, CompactingThatFailsHalfWayLeavesTheDatabaseWhole)
{
    const QStringList before = dump(mdb);
    const QByteArray fileBefore = bytesOf(mdb);
    // Every finished copy fails before it is renamed into place: the working
    // copy's and the compacted database's.
    doc::detail::replaceStepHook = [](const char*) { throw vb::VbError(61, QStringLiteral("Datenträger voll")); };
    // Two answers are needed because OK after the failed working copy lets the command go on to
    // compacting, which then fails as well. The next test answers the first message with Cancel
    // and gets no second one.
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);

    doc::Compress_Tabelle();

    // Each message names the files of its step.
    const QString failed = QStringLiteral("Tabelle kann nicht komprimiert werden.\n") + mdb + QStringLiteral("\r");
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{failed + doc::WorkingCopyPath() + QStringLiteral("\rDatenträger voll"),
                           failed + programFile("SRTDATA.MDB") + QStringLiteral("\rDatenträger voll")}));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    "));
    EXPECT_EQ(bytesOf(mdb), fileBefore);
    EXPECT_EQ(dump(mdb), before);
    // A copy that fails before its renaming must not leave a half-finished file beside the
    // database.
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_TRUE(Map->DF);
}

TEST_F(Maintenance, CancelAfterAFailureEndsWithTheTableOpenAgain)
{
    const QByteArray fileBefore = bytesOf(mdb);
    doc::detail::replaceStepHook = [](const char*) { throw vb::VbError(61, QStringLiteral("Datenträger voll")); };
    testenv::host().answerMessage(vbCancel);

    doc::Compress_Tabelle();

    // A single message shows that Cancel ended the command at the first failure, before the
    // compacting step could report its own.
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(bytesOf(mdb), fileBefore);
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(Maintenance, ACommitThatFailsIsReportedAndNothingIsTouched)
{
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Feldweg");
    doc::rsMapData.Update();
    const QByteArray fileBefore = bytesOf(mdb);
    // A reader holding the database keeps a writer from completing its commit, so the pending edit
    // cannot reach the file while the lock lasts.
    ReadLock lock(mdb);
    ASSERT_TRUE(lock.held());
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    // Released before the checks, because the second run of the command below has to be able to
    // commit.
    lock.release();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral("Tabelle kann nicht komprimiert werden.\n")));
    EXPECT_EQ(bytesOf(mdb), fileBefore);
    EXPECT_FALSE(QFileInfo::exists(programFile("SRTDATA.MDB")));
    // The edit is still held and reaches the file once the lock is gone.
    EXPECT_TRUE(doc::rsMapData.isOpen());
    // The same command is run again without a new edit, so "Feldweg" in the file can come only
    // from the edit held over from the failed run.
    testenv::host().answerMessage(vbOK);
    doc::Compress_Tabelle();
    EXPECT_EQ(testenv::host().lastMessage()->title, kCompactTitle);
    EXPECT_TRUE(mapRows(mdb).last().startsWith(QStringLiteral("Linie1|Feldweg|")));
}

TEST_F(Maintenance, RepairingAHealthyDatabaseShowsNoMessage)
{
    const QStringList before = dump(mdb);
    // Enabled by hand so that the check below sees the command switch the item off.
    frmMDI->mnuTabRep->setEnabled(true);

    doc::Repair_Tabelle();

    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_FALSE(frmMDI->mnuTabRep->Enabled());
    EXPECT_EQ(dump(mdb), before);
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));
    EXPECT_EQ(dump(doc::WorkingCopyPath()), before);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_EQ(doc::strMdbPath, mdb);
    // A healthy database leaves no Karte_defekt.MDB behind, unlike the damaged one in the next
    // test.
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
}

TEST_F(Maintenance, RepairingADamagedDatabaseMakesTheWorkingCopyFromTheRepairedFile)
{
    // The table is closed first so that the file is not changed underneath an open connection,
    // which might still answer from pages it has already read.
    doc::Close_Tabelle(1);
    // The page of a point table becomes unreadable.
    ASSERT_TRUE(damageTablePage(mdb, QStringLiteral("Linie1")));
    ASSERT_FALSE(dao::DatabaseIsHealthy(mdb));
    frmMDI->mnuTabRep->setEnabled(true);
    // Read after the damage: the entry rows are still legible, as the unreadable page belongs to
    // the point table. The repaired file must return the same rows.
    const QStringList rows = mapRows(mdb);
    testenv::host().answerMessage(vbOK);

    doc::Repair_Tabelle();

    // Only the closing says that it could not take the working copy.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  223"));
    EXPECT_TRUE(dao::DatabaseIsHealthy(mdb));
    EXPECT_EQ(mapRows(mdb), rows);
    EXPECT_FALSE(frmMDI->mnuTabRep->Enabled());
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));
    // The damaged file could not be copied at closing, so a working copy with these rows has to
    // come from the repaired file.
    EXPECT_EQ(mapRows(doc::WorkingCopyPath()), mapRows(mdb));
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("Karte.MDB"), QStringLiteral("Karte_defekt.MDB")}));
}

TEST_F(Maintenance, TheTableMenuStartsBothCommands)
{
    frmMDI->mnuTable->setEnabled(true);
    frmMDI->mnuTabRep->setEnabled(true);
    testenv::host().answerMessage(vbOK);

    frmMDI->mnuCompress->trigger();
    EXPECT_EQ(testenv::host().lastMessage()->title, kCompactTitle);

    frmMDI->mnuTabRep->trigger();
    // Repairing a healthy database shows no message, so the disabled menu item is the sign that
    // the click reached the command.
    EXPECT_FALSE(frmMDI->mnuTabRep->Enabled());
}

// Compacting a database reached through a symbolic link replaces the file the
// link points to: the link stays a link, and the real file gets the change.
TEST_F(Maintenance, CompactingASymlinkedDatabaseReplacesTheFileItPointsTo)
{
    // The file is about to be moved, so the table is closed here and opened again through the
    // link.
    doc::Close_Tabelle(1);
    // The real file lies outside dir, so the listing of dir at the end shows just the link.
    const QString real = testenv::tempDir() + QStringLiteral("/Echt.MDB");
    ASSERT_TRUE(QFile::rename(mdb, real));
    ASSERT_TRUE(QFile::link(real, mdb));
    doc::Open_Tabelle(0);
    ASSERT_TRUE(Map->DF);
    Tbl->Tag = QStringLiteral("Clean");
    const QStringList before = dump(real);
    const qint64 sizeBefore = QFileInfo(real).size();
    testenv::host().answerMessage(vbOK);

    doc::Compress_Tabelle();

    EXPECT_EQ(testenv::host().lastMessage()->title, kCompactTitle);
    // Renaming the compacted file onto mdb itself would put an ordinary file in place of the link
    // and leave Echt.MDB at its old size.
    EXPECT_TRUE(QFileInfo(mdb).isSymLink());
    EXPECT_EQ(QFileInfo(mdb).symLinkTarget(), real);
    EXPECT_LT(QFileInfo(real).size(), sizeBefore);
    EXPECT_EQ(dump(real), before);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

// A full disk while compacting: each message names the files of its step,
// and the working copy taken before keeps its record, so undo still works.
TEST_F(Maintenance, CompactingOnAFullDiskNamesTheFilesAndKeepsUndo)
{
    testenv::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    // From here on the compacted file and the working copy are written to the small disk, while
    // the map's database stays where it was.
    vb::setProgramFolder(disk.path());
    ASSERT_TRUE(QFile::copy(musterSource(), disk.path() + QStringLiteral("/MUSTER.MDB")));
    // Taken while there is still room. This earlier copy and its record are what the failing
    // command must not destroy.
    doc::Take_WorkingCopy(mdb);
    ASSERT_TRUE(doc::WorkingCopyBelongsTo(mdb));
    const QStringList before = dump(mdb);
    // Filled last, since the template and the working copy above need space of their own.
    disk.fill();
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);

    doc::Compress_Tabelle();

    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    const QString failed = QStringLiteral("Tabelle kann nicht komprimiert werden.\n") + mdb + QStringLiteral("\r");
    EXPECT_TRUE(shown[0].startsWith(failed + disk.path() + QStringLiteral("/SRTDATA.MDB\r"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(failed + disk.path() + QStringLiteral("/TEMP.MDB\r"))) << shown[1].toStdString();
    for (const QString& text : shown)
        EXPECT_TRUE(text.contains(QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger von '")
                                  + disk.path()))
            << text.toStdString();
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));
    EXPECT_EQ(dump(doc::WorkingCopyPath()), before);
    EXPECT_EQ(dump(mdb), before);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    // Closed while the small disk still exists: disk is a local object and is destroyed before
    // TearDown runs, and closing may still use the program folder on it.
    doc::Close_Tabelle(1);
}
