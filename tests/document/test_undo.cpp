// The working copy, undo, saving and saving under another name.

#include "document/BackupFiles.h"
#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "document/MapDocument.h"
#include "document/RecentMaps.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/VbError.h"
#include "table/Tbl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using namespace fixture;
using ui::vbOK;

namespace {

// Title shared by the restore message, the save-as file dialog and the status line, which several
// tests below compare in full.
const QString kSaveTitle = QStringLiteral("  Karteneinträge sichern");

// Each test starts from an open, clean table of three rows (header, Text1, Linie1) and a point
// table for Linie1. The header names the database itself as its save target. No working copy
// exists yet, because opening takes none; the first Close_Tabelle(0) does. Tests that need one
// therefore call change() or close the table themselves.
class Undo : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20),
                          text(QStringLiteral("Linie1"), QStringLiteral("Weg"), 30, 40)});
        // Gives the entry Linie1 a table of its own with three points, so that an undo has more to
        // bring back than the rows of MapData.
        addPointTable(mdb, QStringLiteral("Linie1"), 3);
        doc::Open_Tabelle(0);
        ASSERT_TRUE(Map->DF);
        // Save_Tabelle reads this tag: with "Clean" it reports Unchanged, with "Dirty" it acts.
        // The tests set it by hand wherever they edit without the program's own commands.
        Tbl->Tag = QStringLiteral("Clean");
    }

    // The hook is a global that would outlive the test. Left set, it would make the file
    // replacements of the next test fail too.
    void TearDown() override { doc::detail::replaceStepHook = nullptr; }

    // An undoable change, as every editing command makes it.
    void change()
    {
        // Closing with 0 takes the working copy, so it has to come before the first edit: the copy
        // then holds the rows as they were, and that is what an undo brings back. The table is
        // then reopened for the edits.
        doc::Close_Tabelle(0);
        doc::Open_Tabelle(1);
        dao::Recordset& rs = doc::rsMapData;
        // The rows stand as header, Text1, Linie1. The edit therefore turns Linie1 from "Weg" into
        // "Pfad", the steps to the second row delete Text1, and Text9 is added. One row edited,
        // one removed and one added leave the count at 3.
        rs.MoveLast();
        rs.Edit();
        rs.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Pfad");
        rs.Update();
        rs.MoveFirst();
        rs.MoveNext();
        rs.Delete();
        rs.AddNew();
        rs.Fields(QStringLiteral("ID")) = QStringLiteral("Text9");
        rs.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Buche");
        rs.Update();
        // Runs on the database and not through the recordset, so the change also reaches a table
        // other than MapData.
        doc::dbMap.Execute(QStringLiteral("DELETE FROM Linie1"));
        Tbl->Tag = QStringLiteral("Dirty");
    }

    // There is one working copy for all maps, in the program folder. Closing another map's table
    // with 0 replaces it, which the tests with a second map rely on.
    QString wc() const { return testenv::programFolder() + QStringLiteral("/TEMP.MDB"); }

};

// Hook for the replacement of a file, called with the name of each step. It lets the others pass
// and throws at "copied", when the new content is complete but has not yet taken the place of the
// old file.
void failHalfWay(const char* step)
{
    if (QLatin1String(step) == QLatin1String("copied"))
        throw vb::VbError(61, QStringLiteral("Datenträger voll"));
}

}  // namespace

TEST_F(Undo, ChangeThenUndoGivesBackExactlyTheRowsOfBefore)
{
    // Taken before change(), since it is the state the undo must reach. The check after the change
    // makes sure there is something to undo; without it the test would pass on a change that did
    // nothing.
    const QStringList before = dump(mdb);
    change();
    ASSERT_NE(dump(mdb), before);
    testenv::host().answerMessage(vbOK);

    // Mode 3 restores from the working copy, 2 saves, 1 saves under another name and 4 writes the
    // SQL target. The argument is also a result: it keeps its value on success and becomes -1 when
    // the call fails, is refused or is cancelled.
    int mode = 3;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done);

    EXPECT_EQ(dump(mdb), before);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Karteneinträge wieder hergestellt.")});
    EXPECT_EQ(testenv::host().lastMessage()->title, kSaveTitle);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    // Shows that the reopened table can be read. The count alone would not prove the undo, as it
    // is 3 after the change as well; the comparison of the dumps does that.
    EXPECT_EQ(doc::rsMapData.RecordCount(), 3);
    // No temporary files are left beside the database.
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
}

