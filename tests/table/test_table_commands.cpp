// The entries menu's "&Neu " and the table menu's "&Löschen" and
// "&Wiederherstellen", with the map open.

#include "TableFixture.h"

#include "document/RecentMaps.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"

#include <QDir>
#include <QFile>

using namespace fixture;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

// The expected texts are compared exactly, and some messages break lines with this carriage return
// while others use \n, so the two are not interchangeable here.
const QString CR = QStringLiteral("\r");

}  // namespace

// Answering No to the save question does not throw the entries away: they still land in a copy
// beside the map, and the undo command can bring them back.
TEST_F(TableTest, NewTableAnsweredNoEmptiesTheTableAndUndoBringsEveryRowBack)
{
    const QStringList before = mapRows(mdb);
    // The entries are in no other file: they are kept in a copy beside the map, named.
    const QString kept = mdb.left(mdb.size() - 4) + QStringLiteral("_BAK.MDB");
    // Answers are queued before the trigger, in the order the boxes appear: No to the save
    // question, then OK to the notice that names the copy.
    testenv::host().answerMessage(vbNo).answerMessage(vbOK);
    frmMDI->mnuTableNeu->trigger();
    ASSERT_EQ(testenv::host().messages(),
              (QStringList{QStringLiteral("Alle Einträge werden aus der Karte entfernt\nund eine neue Tabelle der "
                                          "Karteneinträge erstellt. \n\nMöchten Sie die aktuellen Einträge sichern?"),
                           QStringLiteral("Die bisherigen Einträge der Karte wurden in folgender Datei gesichert:")
                               + CR + kept + CR + CR
                               + QStringLiteral("Mit \"Einträge > Laden\" können Sie sie wieder in die Karte laden.")}));
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message)[0].title, QStringLiteral("  Karteneinträge sichern?"));
    // The copy's name swaps the four characters of the extension for a suffix, so Karte.MDB would
    // become Karte_BAK.MDB. It has to hold the rows as they were before the command.
    EXPECT_EQ(mapRows(kept), before);
    // At most one row passes, so a table with no rows at all is accepted too.
    EXPECT_LE(mapRows(mdb).size(), 1) << "only a header row is left";
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge neu"));
    ASSERT_TRUE(frmMDI->mnuReset->Enabled());

    testenv::host().answerMessage(vbOK);
    frmMDI->mnuReset->trigger();
    EXPECT_EQ(mapRows(mdb), before);
    // The caption stays after the undo; only the enabled state shows that there is nothing left to
    // take back.
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Einträge neu"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
}

TEST_F(TableTest, NewTableWithACancelledSaveKeepsTheEntries)
{
    const QStringList before = mapRows(mdb);
    // Yes opens a file dialog, which is cancelled, and the OK closes the notice of the abort. The
    // dialog is not counted as a message, hence two messages for three answers.
    testenv::host().answerMessage(vbYes).cancelFile().answerMessage(vbOK);
    frmMDI->mnuTableNeu->trigger();
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().messages().constLast(),
              QStringLiteral("Die Ladeprozedur der Karteneinträge wurde abgebrochen."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Abbruch -   Karteneinträge sichern"));
    EXPECT_EQ(mapRows(mdb), before);
    // Unchanged rows are not enough: the record set must also be open after the abort, and no undo
    // may be on offer.
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
}

TEST_F(TableTest, NewTableWithoutAWorkingCopyDeletesNothing)
{
    const QStringList before = mapRows(mdb);
    // The working copy cannot be written: a folder stands in its place.
    const QString working = vb::ProgramFolder() + QStringLiteral("/TEMP.MDB");
    // A plain file of this name would make mkpath fail, so it goes first. The result is ignored
    // because the file need not exist.
    QFile::remove(working);
    ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/belegt")));
    // Three boxes follow: the save question, the notice of the copy, and the refusal checked below
    // as shown[2].
    testenv::host().answerMessage(vbNo).answerMessage(vbOK).answerMessage(vbOK);
    frmMDI->mnuTableNeu->trigger();
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2], QStringLiteral("Die Sicherungskopie der Karteneinträge konnte nicht angelegt werden.\nDie "
                                       "Tabelle der Karteneinträge wird deshalb nicht gelöscht."));
    EXPECT_EQ(mapRows(mdb), before);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    // Left in place, the folder would go on blocking the working copy in the program folder. It
    // contains belegt, so the removal has to be recursive.
    QDir(working).removeRecursively();
}

