// Opening the entry table: the database path, a new database from the
// template, the header-row repair, the print factors, faulty databases.

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "entries/EntryAttributes.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "printing/Printer.h"
#include "table/Tbl.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace fixture;
using ui::vbOK;

namespace {

// Title of the message boxes that Open_Tabelle shows when opening fails. The two blanks before the
// 3 belong to the text, as the tests compare the whole title.
const QString kOpeningTitle = QStringLiteral("Programmfehler  3 beim Lesen der Tabelle.");

// Adds nothing to MapTest. It gives these tests their own suite name and is the base of
// ClosingWithAFailedCommit below.
class EntryDb : public MapTest {};

}  // namespace

TEST_F(EntryDb, MdbNameReplacesTheImageEnding)
{
    // The fixture's map path has to lead to the fixture's mdb, since the other tests build their
    // files there.
    EXPECT_EQ(doc::Get_MdbName(), mdb);
    doc::strMapPath = dir + QStringLiteral("/Wald.jpg");
    EXPECT_EQ(doc::Get_MdbName(), dir + QStringLiteral("/Wald.MDB"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(EntryDb, MdbNameOfAnotherImageKindWarnsWithTheCaption)
{
    doc::strMapPath = dir + QStringLiteral("/Wald.tif");
    // The answer is queued before the call, because the message appears and is answered inside
    // Get_MdbName.
    testenv::host().answerMessage(vbOK);
    EXPECT_EQ(doc::Get_MdbName(), dir + QStringLiteral("/Wald.MDB"));
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    // The message shows the whole path in capitals, folder included, while the returned database
    // name keeps its letter case.
    EXPECT_EQ(shown->text, QStringLiteral("Map: ") + (dir + QStringLiteral("/Wald.tif")).toUpper());
    EXPECT_EQ(shown->title, QStringLiteral("Falsche Map"));
    EXPECT_EQ(shown->style, ui::vbExclamation);
}

TEST_F(EntryDb, MdbNameFindsAnExistingDatabaseInAnyLetterCase)
{
    // The file on disk ends in ".mdb", whereas a name built from the map path ends in ".MDB".
    // Get_MdbName must return the spelling found on disk; on a case-sensitive file system the
    // built name would miss the file and a second database could appear beside it.
    makeEntryDb(dir + QStringLiteral("/Karte.mdb"), {header(dir + QStringLiteral("/Karte.mdb"))});
    EXPECT_EQ(doc::Get_MdbName(), dir + QStringLiteral("/Karte.mdb"));
}

TEST_F(EntryDb, MissingDatabaseIsMadeFromTheTemplateWithANewHeaderRow)
{
    // No database exists for this map yet, so opening has to make one. The long name also brings
    // the map path over 30 characters, which the shortened Schrift below needs.
    mdb = useMap(dir, QStringLiteral("Waldkarte_Nord.bmp"));
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
    Printer.setOrientation(2);
    // Both colours start at values other than the 0 and 15 expected at the end, so the checks show
    // that opening sets them.
    entries::nFarbeVG = 20;
    entries::nFarbeHG = -1;

    doc::Open_Tabelle(0);

    ASSERT_TRUE(QFileInfo::exists(mdb));
    EXPECT_TRUE(Map->DF);
    EXPECT_EQ(doc::strMdbPath, mdb);
    // Three leading characters, three dots and the last 23 characters make 29 in all. The size
    // check on the next line makes sure the path is long enough to be shortened; otherwise the
    // expected row would be wrong.
    const QString shortPath = doc::strMapPath.left(3) + QStringLiteral("...") + doc::strMapPath.right(23);
    ASSERT_GT(doc::strMapPath.size(), 30);
    // Field order: ID, Eintrag, Schrift, Größe, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ. The map
    // size 1000 x 750 lands in Xmap and Ymap, the printer's orientation 2 in Xline, the print
    // factor 1.0 as 1000 in Yline, and the visible grid as -1 in Typ.
    EXPECT_EQ(mapRows(mdb), QStringList{cells({QStringLiteral("!Unbekannt"), mdb, shortPath, 0, 0, 0, 0, 1000, 750, 2,
                                               1000, -1})});
    // Writing the new header row counts as a change to the table, hence "Dirty".
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    // Saving stays disabled because the header's Eintrag names the very file that is open.
    EXPECT_FALSE(frmMDI->mnuTableSave->Enabled());
    EXPECT_EQ(Tbl->Eintragweite, 254);
    EXPECT_EQ(Tbl->TblWinState, -1);
    EXPECT_DOUBLE_EQ(doc::dDruckfaktor, 1.0);
    EXPECT_EQ(entries::nFarbeVG, 0);
    EXPECT_EQ(entries::nFarbeHG, 15);
    // After opening, the record set must stand on the row whose bookmark Map keeps.
    EXPECT_EQ(doc::rsMapData.Bookmark(), Map->Lesezeichen);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // The template's tables come along.
    EXPECT_TRUE(dump(mdb).contains(QStringLiteral("Qdata: FSZ||| 1")));
}

TEST_F(EntryDb, MapPathOfThirtyCharactersIsKeptWhole)
{
    // The header's Schrift keeps a path of 30 characters, and shortens 31.
    for (int length : {30, 31}) {
        // Four characters go to ".bmp", so the name has exactly the wanted length: 26 or 27 times
        // "k". The 31-character name becomes "kkk...", 19 times "k" and ".bmp".
        const QString name = QString(length - 4, QLatin1Char('k')) + QStringLiteral(".bmp");
        doc::strMapPath = name;  // no folder: the program folder
        // The two lengths give two different database names, so each pass makes a new database and
        // writes a new header row.
        const QString db = testenv::programFolder() + QLatin1Char('/') + name.left(name.size() - 4)
            + QStringLiteral(".MDB");
        doc::Open_Tabelle(1);
        // Field 2 is Schrift. Splitting at "|" works because the name holds no such character, and
        // value() gives an empty string instead of failing when the row is missing.
        const QString schrift = mapRows(db).value(0).split(QLatin1Char('|')).value(2);
        EXPECT_EQ(schrift, length == 30 ? name : name.left(3) + QStringLiteral("...") + name.right(23)) << length;
        doc::Close_Tabelle(1);
    }
}

TEST_F(EntryDb, DamagedHeaderRowOpensRepaired)
{
    // An ordinary text row stands where the header row belongs, so the ID needs repair as well as
    // the two fields set below.
    Row damaged = text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20);
    damaged[9] = 3;  // Xline
    damaged[11] = 0;  // Typ
    makeEntryDb(mdb, {damaged, text(QStringLiteral("Text2"), QStringLiteral("Buche"), 30, 40)});

    doc::Open_Tabelle(0);

    EXPECT_TRUE(Map->DF);
    // Starting from the damaged row shows that just ID, Xline and Typ are changed. "Eiche" stays
    // in Eintrag and the other fields keep their values.
    Row repaired = damaged;
    repaired[0] = QStringLiteral("!Unbekannt");
    repaired[9] = 1;
    repaired[11] = -1;
    EXPECT_EQ(mapRows(mdb).value(0), cells(repaired));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(doc::bGridShow);
    // The printer receives the repaired orientation 1, not the 3 that stood in the file.
    EXPECT_EQ(Printer.Orientation(), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(EntryDb, HeaderValuesAreReadAndRepairedAsTheyStand)
{
    // Each case gives the stored Xline (orientation), Yline (print factor times 1000) and Typ
    // (grid), then what must stand in the row and in the program after opening. A repaired Typ
    // turns the tag to "Dirty"; a value that is merely read differently leaves it "Clean".
    struct Case {
        const char* what;
        int xline, yline, typ;
        int wantXline, wantTyp;
        const char* wantTag;
        double wantDruckfaktor;
        bool wantGrid;
    } cases[] = {
        {"landscape", 2, 1000, -1, 2, -1, "Clean", 1.0, true},
        {"orientation 0 stays", 0, 1000, -1, 0, -1, "Clean", 1.0, true},
        {"print factor 10 gives 1.0", 1, 10, -1, 1, -1, "Clean", 1.0, true},
        {"print factor 11", 1, 11, -1, 1, -1, "Clean", 0.011, true},
        {"print factor 1500", 1, 1500, -1, 1, -1, "Clean", 1.5, true},
        {"grid hidden", 1, 1000, -2, 1, -2, "Clean", 1.0, false},
        {"grid code 0", 1, 1000, 0, 1, -1, "Dirty", 1.0, true},
        {"grid code 5", 1, 1000, 5, 1, -1, "Dirty", 1.0, true},
    };
    for (const Case& c : cases) {
        // The database is built anew for each case, so a repair made in one pass cannot reach the
        // next.
        makeEntryDb(mdb, {header(mdb, c.xline, c.yline, c.typ)});
        // The tag is reset before each opening; a "Dirty" left by an earlier case would otherwise
        // hide whether this one repaired anything.
        Tbl->Tag = QStringLiteral("Clean");
        // Starting from 2 makes an orientation of 1 visible as set by the opening, and lets the
        // refused 0 show up as an unchanged 2.
        Printer.setOrientation(2);
        doc::Open_Tabelle(1);
        const QStringList fields = mapRows(mdb).value(0).split(QLatin1Char('|'));
        EXPECT_EQ(fields.value(9).toInt(), c.wantXline) << c.what;
        // Yline must stay as stored even where it is not used as it stands: 10 remains 10 in the
        // file although the factor becomes 1.0, while 11 is taken literally as 0.011.
        EXPECT_EQ(fields.value(10).toInt(), c.yline) << c.what;
        EXPECT_EQ(fields.value(11).toInt(), c.wantTyp) << c.what;
        EXPECT_EQ(Tbl->Tag, QString::fromLatin1(c.wantTag)) << c.what;
        EXPECT_DOUBLE_EQ(doc::dDruckfaktor, c.wantDruckfaktor) << c.what;
        // Typ -2 hides the grid and -1 shows it. The codes 0 and 5 are neither, so they are
        // rewritten to -1 and the grid is shown.
        EXPECT_EQ(doc::bGridShow, c.wantGrid) << c.what;
        // The printer takes 1 and 2; it refuses 0 and keeps its orientation.
        EXPECT_EQ(Printer.Orientation(), c.xline == 0 ? 2 : c.wantXline) << c.what;
        doc::Close_Tabelle(1);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(EntryDb, PrintFontFactorComesFromQdata)
{
    // The factor is text and may carry a decimal comma, a decimal point or a leading blank. In the
    // last case no row is called FSZ, so the 2 is ignored and the factor is 1.0.
    struct Case {
        const char* nr;
        const char* ort;
        double want;
    } cases[] = {{"FSZ", "1,5", 1.5}, {"FSZ", " 1", 1.0}, {"FSZ", "0.8", 0.8}, {"X", "2", 1.0}};
    for (const Case& c : cases) {
        makeEntryDb(mdb, {header(mdb)});
        // Without a WHERE clause the statement changes every row of Qdata, so no other FSZ value
        // can remain beside the one under test.
        exec(mdb, QStringLiteral("UPDATE Qdata SET Nr = '%1', Ort = '%2'").arg(QLatin1String(c.nr), QLatin1String(c.ort)));
        doc::Open_Tabelle(1);
        EXPECT_TRUE(Map->DF) << c.ort;
        EXPECT_DOUBLE_EQ(doc::dSchriftFaktor, c.want) << c.ort;
        doc::Close_Tabelle(1);
    }
}

TEST_F(EntryDb, EmptyQdataIsAnOpeningError)
{
    // The header row is sound, so the emptied Qdata alone is what makes the opening fail.
    makeEntryDb(mdb, {header(mdb)});
    exec(mdb, QStringLiteral("DELETE FROM Qdata"));
    // Other modes repair silently and leave Map.DF false.
    doc::Open_Tabelle(1);
    EXPECT_FALSE(Map->DF);
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Mode 0 asks whether to make a new table; No keeps the file.
    testenv::host().answerMessage(ui::vbNo);
    // The failed opening in mode 1 is not followed by Close_Tabelle: a second opening must work
    // directly after it.
    doc::Open_Tabelle(0);
    EXPECT_FALSE(Map->DF);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // The message is the path, the error number and a description, followed by the question. The
    // description in the middle is left unchecked.
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(mdb + QStringLiteral("\r 3021\r")));
    EXPECT_TRUE(testenv::host().messages()[0].endsWith(QStringLiteral("\rMöchten Sie eine neue Tabelle der Einträge anlegen?")));
    EXPECT_EQ(testenv::host().lastMessage()->title, kOpeningTitle);
    // After the answer No the header row must still be there, so neither the failed openings nor
    // the question altered MapData.
    EXPECT_EQ(mapRows(mdb), QStringList{cells(header(mdb))});
}

TEST_F(EntryDb, EintragweiteFollowsTheFieldSize)
{
    makeEntryDb(mdb, {header(mdb)});
    doc::Open_Tabelle(1);
    EXPECT_EQ(Tbl->Eintragweite, 254);
    doc::Close_Tabelle(1);

    // A table whose Eintrag holds 50 characters gives the least width, 79.
    QFile::remove(mdb);
    // QFile::copy does not overwrite an existing file, so the old database has to be removed
    // first. The copy also takes over the permissions of its source, which is why write access is
    // set explicitly afterwards.
    QFile::copy(musterSource(), mdb);
    QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner);
    // The new table has the same twelve columns, so the shorter Eintrag is the difference that
    // matters here.
    exec(mdb, QStringLiteral("DROP TABLE MapData; CREATE TABLE MapData (ID TEXT(100), Eintrag TEXT(50), "
                             "Schrift TEXT(100), \"Größe\" SMALLINT, VG SMALLINT, HG SMALLINT, RA SMALLINT, "
                             "Xmap SMALLINT, Ymap SMALLINT, Xline SMALLINT, Yline SMALLINT, Typ SMALLINT)"));
    // The header gets a short Eintrag, as a full path might not fit into 50 characters.
    insertRows(mdb, QStringLiteral("MapData"), {header(QStringLiteral("kurz"))});
    doc::Open_Tabelle(1);
    EXPECT_TRUE(Map->DF);
    EXPECT_EQ(Tbl->Eintragweite, 79);
}

TEST_F(EntryDb, AUserColumnEnablesRemovingColumns)
{
    makeEntryDb(mdb, {header(mdb)});
    doc::Open_Tabelle(1);
    EXPECT_FALSE(frmMDI->mnuSpaltDelete->Enabled());
    doc::Close_Tabelle(1);
    // The column is added while the table is closed, so the next opening is what has to notice it.
    exec(mdb, QStringLiteral("ALTER TABLE MapData ADD COLUMN Anzahl SMALLINT"));
    doc::Open_Tabelle(1);
    EXPECT_TRUE(frmMDI->mnuSpaltDelete->Enabled());
    // Twelve standard columns and the added Anzahl make 13.
    EXPECT_EQ(Tbl->DBGrid1->columnCount(), 13);
}

TEST_F(EntryDb, HeaderNamingAnotherFileEnablesSaving)
{
    const QString target = dir + QStringLiteral("/Sicherung.MDB");
    // The header names Sicherung.MDB while the open file is the map's own database. The caption
    // follows the header, and saving is enabled because the two differ.
    makeEntryDb(mdb, {header(target)});
    doc::Open_Tabelle(1);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), target);
    EXPECT_TRUE(frmMDI->mnuTableSave->Enabled());
    doc::Close_Tabelle(1);

    // With the header naming the open file itself, the difference is gone and saving must be
    // disabled again.
    exec(mdb, QStringLiteral("UPDATE MapData SET Eintrag = '%1'").arg(mdb));
    doc::Open_Tabelle(1);
    EXPECT_FALSE(frmMDI->mnuTableSave->Enabled());
}

// --- faulty databases -------------------------------------------------------------

namespace {

// A database whose MapData begins with a field "id" instead of "ID".
void makeFaultyDb(const QString& path)
{
    QFile::remove(path);
    QFile::copy(musterSource(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    exec(path, QStringLiteral("DROP TABLE MapData; CREATE TABLE MapData (id TEXT(100), Eintrag TEXT(255))"));
    // The first row bears the usual header name, so the faulty field list, not a missing header,
    // must lead to the rejection.
    exec(path, QStringLiteral("INSERT INTO MapData VALUES ('!Unbekannt', 'x'), ('Text1', 'Eiche')"));
}

// The start of the message only: a description of the error follows, so tests compare it with
// startsWith.
QString faultyMessage(const QString& mdb)
{
    return mdb + QStringLiteral("\rfehlerhafte Datenbank\n");
}

// The complete text of the second message, to be compared for equality. The target name is passed
// in because it depends on which backup names are already taken.
QString renamedMessage(const QString& mdb, const QString& to)
{
    return mdb + QStringLiteral("\rDiese fehlerhafte oder bereits geöffnete Datei wurde umbenannt in:\r") + to
        + QStringLiteral("\r\rSie können anschließend eine Sicherheitskopie laden.");
}

}  // namespace

TEST_F(EntryDb, FaultyDatabaseInModeZeroIsRenamedAndReplaced)
{
    makeFaultyDb(mdb);
    // The bytes are taken before opening, so that the renamed file can be shown to be the faulty
    // one, unchanged.
    const QByteArray faulty = bytesOf(mdb);
    // One answer for each message, in order: first the report of the fault, then the notice of the
    // new file name.
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);

    doc::Open_Tabelle(0);

    const QString err = dir + QStringLiteral("/Karte_err.mdb");
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(faultyMessage(mdb)));
    EXPECT_TRUE(testenv::host().messages()[0].endsWith(
        QStringLiteral("\r\n\nDie Datenbank ist fehlerhaft oder\n gehört nicht zum Programm VELKOR.")));
    EXPECT_EQ(testenv::host().messages()[1], renamedMessage(mdb, err));
    EXPECT_EQ(testenv::host().lastMessage()->title, kOpeningTitle);
    EXPECT_EQ(bytesOf(err), faulty);
    EXPECT_TRUE(Map->DF);
    // The replacement comes from the template with just its new header row; the rows of the faulty
    // file are not carried over.
    EXPECT_EQ(mapRows(mdb).size(), 1);
    EXPECT_TRUE(mapRows(mdb).value(0).startsWith(QStringLiteral("!Unbekannt|") + mdb));
}

TEST_F(EntryDb, FaultyDatabaseNeverReplacesAnEarlierBackup)
{
    // "_err.mdb" is taken by an earlier faulty file: the new one gets "_err1.mdb".
    const QString err = dir + QStringLiteral("/Karte_err.mdb");
    makeFaultyDb(err);
    // The extra row makes the earlier backup differ from the new faulty file. With equal contents,
    // an overwritten backup could go unnoticed.
    exec(err, QStringLiteral("INSERT INTO MapData VALUES ('Text9', 'alt')"));
    const QByteArray earlier = bytesOf(err);
    makeFaultyDb(mdb);
    const QByteArray faulty = bytesOf(mdb);
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);

    doc::Open_Tabelle(0);

    const QString err1 = dir + QStringLiteral("/Karte_err1.mdb");
    // The earlier backup must keep its bytes while the new faulty file goes to the next free name.
    EXPECT_EQ(bytesOf(err), earlier);
    EXPECT_EQ(bytesOf(err1), faulty);
    EXPECT_EQ(testenv::host().messages().value(1), renamedMessage(mdb, err1));
    EXPECT_TRUE(Map->DF);
}

TEST_F(EntryDb, EmptyEntryTableIsFaulty)
{
    // With no row at all there is no header to repair, unlike a damaged first row. The file is
    // therefore handled as faulty: set aside as "_err.mdb" and replaced.
    makeEntryDb(mdb, {});
    testenv::host().answerMessage(vbOK).answerMessage(vbOK);
    doc::Open_Tabelle(0);
    EXPECT_TRUE(testenv::host().messages().value(0).startsWith(faultyMessage(mdb)));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Karte_err.mdb")));
    EXPECT_TRUE(Map->DF);
}

TEST_F(EntryDb, ATemplateThatCannotBeCopiedIsReported)
{
    // No database exists for the map here, so opening must copy the template, and without it that
    // copy fails.
    QFile::remove(testenv::programFolder() + QStringLiteral("/MUSTER.MDB"));
    testenv::host().answerMessage(ui::vbContinue);
    doc::Open_Tabelle(0);
    EXPECT_FALSE(Map->DF);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto* shown = testenv::host().lastMessage();
    // The path of the template comes before that of the database, so faultyMessage cannot serve as
    // the start here.
    EXPECT_TRUE(shown->text.startsWith(testenv::programFolder() + QStringLiteral("/MUSTER.MDB\r") + mdb
                                       + QStringLiteral("\rfehlerhafte Datenbank\n")));
    EXPECT_TRUE(shown->text.endsWith(QStringLiteral("in folgendes Verzeichnis laden:\n ") + testenv::programFolder()));
    EXPECT_EQ(shown->style, ui::vbCancelTryContinue + ui::vbExclamation);
    // The failed copy must leave no file behind under the database's name.
    EXPECT_FALSE(QFileInfo::exists(mdb));
}

// Also as root: the owner's bits are the file's read-only attribute.
TEST_F(EntryDb, WriteProtectedDatabaseAsksBeforeItIsMadeWritable)
{
    makeEntryDb(mdb, {header(mdb)});
    QFile::setPermissions(mdb, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);  // mode 444
    // Yes answers the question about lifting the protection; OK closes the notice that it was
    // lifted.
    testenv::host().answerMessage(ui::vbYes).answerMessage(vbOK);

    doc::Open_Tabelle(1);

    EXPECT_TRUE(Map->DF);
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().messages()[0],
              mdb + QStringLiteral("\nDiese Datenbank ist schreibgeschützt.\nMöchten Sie den Schreibschutz aufheben?"));
    // The title is taken from the first message shown, since lastMessage() would give the second.
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message)[0].title,
              QStringLiteral("Datei kann nicht geöffnet werden - kein Schreibzugriff"));
    EXPECT_EQ(testenv::host().messages()[1], mdb + QStringLiteral("\nSchreibschutz wurde aufgehoben."));
    EXPECT_TRUE(QFileInfo(mdb).permissions() & QFile::WriteOwner);
}