// No working copy has been taken here, yet the answer is Unchanged and not Refused. The clean tag
// is thus looked at before the working copy is.
TEST_F(Undo, RestoringACleanTableOnlySaysSo)
{
    testenv::host().answerMessage(vbOK);
    int mode = 3;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Unchanged);
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Tabelle der Einträge bereits wieder hergestellt!")});
}

TEST_F(Undo, UndoFailingHalfWayLeavesTheDatabaseAsItWas)
{
    change();
    // The reference is the changed state, not the original one: a failed undo must keep the user's
    // edits.
    const QStringList changed = dump(mdb);
    // Set only after change(), so that it meets the restore and not the closing of the table
    // inside change().
    doc::detail::replaceStepHook = failHalfWay;
    testenv::host().answerMessage(vbOK);

    int mode = 3;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Failed);

    EXPECT_EQ(dump(mdb), changed);
    EXPECT_EQ(mode, -1);
    const auto* shown = testenv::host().lastMessage();
    EXPECT_EQ(shown->title, QStringLiteral("DBSaveError"));
    // The source is the working copy and the target the database, the direction of a restore. The
    // text ends after the sentence that the file cannot be saved, without the advice on file
    // names.
    EXPECT_EQ(shown->text, QStringLiteral("Datenträger voll\rStep:  0\rQuelle: ") + wc() + QStringLiteral("\rZiel: ") + mdb
                               + QStringLiteral("\rDatei kann nicht gesichert werden."))
        << "a full disk is no fault of the name";
    // The failed restore has to open the table again, so that the user can go on working with the
    // changed entries.
    EXPECT_TRUE(Map->DF);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
}

TEST_F(Undo, TheAdviceOnNamesComesOnlyWhenTheNameIsTheCause)
{
    change();
    // Same step as in the test before, but with error 52 for a bad file name in place of 61 for a
    // full disk. Only the number and its text differ, so the added advice can come from nothing
    // else.
    doc::detail::replaceStepHook = [](const char* step) {
        if (QLatin1String(step) == QLatin1String("copied"))
            throw vb::VbError(52, QStringLiteral("Dateiname oder -nummer falsch"));
    };
    testenv::host().answerMessage(vbOK);
    int mode = 3;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Failed);
    EXPECT_TRUE(testenv::host().lastMessage()->text.endsWith(
        QStringLiteral("\rDatei kann nicht gesichert werden.\rBitte, verwenden Sie kurze Dateinamen ohne "
                       "Sonderzeichen.")));
}

TEST_F(Undo, DamagedWorkingCopyLeavesTheDatabaseAsItWas)
{
    change();
    const QStringList changed = dump(mdb);
    QFile f(wc());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Half the file is cut away while the record of its source, kept in a separate file, stays
    // intact. The copy still counts as this map's, so the result is Failed and not Refused, and
    // the damage must be found before the database is replaced.
    f.resize(f.size() / 2);
    f.close();
    testenv::host().answerMessage(vbOK);

    int mode = 3;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Failed);

    EXPECT_EQ(dump(mdb), changed);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("DBSaveError"));
    EXPECT_TRUE(Map->DF);
}