TEST_F(TableTest, DeletingTheMapsOwnDatabaseIsRefused)
{
    const QByteArray bytes = bytesOf(mdb);
    testenv::host().answerMessage(vbOK);
    frmMDI->mnuTblDelete->trigger();
    ASSERT_EQ(testenv::host().messages(),
              QStringList{mdb + CR + QStringLiteral("Die Arbeitsdatei (Workfile) kann nicht gelöscht werden!")});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Info"));
    EXPECT_TRUE(QFile::exists(mdb));
    // Pending events run first, so that a write deferred to the event loop would also show up in
    // the byte comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(bytesOf(mdb), bytes);
}

TEST_F(TableTest, DeletingAnotherEntryDatabaseRemovesItFromDiskAndRecentTables)
{
    const QString other = dir + QStringLiteral("/Alt.MDB");
    makeEntryDb(other, {headerOf(other, map), entry(QStringLiteral("1Text1"), QStringLiteral("Eibe"), 1)});
    doc::Write_MapLog(other, doc::RecentTable);
    doc::Read_MapLog(doc::RecentTable);
    ASSERT_EQ(frmMDI->mnuOverlay(1)->data().toString(), other);
    // The delete command takes its target from the grid's caption. Setting it aims the command at
    // the other file while the map keeps its own entries, which is why rows must match at the end.
    Tbl->DBGrid1->setCaption(other);
    const QStringList rows = mapRows(mdb);

    testenv::host().answerMessage(vbNo);
    frmMDI->mnuTblDelete->trigger();
    EXPECT_EQ(testenv::host().messages().constLast(),
              other + CR + QStringLiteral("Möchten Sie diese Datenbankdatei endgültig löschen?"));
    EXPECT_TRUE(QFile::exists(other));

    testenv::host().reset();
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);
    frmMDI->mnuTblDelete->trigger();
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(testenv::host().messages().constLast(),
              other + CR + QStringLiteral("Diese Datei wurde vom Datenträger gelöscht!") + CR + CR
                  + QStringLiteral("Sie können die in der Arbeitsdatei noch vorhandenen Karteneinträge unter einem "
                                   "anderen Namen sichern,")
                  + CR + QStringLiteral("oder andere Karteneinträge laden."));
    EXPECT_NE(frmMDI->mnuOverlay(1)->data().toString(), other);
    // After the deletion the caption must name the current database again, or the next delete
    // would aim at a file that is gone.
    EXPECT_EQ(Tbl->DBGrid1->Caption(), doc::Get_MdbName());
    EXPECT_EQ(mapRows(mdb), rows);
}

TEST_F(TableTest, AHeaderNamingATextFileDeletesNothing)
{
    const QString notes = dir + QStringLiteral("/Notizen.txt");
    vb::writeFileBytes(notes, "Bitte behalten");
    Tbl->DBGrid1->setCaption(notes);
    testenv::host().answerMessage(vbOK);
    frmMDI->mnuTblDelete->trigger();
    // A single message means the refusal comes in place of the confirmation question, not after
    // it.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(notes + CR + QStringLiteral("Diese Datei ist keine")));
    EXPECT_EQ(bytesOf(notes), QByteArray("Bitte behalten"));
}

TEST_F(TableTest, RestoreBringsTheWorkingCopyBack)
{
    doc::Close_Tabelle(0);
    doc::Open_Tabelle(1);
    const QStringList before = mapRows(mdb);
    // Model indexes start at zero, so this edits the second column of the second row.
    ASSERT_TRUE(Tbl->DBGrid1->model()->setData(Tbl->DBGrid1->model()->index(1, 1), QStringLiteral("Birke")));
    // Without proof that the edit reached the database, a restore that did nothing would pass the
    // comparison below.
    ASSERT_NE(mapRows(mdb), before);
    testenv::host().answerMessage(vbOK);
    frmMDI->mnuTableRe->trigger();
    EXPECT_EQ(mapRows(mdb), before);
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Karteneinträge wieder hergestellt.")});
}
