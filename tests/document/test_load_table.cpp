// Loading another entry table into the open map: the file dialog, the own
// database refused, tables of other maps, errors and what they give back.

#include "document/LoadTableFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace fixture;
using ui::vbCancel;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

const QString kOwnRefusal = QStringLiteral(
    "\nDies ist die Arbeitstabelle der geladenen Karte. \nSie ist bereits geöffnet und enthält die aktuellen "
    "Einträge.\nBitte wählen Sie eine andere Tabelle der Einträge.");

QString foreignQuestion(const QString& schrift)
{
    return QStringLiteral("Vorsicht!\nDiese Tabelle wurde in Verbindung mit folgender Karte erstellt:\n") + schrift
        + QStringLiteral("\nBitte überprüfen Sie,\nob die Einträge auch für die geladene Karte passen.\nFalls Sie die "
                         "aktuellen Einträge in die Karte noch nicht gesichert haben, \nwählen Sie 'Nein'.")
        + QStringLiteral("\n\nWollen Sie diese Einträge trotzdem in die Karte laden?");
}

using LoadTable = LoadTableTest;

}  // namespace

TEST_F(LoadTable, ChosenTableReplacesTheEntriesAndTheOldOnesStayInTheWorkingCopy)
{
    const QString other = otherTable(QStringLiteral("Andere.MDB"));
    const QByteArray otherBytes = bytesOf(other);
    const QStringList otherRows = mapRows(other);
    testenv::host().answerFile(other).answerMessage(vbOK);

    QString path;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);

    EXPECT_EQ(path, other);
    // The map's own entries were saved in the file the load replaced: they
    // stay in a copy beside the map, which the message names.
    EXPECT_EQ(testenv::host().messages(), QStringList{keptMessage(keptCopy())});
    EXPECT_EQ(dump(keptCopy()), before);
    EXPECT_EQ(mapRows(mdb), withSaveTarget(otherRows, other));
    EXPECT_EQ(dump(workingCopy()), before);
    EXPECT_EQ(bytesOf(other), otherBytes);  // the chosen file is only read
    EXPECT_EQ(Tbl->DBGrid1->Caption(), other);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_EQ(doc::rsMapData.RecordCount(), 2);
    // The dialog: title, filter and the folder of the previous table.
    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].title, QStringLiteral("Einträge laden"));
    EXPECT_EQ(files[0].text, QStringLiteral("Datenbank (*.MDB)|*.MDB"));
    EXPECT_EQ(files[0].detail, dir + QLatin1Char('|'));
    // No temporary file is left beside the database.
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("Andere.MDB"), QStringLiteral("Karte.MDB"),
                                         QStringLiteral("Karte_BAK.MDB")}));
}

TEST_F(LoadTable, CancellingTheFirstDialogChangesNothing)
{
    testenv::host().cancelFile();
    QString path;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Cancelled);
    EXPECT_EQ(path, QString());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(dump(mdb), before);
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(LoadTable, TheMapsOwnDatabaseIsRefusedBeforeAnythingIsClosed)
{
    // Chosen in the dialog (under another spelling of its path), and given by a recent-tables item.
    for (const QString& given : {QString(), mdb}) {
        SCOPED_TRACE(given.toStdString());
        testenv::host().reset();
        if (given.isEmpty())
            testenv::host().answerFile(dir + QStringLiteral("/./Karte.MDB"));
        testenv::host().answerMessage(vbOK).cancelFile();

        QString path = given;
        EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Failed);

        EXPECT_EQ(path, QStringLiteral("Fehler"));
        const auto* shown = testenv::host().lastMessage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->title, QStringLiteral("Tabelle laden"));
        EXPECT_EQ(shown->style, ui::vbOKOnly);
        EXPECT_TRUE(shown->text.endsWith(kOwnRefusal));
        EXPECT_TRUE(shown->text.startsWith(QStringLiteral("Zugriff verweigert\r")));
        EXPECT_EQ(dump(mdb), before);
        EXPECT_FALSE(QFile::exists(workingCopy()));
        EXPECT_TRUE(doc::rsMapData.isOpen());
        EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    }
}

TEST_F(LoadTable, AMissingFileIsReportedAndTheDialogComesBack)
{
    const QString other = otherTable(QStringLiteral("Andere.MDB"));
    const QString missing = dir + QStringLiteral("/Fehlt.MDB");
    testenv::host().answerMessage(vbOK).answerFile(other).answerMessage(vbOK);

    QString path = missing;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);

    EXPECT_EQ(path, other);
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{QStringLiteral("Datei nicht gefunden\r") + missing, keptMessage(keptCopy())}));
    EXPECT_EQ(dump(workingCopy()), before);
}