TEST_F(Undo, WorkingCopyOfAnotherMapIsNeverRestored)
{
    // Map A takes the working copy; then map B, whose entries have never
    // been copied, is opened and changed.
    doc::Close_Tabelle(0);
    MapFolder other;
    const QString mdbB = useMap(other.path(), QStringLiteral("Wald.bmp"));
    makeEntryDb(mdbB, {header(mdbB), text(QStringLiteral("Text1"), QStringLiteral("Fichte"), 1, 2)});
    doc::Open_Tabelle(0);
    // Edited directly instead of through change(), whose Close_Tabelle(0) would take a working
    // copy of map B and so remove the very case under test.
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Tanne");
    doc::rsMapData.Update();
    Tbl->Tag = QStringLiteral("Dirty");
    const QStringList changedB = dump(mdbB);
    testenv::host().answerMessage(vbOK);

    int mode = 3;
    // Refused means that nothing was tried, while Failed means that a restore was begun and broke
    // off. The table stays open and dirty, so the edits to map B are not lost.
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Refused);

    EXPECT_EQ(dump(mdbB), changedB);
    EXPECT_EQ(mode, -1);
    // The message names the source by its canonical path, because that is the form in which the
    // working copy records it.
    EXPECT_EQ(testenv::host().messages(),
              QStringList{mdbB + QStringLiteral("\rDie Arbeitskopie TEMP.MDB wurde von einer anderen Tabelle der "
                                                "Karteneinträge angelegt:\r")
                          + QFileInfo(mdb).canonicalFilePath()
                          + QStringLiteral("\rDie Karteneinträge wurden nicht wieder hergestellt.")});
    EXPECT_TRUE(Map->DF);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
}

TEST_F(Undo, WithoutAWorkingCopyNothingIsRestored)
{
    // Only the tag is changed and no row. It gets the call past the check for a clean table, to
    // the point where the working copy is found to be absent.
    Tbl->Tag = QStringLiteral("Dirty");
    const QStringList before = dump(mdb);
    testenv::host().answerMessage(vbOK);
    int mode = 3;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Refused);
    EXPECT_EQ(dump(mdb), before);
    EXPECT_TRUE(testenv::host().messages().value(0).contains(
        QStringLiteral("Für diese Tabelle der Karteneinträge gibt es keine Arbeitskopie.")));
}

// --- faulty tables reopened -----------------------------------------------------------------

namespace {

// Removes every row, the header among them. The file can still be opened as a database, but
// Open_Tabelle reports the table as faulty.
void breakTable(const QString& path)
{
    exec(path, QStringLiteral("DELETE FROM MapData"));
}

}  // namespace

TEST_F(Undo, FaultyTableReopenedIsRestoredFromTheWorkingCopy)
{
    const QStringList before = dump(mdb);
    // Order matters: closing takes the working copy while the table is still sound. Broken first,
    // the table would be copied in its faulty state and there would be nothing to restore from.
    doc::Close_Tabelle(0);
    breakTable(mdb);
    // One answer for the report of the faulty database and one for the report that it was
    // restored.
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);

    doc::Open_Tabelle(1);

    EXPECT_EQ(dump(mdb), before);
    EXPECT_TRUE(Map->DF);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    // Asserted, not just expected, because the lines below index into the list and would read past
    // its end if a message were missing.
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(mdb + QStringLiteral("\rfehlerhafte Datenbank\n")));
    EXPECT_EQ(testenv::host().messages()[1], QStringLiteral("Karteneinträge wieder hergestellt."));
}