TEST_F(EntryDb, WriteProtectionKeptMeansNoTable)
{
    makeEntryDb(mdb, {header(mdb)});
    QFile::setPermissions(mdb, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);  // mode 444
    const QByteArray before = bytesOf(mdb);
    // Three messages follow each other: the question, the notice that the protection stays, and
    // the opening error of mode 0.
    testenv::host().answerMessage(ui::vbNo).answerMessage(vbOK).answerMessage(vbOK);

    doc::Open_Tabelle(0);

    EXPECT_FALSE(Map->DF);
    ASSERT_EQ(testenv::host().messages().size(), 3);
    EXPECT_EQ(testenv::host().messages()[1],
              mdb + QStringLiteral("\nSchreibschutz bleibt bestehen. \nDie Datenbank kann nicht geladen werden."));
    EXPECT_TRUE(testenv::host().messages()[2].startsWith(mdb + QStringLiteral("\r 3051\r")));
    EXPECT_FALSE(QFileInfo(mdb).permissions() & QFile::WriteOwner);
    // Refusing must leave the file as it was: still protected, with the same bytes, and neither
    // renamed nor replaced although mode 0 is used.
    EXPECT_EQ(bytesOf(mdb), before);
}

TEST_F(EntryDb, RemovingWriteProtectionAsksTheUser)
{
    makeEntryDb(mdb, {header(mdb)});
    QString path = mdb;
    // A writable file needs nothing.
    EXPECT_EQ(doc::Remove_Schreibschutz(path), 0);

    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup;
    // Without the owner's write bit the file counts as write-protected. Answering No gives -1 and
    // keeps it so, Yes gives 1 and restores the bit; a file that was already writable gave 0.
    QFile::setPermissions(mdb, readOnly);
    testenv::host().answerMessage(ui::vbNo).answerMessage(vbOK);
    EXPECT_EQ(doc::Remove_Schreibschutz(path), -1);
    EXPECT_EQ(QFileInfo(mdb).permissions() & QFile::WriteOwner, 0);

    testenv::host().answerMessage(ui::vbYes).answerMessage(vbOK);
    EXPECT_EQ(doc::Remove_Schreibschutz(path), 1);
    EXPECT_NE(QFileInfo(mdb).permissions() & QFile::WriteOwner, 0);
    // Four messages, two from each call on the protected file. The first call, on the writable
    // file, must have added none.
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{mdb + QStringLiteral("\nDiese Datenbank ist schreibgeschützt.\nMöchten Sie den Schreibschutz aufheben?"),
                           mdb + QStringLiteral("\nSchreibschutz bleibt bestehen. \nDie Datenbank kann nicht geladen werden."),
                           mdb + QStringLiteral("\nDiese Datenbank ist schreibgeschützt.\nMöchten Sie den Schreibschutz aufheben?"),
                           mdb + QStringLiteral("\nSchreibschutz wurde aufgehoben.")}));
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message)[0].title,
              QStringLiteral("Datei kann nicht geöffnet werden - kein Schreibzugriff"));
}