TEST_F(LoadTable, CancelAfterAnErrorReopensThePreviousTableAndReportsFailure)
{
    Tbl->Tag = QStringLiteral("Dirty");
    const QString missing = dir + QStringLiteral("/Fehlt.MDB");
    testenv::host().answerMessage(vbNo).answerMessage(vbOK).cancelFile();  // no saving first

    QString path = missing;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Failed);

    EXPECT_EQ(path, QStringLiteral("Fehler"));
    EXPECT_EQ(dump(mdb), before);
    EXPECT_TRUE(doc::rsMapData.isOpen());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));  // its changes are still unsaved
}

TEST_F(LoadTable, AFileThatIsNoEntryTableIsNotLoadedAndAnOlderWorkingCopyIsNotRestored)
{
    // A working copy of another map lies in the program folder.
    const QString stale = otherTable(QStringLiteral("Alt.MDB"));
    ASSERT_TRUE(QFile::copy(stale, workingCopy()));
    const QByteArray staleBytes = bytesOf(workingCopy());
    const QString junk = dir + QStringLiteral("/Notiz.MDB");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keine Datenbank");
    }
    testenv::host().answerMessage(vbOK);

    QString path = junk;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Failed);

    EXPECT_EQ(path, mdb);  // the previous table's path
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, QStringLiteral("Diese Datei ist keine Tabelle der Karteneinträge.\r") + junk
                               + QStringLiteral("\rDiese Datenbank kann nicht geladen werden."));
    EXPECT_EQ(shown->title, QStringLiteral("Programmfehler  236"));
    EXPECT_EQ(shown->style, ui::vbExclamation);
    EXPECT_EQ(dump(mdb), before);
    EXPECT_EQ(bytesOf(workingCopy()), staleBytes);
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(LoadTable, ATableOfAnotherMapIsAskedForAndDecliningBringsBackThePreviousEntries)
{
    const QString other = otherTable(QStringLiteral("Wald.MDB"), QStringLiteral("/daten/Wald.bmp"));
    testenv::host().answerMessage(vbNo);

    QString path = other;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Declined);

    EXPECT_EQ(path, QStringLiteral("Fehler"));
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, foreignQuestion(QStringLiteral("/daten/Wald.bmp")));
    EXPECT_EQ(shown->title, QStringLiteral("Tabelle gehört nicht zur geladenen Karte"));
    EXPECT_EQ(shown->style, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion);
    EXPECT_EQ(dump(mdb), before);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(LoadTable, ATableOfAnotherMapIsKeptOnYes)
{
    const QString other = otherTable(QStringLiteral("Wald.MDB"), QStringLiteral("C:\\Karten\\WALD.BMP"));
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);
    const QByteArray otherBytes = bytesOf(other);
    QString path = other;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
    EXPECT_EQ(path, other);
    // The other map's table is never written by saving: its entries become this map's own table.
    EXPECT_EQ(mapRows(mdb), withSaveTarget(mapRows(other), mdb));
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    doc::Close_Tabelle(0);
    EXPECT_EQ(bytesOf(other), otherBytes);
}

TEST_F(LoadTable, OnlyTheFileNameAfterTheLastSlashIsComparedAndOnlyForBitmapsAndJpegs)
{
    struct Case {
        const char* schrift;
        bool asked;
    };
    const Case cases[] = {
        {"/anderer/Ordner/Karte.bmp", false},  // same name, other folder
        {"/kar...ner/KARTE.BMP", false},  // a shortened path
        {"Karte.jpg", true},  // another name
        {"/daten/Wald.gif", false},  // no fit test for other kinds
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schrift);
        testenv::host().reset();
        const QString other = otherTable(QStringLiteral("Andere.MDB"), QString::fromUtf8(c.schrift));
        if (c.asked)
            testenv::host().answerMessage(vbYes);
        // The entries of before were in the file made anew for this case: they are kept.
        testenv::host().answerMessage(vbOK);
        QString path = other;
        EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
        EXPECT_EQ(testenv::host().messages().size(), c.asked ? 2 : 1);
    }
}