TEST_F(Undo, FaultyTableWithAFaultyWorkingCopyIsRenamedOnce)
{
    doc::Close_Tabelle(0);
    breakTable(mdb);
    // The copy is broken only after it was taken, so it still belongs to this map and the restore
    // is really tried. It then fails on the content, which the title DBSaveError of the second
    // message shows.
    breakTable(wc());
    const QByteArray faulty = bytesOf(mdb);
    // Faulty, the restore fails, faulty again, renamed: then it ends.
    for (int i = 0; i < 4; ++i)
        testenv::host().answerMessage(vbOK);

    doc::Open_Tabelle(1);

    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith(mdb + QStringLiteral("\rfehlerhafte Datenbank\n")));
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message)[1].title, QStringLiteral("DBSaveError"));
    EXPECT_TRUE(shown[2].startsWith(mdb + QStringLiteral("\rfehlerhafte Datenbank\n")));
    EXPECT_TRUE(shown[3].contains(QStringLiteral("Diese fehlerhafte oder bereits geöffnete Datei wurde umbenannt in:\r")
                                  + dir + QStringLiteral("/Karte_err.mdb")));
    // The same bytes under the new name: the faulty file is set aside unaltered, so its content
    // can still be recovered by other means.
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/Karte_err.mdb")), faulty);
    EXPECT_TRUE(Map->DF);
    EXPECT_EQ(mapRows(mdb).size(), 1);  // a new table with its header row
}

TEST_F(Undo, FaultyTableWithAnotherMapsWorkingCopyKeepsItsFile)
{
    doc::Close_Tabelle(0);
    // Another map's working copy, taken after this map's.
    MapFolder other;
    const QString mdbB = useMap(other.path(), QStringLiteral("Wald.bmp"));
    makeEntryDb(mdbB, {header(mdbB), text(QStringLiteral("Text1"), QStringLiteral("Fichte"), 1, 2)});
    // Opening and closing map B puts its entries into the one TEMP.MDB, in place of those of the
    // first map. After the switch back, the working copy belongs to the wrong map.
    doc::Open_Tabelle(0);
    doc::Close_Tabelle(0);
    useMap(dir);
    breakTable(mdb);
    const QByteArray faulty = bytesOf(mdb);
    for (int i = 0; i < 4; ++i)
        testenv::host().answerMessage(vbOK);

    doc::Open_Tabelle(1);

    const QStringList shown = testenv::host().messages();
    // Four messages, as with a faulty copy of its own, but the second is now the refusal: the
    // source is checked first and no restore is tried.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Die Arbeitskopie TEMP.MDB wurde von einer anderen Tabelle")));
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/Karte_err.mdb")), faulty);
    // The other map's entries never come into this map.
    EXPECT_FALSE(mapRows(mdb).join(QLatin1Char('\n')).contains(QStringLiteral("Fichte")));
}

// --- saving ----------------------------------------------------------------------------------

TEST_F(Undo, SavingACleanTableOnlyShowsTheStatus)
{
    int mode = 2;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Unchanged);
    // A clean save asks for no answer: the status panel says that the file is up to date, and no
    // message box appears.
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), mdb + QStringLiteral("   bereits aktuell ! - ") + kSaveTitle);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(Undo, SavingIntoTheDatabaseItselfTakesTheWorkingCopy)
{
    change();
    testenv::host().answerMessage(vbOK);
    int mode = 2;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done);
    EXPECT_EQ(testenv::host().messages(), QStringList{mdb + QStringLiteral("\r   gesichert. -")});
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    // The save moves the point an undo goes back to: the working copy now holds the changed rows,
    // not those from before the change.
    EXPECT_EQ(mapRows(wc()), mapRows(mdb));
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));
}