// --- point tables ----------------------------------------------------------------------

TEST_F(EntryDb, OrphanedPointTablesAreRemoved)
{
    // The rows name their point tables in different forms: "Linie3 - 12" keeps Linie3, "-Flaeche2"
    // keeps Flaeche2, and "Text4>Flaeche7" keeps the Flaeche7 after the ">". No row refers to
    // Figur5 or Linie8, so these two must go.
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Linie3 - 12"), QStringLiteral("Weg"), 0, 0),
                      text(QStringLiteral("-Flaeche2"), QStringLiteral("Wiese"), 0, 0),
                      text(QStringLiteral("Linie12"), QStringLiteral("Bach"), 0, 0),
                      text(QStringLiteral("Text4>Flaeche7"), QStringLiteral("Eiche"), 0, 0)});
    for (const char* name : {"Linie3", "Flaeche2", "Linie1", "Linie12", "Flaeche7", "Figur5", "Linie8", "linie9"})
        addPointTable(mdb, QString::fromLatin1(name));
    doc::Open_Tabelle(1);

    doc::Delete_OrphanTables();

    QStringList tables;
    // A table's line in the dump carries its name in double quotes, so the part between the first
    // two quotes is the name. The MSys tables are left out of the comparison.
    for (const QString& line : dump(mdb))
        if (line.startsWith(QLatin1String("TABLE ")) && !line.contains(QLatin1String("MSys")))
            tables << line.section(QLatin1Char('"'), 1, 1);
    // Linie1 stays while Linie12 exists; "linie9" is not a point-table name (case counts).
    EXPECT_EQ(tables, (QStringList{"Flaeche2", "Flaeche7", "Linie1", "Linie12", "Linie3", "MapData", "Qdata",
                                   "linie9"}));
}