TEST_F(LoadTable, DecliningATableLoadedOverAnotherBringsBackTheUnsavedEntriesNotTheFile)
{
    const QString first = otherTable(QStringLiteral("Erste.MDB"));
    testenv::host().answerMessage(vbOK);  // the map's own entries kept beside it
    QString path = first;
    ASSERT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
    testenv::host().reset();
    // An unsaved change of the loaded entries.
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Ahorn");
    doc::rsMapData.Update();
    Tbl->Tag = QStringLiteral("Dirty");
    const QStringList changed = dump(mdb);

    const QString wald = otherTable(QStringLiteral("Wald.MDB"), QStringLiteral("Wald.bmp"));
    testenv::host().answerMessage(vbNo).answerMessage(vbNo);  // no saving first; not this table
    path = wald;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Declined);

    EXPECT_EQ(testenv::host().messages()[0],
              QStringLiteral("In die Karte werden andere Einträge geladen. \n\nMöchten Sie die aktuellen Einträge sichern?"));
    EXPECT_EQ(dump(mdb), changed);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), first);
}

TEST_F(LoadTable, PathsOverEightyCharactersAskFirst)
{
    // The folder takes the path to exactly 80 and 81 characters.
    for (int length : {80, 81}) {
        SCOPED_TRACE(length);
        testenv::host().reset();
        const int nameLength = length - int(dir.size()) - 1;
        const QString name = QString(nameLength - 4, QLatin1Char('a')) + QStringLiteral(".MDB");
        const QString other = otherTable(name);
        ASSERT_EQ(other.size(), length);
        if (length > 80)
            testenv::host().answerMessage(vbNo).cancelFile();
        else
            testenv::host().answerMessage(vbOK);  // the map's own entries kept beside it
        QString path = other;
        const doc::LoadResult result = doc::Load_Tabelle(path);
        if (length == 80) {
            EXPECT_EQ(result, doc::LoadResult::Loaded);
            EXPECT_EQ(testenv::host().messages(), QStringList{keptMessage(keptCopy())});
            before = dump(mdb);
            continue;
        }
        // No, then a cancelled dialog: the entries of before come back.
        EXPECT_EQ(result, doc::LoadResult::Failed);
        EXPECT_EQ(path, QStringLiteral("Fehler"));
        const auto* shown = testenv::host().lastMessage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->title, QStringLiteral("Tabelle laden"));
        EXPECT_TRUE(shown->text.startsWith(other + QStringLiteral("\rLänge des Dateinamens =  81 Zeichen.")));
        EXPECT_EQ(dump(mdb), before);
    }
}

// A demo of the program's own, in a program folder under a long home
// folder, loads without the long-name question: the user cannot shorten
// the program's own folder. The same name elsewhere is asked about.
TEST_F(LoadTable, TheProgramsOwnTablesUnderALongFolderLoadWithoutTheLongNameQuestion)
{
    const QString deep = testenv::programFolder()
        + QStringLiteral("/Beispiele/kartierung-und-verbreitungskarten/feldarbeit-muehlbachtal-2026");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString demo = deep + QStringLiteral("/Demo_4_Text_Symbol.MDB");
    ASSERT_TRUE(QFile::copy(otherTable(QStringLiteral("Demo.MDB")), demo));
    ASSERT_GT(demo.size(), 80);
    QString path = demo;
    testenv::host().answerMessage(vbOK);  // where the map's own entries were kept
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
    for (const QString& shown : testenv::host().messages())
        EXPECT_FALSE(shown.contains(QStringLiteral("Länge des Dateinamens"))) << shown.toStdString();

    // The next load, of a table of the user's in a folder as long, asks.
    const QString users = dir + QStringLiteral("/kartierung-und-verbreitungskarten/feldarbeit-muehlbachtal-2026-2027");
    ASSERT_TRUE(QDir().mkpath(users));
    const QString own = users + QStringLiteral("/Demo_4_Text_Symbol.MDB");
    ASSERT_TRUE(QFile::copy(demo, own));
    ASSERT_GT(own.size(), 80);
    testenv::host().answerMessage(vbNo).cancelFile();
    path = own;
    doc::Load_Tabelle(path);
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text.startsWith(own + QStringLiteral("\rLänge des Dateinamens = ")));
}