TEST_F(Undo, SaveAsProposesNeuWritesTheEntriesAndMakesItTheTarget)
{
    // The very name the program proposes for Karte.MDB, so the detail of the file dialog, start
    // folder and proposal joined by "|", can be compared with it below.
    const QString target = dir + QStringLiteral("/Karte_Neu.MDB");
    testenv::host().answerFile(target);
    doc::Write_MapLog(doc::strMapPath, doc::RecentMap);  // as opening the map records it

    int mode = 1;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done);
    EXPECT_EQ(mode, 1);

    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 1);
    // Offered in the map's folder, not the program folder beside its own files.
    EXPECT_EQ(files[0].detail, dir + QStringLiteral("|") + target);
    EXPECT_EQ(files[0].title, kSaveTitle);
    EXPECT_EQ(files[0].text, QStringLiteral("Datenbank (*.MDB)|*.MDB| Alle Dateien (*.*)|*.*"));
    // The table is left closed for the caller.
    EXPECT_FALSE(doc::rsMapData.isOpen());
    EXPECT_EQ(Tbl->DBGrid1->Caption(), target);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_TRUE(frmMDI->mnuTableSave->Enabled());
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), target + QStringLiteral(" gesichert.") + kSaveTitle);
    // Both files hold the entries with the new target in the header.
    EXPECT_EQ(mapRows(target), mapRows(mdb));
    // A row is its fields joined by "|". Row 0 is the header and its field 1 is Eintrag, where the
    // save target is kept.
    EXPECT_EQ(mapRows(target).value(0).split(QLatin1Char('|')).value(1), target);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // The saved table is recorded in the recent-maps log.
    QFile log(doc::mapLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<doc::RecentMapRecord> records = doc::decodeLog(log.readAll());
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const doc::RecentMapRecord& r) {
        return r.nKind == doc::RecentTable && r.strPath == target;
    }));

    doc::Open_Tabelle(1);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), target);

    // Every undoable change from now on writes the target too.
    change();
    // The Close_Tabelle(0) inside change() ran before the edits. Only this second one carries them
    // into the target.
    doc::Close_Tabelle(0);
    EXPECT_EQ(mapRows(target), mapRows(mdb));
}

TEST_F(Undo, SaveAsIntoATargetDifferingOnlyInCaseIsWritten)
{
    // Differs from the open Karte.MDB in case alone. Where file names are case-sensitive these are
    // two files, so the name must not be taken for the open database and refused, as the next test
    // expects for the exact name.
    const QString target = dir + QStringLiteral("/KARTE.MDB");
    testenv::host().answerFile(target);
    int mode = 1;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done);
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(mapRows(target).size(), 3);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), target);
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), target + QStringLiteral(" gesichert.") + kSaveTitle);
}