// An edit not yet committed when the table closes (the commit waits for the
// event loop) must reach the file, or the user must know it did not.
class ClosingWithAFailedCommit : public EntryDb {
protected:
    // Leaves the table open with the last row changed from "Wiese" to the given text but the
    // commit still pending. A test that wants this commit to fail must take its lock before the
    // event loop runs.
    void editLastRow(const QString& eintrag)
    {
        makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Wiese"), 10, 10)});
        doc::Open_Tabelle(1);
        doc::rsMapData.MoveLast();
        doc::rsMapData.Edit();
        doc::rsMapData.Fields(QStringLiteral("Eintrag")) = eintrag;
        doc::rsMapData.Update();
    }
    // "" while the file cannot be read (a commit waiting for its lock blocks new readers).
    static QString lastEintrag(const QString& path)
    {
        const QStringList rows = mapRows(path);
        // Field 1 of the row is Eintrag.
        return rows.isEmpty() ? QString() : rows.last().section(u'|', 1, 1);
    }
};

TEST_F(ClosingWithAFailedCommit, RetryWritesTheEditOnceTheFileIsFree)
{
    editLastRow(QStringLiteral("Feldweg"));
    // The lock is taken after the edit, so Update has succeeded and only the commit runs into it.
    ReadLock lock(mdb);
    ASSERT_TRUE(lock.held());
    // The first retry still fails; the user then closes the other program.
    testenv::host().answerMessage(ui::vbRetry).answerMessage(ui::vbRetry, [&] { lock.release(); });

    doc::Close_Tabelle(1);

    // The first attempt and the first retry fail, giving two messages. The answer to the second
    // releases the lock before the next retry, which therefore succeeds and asks nothing more.
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Die letzten Änderungen der Karteneinträge konnten nicht in die Datei geschrieben werden:\r")
        + mdb + QStringLiteral("\r")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Abbrechen: diese Änderungen gehen verloren.")));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("  Karteneinträge sichern"));
    EXPECT_EQ(lastEintrag(mdb), QStringLiteral("Feldweg"));
}