TEST_F(LoadTable, SavingFirstIsOfferedOnlyForAChangedTableWithEntries)
{
    const QString other = otherTable(QStringLiteral("Andere.MDB"));
    struct Case {
        const char* tag;
        bool offered;
        bool kept;  // the map's own entries, in no other file, are kept beside it
    };
    for (const Case& c : {Case{"Clean", false, true}, Case{"dirty", false, false}, Case{"Dirty", true, false}}) {
        SCOPED_TRACE(c.tag);
        testenv::host().reset();
        Tbl->Tag = QString::fromUtf8(c.tag);
        if (c.offered)
            testenv::host().answerMessage(vbNo);
        if (c.kept)
            testenv::host().answerMessage(vbOK);
        QString path = other;
        EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
        EXPECT_EQ(testenv::host().messages().size(), (c.offered ? 1 : 0) + (c.kept ? 1 : 0));
        if (c.offered) {
            const auto offer = testenv::host().shown(ui::TestUiHost::Kind::Message).first();
            EXPECT_EQ(offer.title, QStringLiteral("  Karteneinträge sichern?"));
            EXPECT_EQ(offer.style, ui::vbYesNoCancel + ui::vbQuestion);
        }
    }
}

// --- the map's own entries when another table replaces them ------------------------------

// Yes to saving changed entries of the map's own table: the load replaces
// that very file, so they go to a copy beside the map under the first free
// backup name (an older backup stays), named after the load.
TEST_F(LoadTable, YesToSavingKeepsTheChangedEntriesBesideTheMapNotInTheFileReplaced)
{
    const QString other = otherTable(QStringLiteral("Andere.MDB"));
    const QString older = otherTable(QStringLiteral("Karte_BAK.MDB"));
    const QByteArray olderBytes = bytesOf(older);
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Ahorn");
    doc::rsMapData.Update();
    Tbl->Tag = QStringLiteral("Dirty");
    const QStringList changed = dump(mdb);
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);

    QString path = other;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);

    // The offer, then the copy named: no "gesichert" of the file overwritten.
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], keptMessage(keptCopy(QStringLiteral("_BAK_ 1"))));
    EXPECT_EQ(dump(keptCopy(QStringLiteral("_BAK_ 1"))), changed);
    EXPECT_EQ(bytesOf(older), olderBytes);
    EXPECT_EQ(mapRows(mdb), withSaveTarget(mapRows(other), other));
}

// Yes with a save target of its own: the entries are saved there (its
// message names it) and need no copy.
TEST_F(LoadTable, YesToSavingIntoTheSaveTargetKeepsNoCopy)
{
    const QString first = otherTable(QStringLiteral("Erste.MDB"));
    const QString second = otherTable(QStringLiteral("Zweite.MDB"));
    testenv::host().answerMessage(vbOK);
    QString path = first;
    ASSERT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
    testenv::host().reset();
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields(QStringLiteral("Eintrag")) = QStringLiteral("Ahorn");
    doc::rsMapData.Update();
    Tbl->Tag = QStringLiteral("Dirty");
    const QStringList files = filesIn(dir);
    testenv::host().answerMessage(vbYes).answerMessage(vbOK);

    path = second;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);

    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], first + QStringLiteral("\r   gesichert. -"));
    EXPECT_EQ(mapRows(first).value(1).section(u'|', 1, 1), QStringLiteral("Ahorn"));
    EXPECT_EQ(filesIn(dir), files);
}

// Esc on the offer to save is no "Nein": the load is broken off before its
// dialog, and nothing is closed, copied or kept.
TEST_F(LoadTable, EscOnTheSaveOfferLoadsNothingAndChangesNothing)
{
    const QString other = otherTable(QStringLiteral("Andere.MDB"));
    Tbl->Tag = QStringLiteral("Dirty");
    const QStringList files = filesIn(dir);
    testenv::host().answerMessage(vbCancel);

    QString path = other;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Cancelled);

    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::File).isEmpty());
    EXPECT_EQ(dump(mdb), before);
    EXPECT_EQ(filesIn(dir), files);
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

// Entries that are in their save target already (a table loaded and not
// changed since) need no copy: their file is there to load again.
TEST_F(LoadTable, EntriesThatAreInTheirSaveTargetAlreadyAreNotCopiedAgain)
{
    const QString first = otherTable(QStringLiteral("Erste.MDB"));
    const QString second = otherTable(QStringLiteral("Zweite.MDB"));
    testenv::host().answerMessage(vbOK);
    QString path = first;
    ASSERT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);
    ASSERT_TRUE(QFile::exists(keptCopy()));
    testenv::host().reset();
    const QStringList files = filesIn(dir);

    path = second;
    EXPECT_EQ(doc::Load_Tabelle(path), doc::LoadResult::Loaded);

    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(filesIn(dir), files);
}