TEST_F(Undo, SaveAsIntoTheOpenDatabaseIsRefused)
{
    // The answers are used up in this order: the open database is chosen, the refusal is answered
    // with Continue, and the file dialog that comes up again is cancelled.
    testenv::host().answerFile(mdb).answerMessage(ui::vbContinue).cancelFile();
    int mode = 1;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Cancelled);
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(testenv::host().messages(),
              QStringList{mdb + QStringLiteral("\n\nSie können diese Karteneinträge\nnicht in die geöffnete Datenbank "
                                               "(Workfile-Arbeitsdatei) der aktuellen Karte sichern: \n")
                          + mdb + QStringLiteral("\nBitte wählen Sie einen anderen Dateinamen.")});
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbCancelTryContinue + ui::vbInformation);
    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 2);
    // The second proposal is Karte-Neu.MDB with a hyphen, where the first dialog offers
    // Karte_Neu.MDB with an underscore.
    EXPECT_EQ(files[1].detail, dir + QStringLiteral("|") + dir + QStringLiteral("/Karte-Neu.MDB"));
    // Cancelling leaves the table open.
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(Undo, SaveAsWithALongNameAsksAsLoadingDoesAndTheChosenFileStaysTheTarget)
{
    // One rule with loading: asked above 80 characters. On Yes the chosen
    // file is the target of every later save: the header names it, from the
    // map's folder when the whole path does not fit; a path that does not
    // fit even so is refused before anything is written.
    struct Case {
        const char* name;
        int length;  // of the target's path
        bool asked;
        const char* header;  // "path", "relative" or "" (refused)
    };
    // The number of characters that the header's Eintrag can hold. The lengths of the last two
    // cases are worked out from it.
    const int room = Tbl->Eintragweite;
    ASSERT_GE(room, 79);
    // Relative to the map's folder a path is shorter by the folder and one slash. The third case
    // comes to room - 3 characters, which fits although the whole path does not; the fourth comes
    // to room + 19, which is too long either way.
    const Case cases[] = {
        {"80 characters", 80, false, "path"},
        {"81 characters", 81, true, "path"},
        {"longer than the header holds", room + int(dir.size()) - 2, true, "relative"},
        {"too long even from the map's folder", int(dir.size()) + room + 20, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::host().reset();
        // A completed case ends with the table closed and a refused one leaves it open, so it is
        // opened only where needed.
        if (!doc::rsMapData.isOpen())
            doc::Open_Tabelle(1);
        // A sub-folder of the map's folder making the path c.length long.
        const int subLength = c.length - int(dir.size()) - 1 - 1 - int(QStringLiteral("Lang.MDB").size());
        ASSERT_GT(subLength, 0);
        QString sub = dir + QLatin1Char('/');
        // Splits the length into folder names of at most 100 characters, as a single name may not
        // be longer than the file system allows. Each full part takes 101 with its slash: 250
        // becomes 100, 100 and 48 characters with two slashes.
        for (int left = subLength; left > 0; left -= 101) {
            sub += QString(std::min(left, 100), QLatin1Char('o'));
            if (left > 100)
                sub += QLatin1Char('/');
        }
        ASSERT_TRUE(QDir().mkpath(sub));
        const QString target = sub + QStringLiteral("/Lang.MDB");
        ASSERT_EQ(target.size(), c.length);
        const bool refused = QString::fromUtf8(c.header).isEmpty();
        testenv::host().answerFile(target);
        // Queued in the order the questions come: first the long name, then the refusal of the
        // path, then the file dialog shown again.
        if (c.asked)
            testenv::host().answerMessage(ui::vbYes);
        if (refused)
            testenv::host().answerMessage(vbOK).cancelFile();
        const QStringList rowsBefore = mapRows(mdb);
        int mode = 1;
        const doc::SaveResult result = doc::Save_Tabelle(mode);
        const QStringList shown = testenv::host().messages();
        EXPECT_EQ(!shown.isEmpty() && shown.first().startsWith(target + QStringLiteral("\rLänge des Dateinamens = ")),
                  c.asked);
        if (refused) {
            EXPECT_EQ(result, doc::SaveResult::Cancelled);
            ASSERT_EQ(shown.size(), 2);
            EXPECT_TRUE(shown[1].contains(QStringLiteral("Der Pfad ist zu lang"))) << shown[1].toStdString();
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(mapRows(mdb), rowsBefore);
            continue;
        }
        ASSERT_EQ(result, doc::SaveResult::Done);
        // The path written to both headers: the whole one where it fits, else the one relative to
        // the map's folder. The caption below shows the whole path in either case.
        const QString entry = QString::fromUtf8(c.header) == QLatin1String("path")
            ? target
            : QDir(dir).relativeFilePath(target);
        EXPECT_EQ(mapRows(target).value(0).split(QLatin1Char('|')).value(1), entry);
        EXPECT_EQ(mapRows(mdb).value(0).split(QLatin1Char('|')).value(1), entry);
        // Reopened, the table names the file chosen, and a later save writes it.
        doc::Open_Tabelle(1);
        EXPECT_EQ(Tbl->DBGrid1->Caption(), target);
        change();
        doc::Close_Tabelle(0);
        // The header is left out, as it was compared above; this is about the entries that the
        // later save carried over.
        EXPECT_EQ(mapRows(target).mid(1), mapRows(mdb).mid(1));
    }
}

// A file name of 238 characters: the temporary file beside it would pass the
// file system's 255 bytes if it took the whole name. It is saved, a later
// "Sichern" writes it again, and no temporary file is left there.
TEST_F(Undo, SaveAsIntoAFileWithALongNameWritesItAndLaterSavesToo)
{
    const QString name = QString(234, QLatin1Char('w')) + QStringLiteral(".MDB");
    const QString target = dir + QLatin1Char('/') + name;
    testenv::host().answerFile(target).answerMessage(ui::vbYes);  // the long-name question
    int mode = 1;
    ASSERT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(mapRows(target).mid(1), mapRows(mdb).mid(1));

    doc::Open_Tabelle(1);
    ASSERT_EQ(Tbl->DBGrid1->Caption(), target);
    change();
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    mode = 2;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done);
    EXPECT_EQ(testenv::host().messages(), QStringList{target + QStringLiteral("\r   gesichert. -")});
    EXPECT_EQ(mapRows(target).mid(1), mapRows(mdb).mid(1));
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("Karte.MDB"), name}));
}