TEST_F(ClosingWithAFailedCommit, CancelGivesTheEditUpKnowingly)
{
    editLastRow(QStringLiteral("Feldweg"));
    {
        // The lock must last through Close_Tabelle and end before the file is read below; the
        // block sets both limits.
        ReadLock lock(mdb);
        ASSERT_TRUE(lock.held());
        testenv::host().answerMessage(ui::vbCancel);
        doc::Close_Tabelle(1);
    }
    EXPECT_EQ(testenv::host().messages().size(), 1);
    // The row has its old value again: Cancel dropped the edit, and no later commit brought it
    // back once the lock was gone.
    EXPECT_EQ(lastEintrag(mdb), QStringLiteral("Wiese"));
    // The file stays a sound entry table that opens again.
    doc::Open_Tabelle(1);
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

TEST_F(ClosingWithAFailedCommit, ACommitThatSucceedsAsksNothing)
{
    // The counterpart without a lock: closing commits the pending edit by itself, although the
    // event loop never ran in between.
    editLastRow(QStringLiteral("Feldweg"));
    doc::Close_Tabelle(1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(lastEintrag(mdb), QStringLiteral("Feldweg"));
}

// An edit made while another program briefly reads the file is committed by
// a retry once the file is free: it never waits for the next write.
TEST_F(ClosingWithAFailedCommit, AnIdleCommitThatFailsIsRetriedUntilItSucceeds)
{
    editLastRow(QStringLiteral("Feldweg"));
    {
        ReadLock lock(mdb);
        ASSERT_TRUE(lock.held());
        // The commit made while the program waits fails meanwhile.
        QCoreApplication::processEvents();
    }
    // qWaitFor runs the event loop while it waits, so background retries can take place. While the
    // file cannot be read lastEintrag gives "", which simply keeps the wait going, for at most 20
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastEintrag(mdb) == QStringLiteral("Feldweg"); }, 20000));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // With the edit already in the file, closing has nothing left to ask about.
    doc::Close_Tabelle(1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// When the retries keep failing the user is told, with the file and the
// reason; Retry commits at once once the other program lets go.
TEST_F(ClosingWithAFailedCommit, AnIdleCommitThatKeepsFailingIsShown)
{
    editLastRow(QStringLiteral("Feldweg"));
    ReadLock lock(mdb);
    ASSERT_TRUE(lock.held());
    // The lock is released from within the answer, so every attempt before the message fails and
    // the one started by Retry finds the file free.
    testenv::host().answerMessage(ui::vbRetry, [&] { lock.release(); });

    // The wait ends with the first message, or fails after 30 seconds without one.
    EXPECT_TRUE(QTest::qWaitFor([] { return !testenv::host().messages().isEmpty(); }, 30000));

    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Die letzten Änderungen der Karteneinträge konnten nicht in die Datei geschrieben werden:\r")
        + mdb + QStringLiteral("\r")))
        << shown[0].toStdString();
    // Cancel means something else here than when closing: the edit is not lost, as the program
    // keeps trying in the background.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Abbrechen: das Programm versucht es im Hintergrund weiter; "
                                                 "spätestens beim Schließen der Karte werden Sie erneut gefragt.")));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbRetryCancel + ui::vbExclamation);
    // Read without any further wait, so the commit must have happened as part of the answer to
    // Retry.
    EXPECT_EQ(lastEintrag(mdb), QStringLiteral("Feldweg"));
    doc::Close_Tabelle(1);
    // The count stays at 1, so closing did not ask again about an edit already written.
    EXPECT_EQ(testenv::host().messages().size(), 1);
}