// A kill during "Sichern als" into another folder leaves nothing in that
// folder: the file is made beside the map's table, whose folder the map's
// next opening tidies.
TEST_F(Undo, AKilledSaveAsLeavesNothingInTheTargetsFolder)
{
    const QString other = testenv::tempDir();
    const QString target = other + QStringLiteral("/Sicherung.MDB");
    testenv::host().answerFile(target);
    // Killed when the saved file is complete, before it takes the target's
    // place (the first replacement is the working copy's).
    static int copies;
    // The hook is a plain function pointer, so its lambda can capture nothing and counts in a
    // static variable. That keeps its value between runs and has to be set back.
    copies = 0;
    doc::detail::replaceStepHook = [](const char* step) {
        // Ends the process at once, without destructors or other cleaning up, which is how a kill
        // leaves the files.
        if (QLatin1String(step) == QLatin1String("copied") && ++copies == 2)
            ::_exit(9);
    };
    // The statement runs in a child process. Its files stay on the disk, but its memory is gone:
    // here the hook is still set and the queued file answer unused, so both are cleared
    // afterwards.
    EXPECT_EXIT(
        {
            int mode = 1;
            doc::Save_Tabelle(mode);
        },
        ::testing::ExitedWithCode(9), "");
    doc::detail::replaceStepHook = nullptr;
    testenv::host().reset();

    EXPECT_EQ(filesIn(other), QStringList{});
    EXPECT_EQ(doc::Tidy_Leftovers(dir), QStringList{});
    // What the killed save left beside the map's table is gone once the folder has been tidied,
    // and the table itself is still there.
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
}

TEST_F(Undo, AFailedSaveIsNotReportedAsSaved)
{
    const QString target = dir + QStringLiteral("/Sicherung.MDB");
    testenv::host().answerFile(target);
    int mode = 1;
    ASSERT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done);
    doc::Open_Tabelle(1);
    change();
    // Taken after change(), whose closing of the table may itself write the target. From here on
    // only the failing save could alter the file.
    const QStringList saved = dump(target);
    // The write into the target fails half-way.
    static int calls;
    calls = 0;
    doc::detail::replaceStepHook = [](const char* step) {
        // Throws at the first replacement only, which in this save is that of the target, as the
        // message below shows.
        if (QLatin1String(step) == QLatin1String("copied") && calls++ == 0)
            throw vb::VbError(61, QStringLiteral("Datenträger voll"));
    };
    testenv::host().answerMessage(vbOK);

    mode = 2;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Failed);

    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0].contains(QStringLiteral("gesichert. -")));
    EXPECT_EQ(shown[0], target + QStringLiteral("\rDie Karteneinträge konnten nicht in diese Datei gesichert werden:\r"
                                                "Datenträger voll"));
    // Still dirty, so a later save tries again instead of reporting the table as up to date.
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(dump(target), saved);
}

TEST_F(Undo, TheSQLTargetGetsTheCurrentEntries)
{
    change();
    const QString target = dir + QStringLiteral("/Karte_SQL.mdb");
    // Mode 4 takes its target from the caption of the grid. No file answer is queued, because no
    // dialog is expected.
    Tbl->DBGrid1->setCaption(target);
    int mode = 4;
    EXPECT_EQ(doc::Save_Tabelle(mode), doc::SaveResult::Done);
    EXPECT_EQ(mapRows(target), mapRows(mdb));
    EXPECT_EQ(mapRows(target).value(0).split(QLatin1Char('|')).value(1), target);
    EXPECT_FALSE(doc::rsMapData.isOpen());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

// --- the save target is checked before it is written ----------------------------------------------

TEST_F(Undo, SaveTargetIsCheckedBeforeItIsWritten)
{
    const QString notes = dir + QStringLiteral("/Notizen.txt");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("meine Notizen\n");
    }
    const QString entries = dir + QStringLiteral("/Andere.MDB");
    makeEntryDb(entries, {header(entries)});
    const QString fresh = dir + QStringLiteral("/Neu/../Frisch.MDB");
    struct Case {
        QString target;
        QString why;  // "" when it is written
    } cases[] = {
        {mdb, {}},
        {dir + QStringLiteral("/Frisch.MDB"), {}},
        {entries, {}},
        {notes, QStringLiteral("Diese Datei ist keine Tabelle der Karteneinträge.")},
        {dir, QStringLiteral("Diese Datei ist keine Tabelle der Karteneinträge.")},
        {QStringLiteral("Karte2.MDB"), QStringLiteral("Der Pfad nennt keinen vollständigen Ordner.")},
        {QStringLiteral("C:\\Karten\\Wald.MDB"), QStringLiteral("Der Pfad nennt keinen vollständigen Ordner.")},
        {dir + QStringLiteral("/fehlt/Wald.MDB"), QStringLiteral("Den Ordner dieser Datei gibt es nicht.")},
        {testenv::programFolder() + QStringLiteral("/MUSTER.MDB"), QStringLiteral("Diese Datei gehört dem Programm selbst.")},
    };
    // An empty reason means that the file may be written: the open database, another table of
    // entries, or a new file in an existing folder. A file that exists must be such a table, which
    // the notes and the folder itself are not. The path with a drive letter counts as incomplete
    // here, just like the bare file name.
    for (const Case& c : cases)
        EXPECT_EQ(doc::Check_SaveTarget(c.target), c.why) << c.target.toStdString();
    (void)fresh;
}

TEST_F(Undo, AnUntrustedSaveTargetIsIgnoredOnceWithAMessage)
{
    // A database from elsewhere names a file of the user's as its save target.
    const QString notes = dir + QStringLiteral("/Notizen.txt");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("meine Notizen\n");
    }
    // The table is closed while a separate statement rewrites the header in the file, and opened
    // again so that the program reads the new target.
    doc::Close_Tabelle(1);
    exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = '%1' WHERE ID = '!Unbekannt'").arg(notes));
    doc::Open_Tabelle(1);
    // One answer for two changes: the target is refused each time, but the user is told only once.
    testenv::host().answerMessage(vbOK);

    change();
    change();

    EXPECT_EQ(bytesOf(notes), QByteArray("meine Notizen\n"));
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("Die Karteneinträge werden nicht in diese Datei gesichert:\r") + notes
                          + QStringLiteral("\rDiese Datei ist keine Tabelle der Karteneinträge.")});
    // The working copy is still taken.
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));
}

TEST_F(Undo, TheDatabaseAsItsOwnTargetIsSilent)
{
    // The header names the database itself, so there is no second file to write. Two changes
    // without a queued answer show that neither of them asks anything.
    change();
    change();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Karte.MDB")});
}

TEST_F(Undo, WorkingCopyRecordsItsSource)
{
    // Opening the table has taken no working copy, and the source is then an empty string.
    EXPECT_EQ(doc::WorkingCopySource(), QString());
    doc::Close_Tabelle(0);
    EXPECT_EQ(doc::WorkingCopySource(), QFileInfo(mdb).canonicalFilePath());
    EXPECT_TRUE(doc::WorkingCopyBelongsTo(mdb));
    EXPECT_FALSE(doc::WorkingCopyBelongsTo(dir + QStringLiteral("/Wald.MDB")));
    // A working copy without its record is no working copy.
    QFile::remove(wc() + QStringLiteral(".origin"));
    EXPECT_EQ(doc::WorkingCopySource(), QString());
}