// A database another program holds locked is named at opening, with the
// reason; the file is not touched.
TEST_F(EntryDb, ADatabaseLockedByAnotherProgramIsNamedAtOpening)
{
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Wiese"), 10, 10)});
    // Read before the lock is taken: under POSIX rules, closing any descriptor of a file drops the
    // locks the process holds on it, so reading the file later could undo the lock.
    const QByteArray before = bytesOf(mdb);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(mdb).constData(), &other), SQLITE_OK);
    // A separate connection plays the other program. With the exclusive transaction open, the
    // connection made by Open_Tabelle meets a locked database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    testenv::host().answerMessage(vbOK);

    doc::Open_Tabelle(0);

    // The lock is ended before the checks, so the connection is closed even if one of them fails.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(Map->DF);
    // A single message, even in mode 0: a locked file is not treated as faulty, so it is not
    // renamed and no new table is offered.
    EXPECT_EQ(testenv::host().messages(),
              QStringList{mdb + QStringLiteral("\rDiese Tabelle der Karteneinträge wird gerade von einem anderen "
                                               "Programm benutzt (gesperrt) und kann nicht geöffnet werden.\rBitte "
                                               "schließen Sie sie dort und versuchen Sie es erneut.")});
    EXPECT_EQ(bytesOf(mdb), before);
}
