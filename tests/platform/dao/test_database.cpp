/*
 * Runs the database layer against real files in temporary folders and checks the values, row
 * orders and Jet error numbers it gives back. A test typically builds a database with makeMapDb,
 * often from sampleRows, acts on it through Database and Recordset, and reads the outcome back
 * through a recordset. Refusals stand in local Case tables and go through errorOf, which returns 0
 * when nothing is raised, so a call that wrongly succeeds fails the comparison as well. Tests that
 * compare the file's bytes close the database first, and copies that must hold the built rows are
 * made after FlushDatabase.
 */
#include "DaoTestSupport.h"
#include "platform/runtime/ErrorReport.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dao;
using namespace daotest;

namespace {

// The counts and orders expected below rest on these values. Xmap > 1490 picks four rows (2000,
// 1500, 1600, 1491), ID like 'Text*' picks three, and Typ = 4 picks only Linie1. Bild1 has to stay
// last for the tests that use MoveLast.
QVector<Row> sampleRows()
{
    return {{"!Unbekannt", "/karten/Wald.MDB", 2000, -1},
            {"Text1", "Eiche", 100, 1},
            {"Text2", "Alte Eiche am Weg", 1500, 1},
            {"Linie1", "Bach", 1600, 4},
            {"Text3", "Buche", 50, 0},
            {"Bild1", "foto.bmp", 1491, 5}};
}

}  // namespace

TEST(OpenDatabase, FailuresCarryJetNumbers)
{
    const QString dir = testenv::tempDir();
    makeMapDb(dir + "/Karte.MDB", sampleRows()).Close();
    struct Case {
        QString path;
        int number;
    };
    // A missing file in an existing folder and a missing folder raise different numbers, and a
    // path that names a folder is a third case.
    const Case cases[] = {
        {dir + "/Fehlt.MDB", err::FileNotFound},
        {dir + "/kein/Ordner/Karte.MDB", err::InvalidPath},
        {QString(), err::InvalidPath},
        {dir, err::CannotOpen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { OpenDatabase(c.path); }), c.number) << c.path.toStdString();
    // SQLite can create a missing file on opening, so the failed open above must not have left an
    // empty database behind.
    EXPECT_FALSE(QFile::exists(dir + "/Fehlt.MDB")) << "opening never creates a file";
    EXPECT_EQ(errorTextOf([&] { OpenDatabase(dir + "/Fehlt.MDB"); }),
              QStringLiteral("Datei '%1' nicht gefunden.").arg(dir + "/Fehlt.MDB"));
}

// Root passes every permission check: the owner's bits count for it too.
TEST(OpenDatabase, FileWithoutWritePermissionIs3051UnlessOpenedReadOnly)
{
    const QString path = testenv::tempDir() + "/Karte.MDB";
    // Closed before the mode changes, so that the next open is a new one and meets the new
    // permission bits.
    makeMapDb(path, sampleRows()).Close();
    ::chmod(QFile::encodeName(path).constData(), 0444);
    EXPECT_EQ(errorOf([&] { OpenDatabase(path); }), err::CannotOpen);
    Database db = OpenDatabase(path, true);
    EXPECT_EQ(db.OpenRecordset("MapData").RecordCount(), 6);
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

TEST(OpenDatabase, ReadOnlyDatabaseRefusesEveryWrite)
{
    const QString path = testenv::tempDir() + "/Karte.MDB";
    makeMapDb(path, sampleRows()).Close();
    // Taken after makeMapDb's database is closed, so the bytes are those of a finished file.
    const QByteArray before = bytesOf(path);
    Database db = OpenDatabase(path, true);
    Recordset rs = db.OpenRecordset("MapData");
    EXPECT_FALSE(rs.Updatable());
    // Edit, AddNew and Delete have to raise by themselves; no Update follows that could raise in
    // their place.
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::ReadOnly);
    EXPECT_EQ(errorOf([&] { rs.AddNew(); }), err::ReadOnly);
    EXPECT_EQ(errorOf([&] { rs.Delete(); }), err::ReadOnly);
    EXPECT_EQ(errorOf([&] { db.Execute("Delete * from MapData"); }), err::ReadOnly);
    EXPECT_EQ(errorOf([&] { db.AppendField("MapData", FieldDef::make("Neu", dbText, 10)); }), err::ReadOnly);
    EXPECT_EQ(errorOf([&] { db.CreateQueryDef("SqlData", "Select * from MapData"); }), err::ReadOnly);
    // Closing comes before the comparison, so that anything written on closing would show up as
    // well.
    db.Close();
    EXPECT_EQ(bytesOf(path), before);
}

TEST(OpenDatabase, ForeignAndDamagedFilesGiveClearErrorsAndStayUntouched)
{
    const QString dir = testenv::tempDir();
    makeMapDb(dir + "/Gut.MDB", sampleRows()).Close();
    // The damaged cases are cut from these bytes, so they begin exactly as a good file does.
    const QByteArray good = bytesOf(dir + "/Gut.MDB");
    QByteArray random(8192, '\0');
    for (char& b : random)
        b = char(QRandomGenerator::global()->bounded(256));
    QByteArray jet(4096, '\0');
    // The length 19 (4 bytes and the 15 characters of the text) must be given: the literal starts
    // with a zero byte, and without a length QByteArray would stop there and be empty.
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    struct Case {
        const char* name;
        QByteArray bytes;
        int number;
        const char* text;
    };
    // Foreign content gives UnrecognizedFormat, while a file that starts like a good one but is
    // cut short gives Corrupt. Kurz.MDB lacks its last 700 bytes. Kopf.MDB keeps only 60, less
    // than the 100 bytes of an SQLite file header.
    const Case cases[] = {
        {"Zufall.MDB", random, err::UnrecognizedFormat, "Nicht erkanntes Datenbankformat"},
        {"Leer.MDB", QByteArray(), err::UnrecognizedFormat, "Nicht erkanntes Datenbankformat"},
        {"Jet.MDB", jet, err::UnrecognizedFormat, "ist eine Access-Datenbank (Jet-Format)"},
        {"Kurz.MDB", good.left(good.size() - 700), err::Corrupt, "ist beschädigt"},
        {"Kopf.MDB", good.left(60), err::Corrupt, "ist beschädigt"},
    };
    for (const Case& c : cases) {
        const QString path = dir + "/" + c.name;
        writeBytes(path, c.bytes);
        EXPECT_EQ(errorOf([&] { OpenDatabase(path); }), c.number) << c.name;
        EXPECT_TRUE(errorTextOf([&] { OpenDatabase(path); }).contains(QString::fromUtf8(c.text))) << c.name;
        // Compacting must refuse with the same number as opening and leave no target. The cases
        // share the name Ziel.MDB, so a target left by one would also fail those after it.
        EXPECT_EQ(errorOf([&] { CompactDatabase(path, dir + "/Ziel.MDB"); }), c.number) << c.name;
        EXPECT_FALSE(QFile::exists(dir + "/Ziel.MDB"));
        // Only the foreign files are also given to RepairDatabase. The call stands before the byte
        // comparison, so that a refused repair is shown to leave the file alone too.
        if (c.number == err::UnrecognizedFormat) {
            EXPECT_EQ(errorOf([&] { RepairDatabase(path); }), c.number) << c.name;
        }
        EXPECT_EQ(bytesOf(path), c.bytes) << c.name << " was changed";
    }
}

TEST(Execute, StatementsOfTheSqlWindowRunUnchanged)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    // The three rows are Text1, Text2 and Text3. Their Größe goes from makeMapDb's default of 10
    // to 9, which is read back below.
    EXPECT_EQ(db.Execute("Update [MapData] Set Größe = Größe-1 where ID like 'Text*'"), 3);
    EXPECT_EQ(db.RecordsAffected(), 3);
    Recordset rs = db.OpenRecordset("Select * from [MapData] where ID like 'Text*' order by Eintrag");
    // The order is that of Eintrag, not of ID: "Alte Eiche am Weg", "Buche", "Eiche".
    EXPECT_EQ(ids(rs), (QStringList{"Text2", "Text3", "Text1"}));
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields("Größe").Value(), QVariant(9));
    // The header row's width is over 1490 too: the statement takes it along.
    EXPECT_EQ(db.Execute("Delete * from [MapData] where Xmap > 1490"), 4);
    EXPECT_EQ(ids(db.OpenRecordset("MapData")), (QStringList{"Text1", "Text3"}));
    // The OR follows the closing quote without a space and must still be read as a keyword. Text1
    // and Text3 are left at this point; Text1 matches both patterns but counts once.
    EXPECT_EQ(db.Execute("DELETE * FROM MapData WHERE Id LIKE '*Text1'OR Id LIKE 'Text1*'"), 1);
}

TEST(Execute, RefusedStatementsRaiseJetErrors)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    // Gives the file a stored query, so the statements on MSysQueries below are aimed at a table
    // that has something to lose.
    db.CreateQueryDef("SqlData", "Select * from MapData");
    struct Case {
        const char* sql;
        int number;
    };
    // The statement with a second one behind the semicolon must be refused as a whole. Had its
    // first part run, the row with Typ 4 would be gone and the count below would be 5.
    const Case cases[] = {
        {"Select * from MapData", err::CannotExecuteSelect},
        {"Delete * from Nirgends", err::TableNotFound},
        {"Update MapData Set Hoehe = 1", err::TooFewParameters},
        {"Update MapData Set Größe = ", err::SyntaxError},
        {"Delete * from MapData where Typ = 4; Drop Table MapData", err::CharactersAfterEnd},
        {"Update MapData Set Xmap = Wurzel(Xmap)", err::UndefinedFunction},
        {"Delete from MSysQueries", err::NoPermission},
        {"Drop table MSysQueries", err::NoPermission},
        {"Attach 'x.db' as x", err::NoPermission},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db.Execute(QString::fromUtf8(c.sql)); }), c.number) << c.sql;
    EXPECT_EQ(db.OpenRecordset("MapData").RecordCount(), 6) << "no statement changed a row";
}

TEST(Execute, TypesAndSizesAreEnforcedAndTheStatementUndone)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    struct Case {
        const char* sql;
        int number;
    };
    // The numbers lie just or far outside the field's range: a dbInteger holds -32768 to 32767, a
    // dbLong ends at 2147483647. The text added to ID is 50 characters long, the full size of the
    // field, so even "Text1" grows to 55.
    const Case cases[] = {
        {"Update MapData Set Xmap = 'abc'", err::TypeConversion},
        {"Update MapData Set Größe = 40000", err::TypeConversion},
        {"Update MapData Set Größe = -32769 where Typ = 4", err::TypeConversion},
        {"Update MapData Set Xmap = 3000000000", err::TypeConversion},
        {"Update MapData Set ID = ID || '-1234567890123456789012345678901234567890123456789'", err::FieldTooSmall},
        {"Insert into MapData (ID, Typ) values ('Text9', 'x')", err::TypeConversion},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db.Execute(QString::fromUtf8(c.sql)); }), c.number) << c.sql;
    // The refused statements must have left no trace: the Insert no seventh row, the Updates the
    // old Xmap and ID in the last row.
    Recordset rs = db.OpenRecordset("MapData");
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("Xmap").Value(), QVariant(1491));
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Bild1"));

    // Jet rounds a decimal into a whole-number field, halves to the even number.
    db.Execute("Update MapData Set Xmap = 2.5, Größe = '12' where ID = 'Text1'");
    // 2.5 becomes 2 and 3.5 becomes 4. Both values are needed: rounding halves up would also give
    // 4 here, but 3 for Text1.
    db.Execute("Update MapData Set Xmap = 3.5 where ID = 'Text2'");
    // 'Text#' takes exactly one digit, so the rows are Text1, Text2 and the untouched Text3 with
    // 50.
    EXPECT_EQ(ids(db.OpenRecordset("Select Xmap from MapData where ID like 'Text#' order by ID"), "Xmap"),
              (QStringList{"2", "4", "50"}));
    // The text '12' was assigned to a number field; it is converted because it reads as a number,
    // unlike 'abc' above.
    EXPECT_EQ(db.OpenRecordset("Select Größe from MapData where ID = 'Text1'").Fields(0).Value(), QVariant(12));
}

// A statement that changes many rows is checked by one pass over the table:
// the same refusals, the same undo and the same rounding as for a few rows.
TEST(Execute, ManyChangedRowsAreCheckedAlike)
{
    QVector<Row> rows = sampleRows();
    // Adds Text10 to Text609 with Xmap 0 to 599. Starting at 10 keeps the IDs clear of the
    // sample's Text1 to Text3, and only Text609 has Xmap 599.
    for (int i = 0; i < 600; ++i)
        rows.push_back({QStringLiteral("Text%1").arg(i + 10), QStringLiteral("Ahorn"), i, 1});
    Database db = makeMapDb(testenv::tempDir() + "/Viele.MDB", rows);
    struct Case {
        const char* sql;
        int number;
    };
    // The cases run in this order on one database. In the third, only Text609 goes over: 10 +
    // 32159 + 599 = 32768, while Xmap 598 gives 32767 and still fits. In the fourth, the
    // comparison is 0 in every row but that one. A number of 0 marks a statement that must
    // succeed. The one that sets Xmap to 2.5 has to come last, because the conditions before it
    // need the old values.
    const Case cases[] = {
        {"Update MapData Set Xmap = 'abc'", err::TypeConversion},
        {"Update MapData Set Größe = 40000", err::TypeConversion},
        // One row of many out of range.
        {"Update MapData Set Größe = Größe + 32159 + Xmap where Typ = 1 and Xmap < 600", err::TypeConversion},
        {"Update MapData Set Xmap = Xmap + 3000000000 * (Xmap = 599)", err::TypeConversion},
        {"Update MapData Set Eintrag = Eintrag || 'x' where ID <> 'Text609'", 0},
        {"Update MapData Set ID = ID || '-1234567890123456789012345678901234567890123456789' where Typ = 1",
         err::FieldTooSmall},
        {"Update MapData Set Xmap = 2.5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db.Execute(QString::fromUtf8(c.sql)); }), c.number) << c.sql;
    // The refused statements changed nothing; the decimal was rounded in every row.
    Recordset rs = db.OpenRecordset("Select Größe, Xmap, Eintrag from MapData where ID = 'Text609'");
    // Text609 is the row that went out of range, so it would show a refused statement that was not
    // undone. Its Größe is still 10, and its Eintrag was left out by the condition on ID.
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(10));
    EXPECT_EQ(rs.Fields(1).Value(), QVariant(2));
    EXPECT_EQ(rs.Fields(2).Value(), QVariant("Ahorn"));
    // typeof gives SQLite's storage class of the value. A 2 stored as a real number would equal 2
    // and pass the first condition alone.
    EXPECT_EQ(db.OpenRecordset("Select count(*) from MapData where Xmap <> 2 or typeof(Xmap) <> 'integer'")
                  .Fields(0)
                  .Value()
                  .toInt(),
              0);
    // Of the 600 added rows all but Text609 took the "x". The sample rows changed too but have
    // other texts.
    EXPECT_EQ(db.OpenRecordset("Select count(*) from MapData where Eintrag = 'Ahornx'").Fields(0).Value().toInt(), 599);
}

TEST(Execute, TextComparesAndSortsGermanWithoutRegardToCase)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB",
                            {{"!H", "x"}, {"T1", "b"}, {"T2", "Z"}, {"T3", "Ä"}, {"T4", "a"}, {"T5", "äpfel"}});
    // Sorting by code point would give Z, a, b, Ä, äpfel. The expected order puts Ä beside a and
    // ignores case.
    EXPECT_EQ(ids(db.OpenRecordset("Select * from MapData where ID like 'T*' order by [Eintrag]"), "Eintrag"),
              (QStringList{"a", "Ä", "äpfel", "b", "Z"}));
    // Equality folds case for umlauts too, which SQLite's built-in NOCASE does not do: it folds
    // only the 26 ASCII letters.
    EXPECT_EQ(ids(db.OpenRecordset("Select * from MapData where Eintrag = 'ÄPFEL'")), QStringList{"T5"});
    EXPECT_EQ(ids(db.OpenRecordset("Select * from MapData where ID = 't2'")), QStringList{"T2"});
}

TEST(Execute, LikeUnderstandsEveryJetPatternForm)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB",
                            {{"!H", "-"}, {"Text1", "Alte Eiche"}, {"Text2", "Äpfel"}, {"Linie3", "Bach"},
                             {"Linie34", "Weg"}, {"Bild1", "Eichenwald"}, {"Text3", "äsche"}});
    struct Case {
        const char* where;
        QStringList ids;
    };
    // The expected IDs are in the order the rows were added, since the queries have no order by.
    // 'Linie#' takes one digit and so leaves out Linie34. The ranges [A-C] and [!A-C] split the
    // seven rows into four and three, with none in both or in neither.
    const Case cases[] = {
        {"ID like 'Text*'", {"Text1", "Text2", "Text3"}},
        {"Eintrag like '*Eiche*'", {"Text1", "Bild1"}},
        {"ID like 'Linie#'", {"Linie3"}},
        // Ranges follow the German order: "ä" lies between "a" and "b".
        {"Eintrag like '[A-C]*'", {"Text1", "Text2", "Linie3", "Text3"}},
        {"Eintrag like '[!A-C]*'", {"!H", "Linie34", "Bild1"}},
        {"Eintrag like 'ä*'", {"Text2", "Text3"}},
        {"Eintrag like 'Ä*'", {"Text2", "Text3"}},
        {"Eintrag not like '*e*'", {"!H", "Linie3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(db.OpenRecordset("Select * from MapData where " + QString::fromUtf8(c.where))), c.ids) << c.where;
}

TEST(Execute, EmptyTextAndNullStayApart)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", {{"!H", "x"}, {"Text1", "a"}});
    Recordset rs = db.OpenRecordset("MapData");
    // The last row is Text1; the header row keeps its values, so the queries below must find Text1
    // alone.
    rs.MoveLast();
    rs.Edit();
    rs.Fields("Eintrag") = QString("");
    rs.Fields("Schrift") = QVariant();
    rs.Fields("Größe") = QVariant();
    rs.Update();
    // Only the text field can hold zero-length text, which is why the number field refuses it at
    // the end of this test.
    EXPECT_TRUE(rs.Fields("Eintrag").AllowZeroLength());
    EXPECT_FALSE(rs.Fields("Größe").AllowZeroLength());
    const QVariant empty = rs.Fields("Eintrag").Value();
    // isValid is what tells the two apart: an invalid QVariant stands for Null. The text
    // comparison alone would not do, because Qt treats a null and an empty QString as equal.
    EXPECT_TRUE(empty.isValid());
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_FALSE(rs.Fields("Schrift").Value().isValid());
    EXPECT_FALSE(rs.Fields("Größe").Value().isValid()) << "a Null number reads as Null; the caller raises 94";
    EXPECT_EQ(ids(db.OpenRecordset("Select * from MapData where Eintrag = ''")), QStringList{"Text1"});
    EXPECT_EQ(ids(db.OpenRecordset("Select * from MapData where Schrift is null")), QStringList{"Text1"});
    // No Update is called, so the error has to come from the assignment itself.
    EXPECT_EQ(errorOf([&] {
                  rs.Edit();
                  rs.Fields("Größe") = QString("");
              }),
              err::TypeConversion);
}

TEST(TableDefs, ListFieldsInOrderWithTypeSizeAndAttributes)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    db.AppendField("MapData", FieldDef::make("Notiz", dbText, 20));
    // The size 20 is meant to be ignored: a number field takes its size from its type, and the
    // table below expects 4.
    db.AppendField("MapData", FieldDef::make("Anzahl", dbLong, 20));
    db.AppendField("MapData", FieldDef::make("Fläche", dbSingle));
    db.AppendField("MapData", FieldDef::make("Länge", dbDouble));
    db.AppendField("MapData", FieldDef::make("Stufe", dbInteger));
    // The lookup ignores case. The count of 17 is the twelve fields of mapDataFields and the five
    // appended here.
    const TableDef t = db.GetTableDef("mapdata");
    ASSERT_EQ(t.fields.size(), 17);
    struct Expect {
        const char* name;
        int type;
        int size;
        int attributes;
    };
    // Appended fields stand behind the first twelve in the order they were added. Text fields
    // report their length as size and 34 as attributes, number fields their width in bytes and 33.
    const Expect expected[] = {
        {"ID", dbText, 50, 34},      {"Eintrag", dbText, 255, 34}, {"Schrift", dbText, 50, 34},
        {"Größe", dbInteger, 2, 33}, {"VG", dbInteger, 2, 33},     {"HG", dbInteger, 2, 33},
        {"RA", dbInteger, 2, 33},    {"Xmap", dbLong, 4, 33},      {"Ymap", dbLong, 4, 33},
        {"Xline", dbLong, 4, 33},    {"Yline", dbLong, 4, 33},     {"Typ", dbInteger, 2, 33},
        {"Notiz", dbText, 20, 34},   {"Anzahl", dbLong, 4, 33},    {"Fläche", dbSingle, 4, 33},
        {"Länge", dbDouble, 8, 33},  {"Stufe", dbInteger, 2, 33},
    };
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(t.fields[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(t.fields[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(t.fields[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(t.fields[i].attributes, expected[i].attributes) << expected[i].name;
        EXPECT_EQ(t.fields[i].ordinalPosition, i);
    }
    // The recordset shows the same fields, the new ones with Null in every row.
    Recordset rs = db.OpenRecordset("MapData");
    EXPECT_EQ(rs.FieldCount(), 17);
    // Index 12 is the first appended field, as counting starts at 0.
    EXPECT_EQ(rs.Fields(12).Name(), QString("Notiz"));
    EXPECT_FALSE(rs.Fields("Anzahl").Value().isValid());
    EXPECT_EQ(rs.Fields("Eintrag").Size(), 255);
    rs.Close();

    db.DeleteField("MapData", "notiz");
    EXPECT_EQ(db.GetTableDef("MapData").fields.size(), 16);
    // Anzahl stood at 13 behind Notiz and moves up by one when that field is deleted.
    EXPECT_EQ(db.GetTableDef("MapData").indexOf("Anzahl"), 12);
}

TEST(TableDefs, CreateAndDropTablesWithCheckedNames)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    makePointTable(db, "Linie1", 3);
    EXPECT_TRUE(db.TableExists("linie1"));
    EXPECT_EQ(db.OpenRecordset("Linie1").RecordCount(), 3);
    struct Case {
        std::function<void()> call;
        int number;
    };
    // A missing table gives TableNotFound when a recordset is opened on it, but ItemNotFound when
    // its definition is asked for, changed or deleted. Field names clash without regard to case.
    // Text that is no query, or that comes with dbOpenTable, is taken whole as a table name, so
    // the DROP TABLE in it is never run.
    const Case cases[] = {
        {[&] { db.CreateTableDef({"Linie1", 0, {FieldDef::make("xf", dbInteger)}}); }, err::TableExists},
        {[&] { db.CreateTableDef({"Bad]Name", 0, {FieldDef::make("xf", dbInteger)}}); }, err::InvalidName},
        {[&] { db.CreateTableDef({" Blank", 0, {FieldDef::make("xf", dbInteger)}}); }, err::InvalidName},
        {[&] { db.AppendField("MapData", FieldDef::make("eintrag", dbText, 10)); }, err::DuplicateField},
        {[&] { db.AppendField("Fehlt", FieldDef::make("a", dbText, 10)); }, err::ItemNotFound},
        {[&] { db.DeleteField("MapData", "Fehlt"); }, err::ItemNotFound},
        {[&] { db.DeleteTableDef("Fehlt"); }, err::ItemNotFound},
        {[&] { db.GetTableDef("Fehlt"); }, err::ItemNotFound},
        {[&] { db.OpenRecordset("Linie1; DROP TABLE MapData"); }, err::TableNotFound},
        {[&] { db.OpenRecordset("Select * from MapData", dbOpenTable); }, err::TableNotFound},
        {[&] { db.OpenRecordset("Fehlt"); }, err::TableNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.call), c.number);
    // Shows that the statement hidden in the table name above did not run.
    EXPECT_TRUE(db.TableExists("MapData"));
    db.DeleteTableDef("LINIE1");
    EXPECT_FALSE(db.TableExists("Linie1"));
}

TEST(QueryDefs, StoredQueriesAreMadeOpenedAndDeletedByName)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    EXPECT_EQ(errorOf([&] { db.DeleteQueryDef("SqlData"); }), err::ItemNotFound);
    db.CreateQueryDef("SortData", "SELECT * FROM MapData ORDER BY [Eintrag];");
    // The stored SQL ends in a semicolon, which must not hinder opening it by name. The path sorts
    // first because "/" comes before the letters.
    EXPECT_EQ(ids(db.OpenRecordset("SortData"), "Eintrag"),
              (QStringList{"/karten/Wald.MDB", "Alte Eiche am Weg", "Bach", "Buche", "Eiche", "foto.bmp"}));
    // A query can't take the name of another query, in whatever case, nor that of a table. SQL
    // that can't be parsed is refused when the query is made, not when it is first used.
    EXPECT_EQ(errorOf([&] { db.CreateQueryDef("sortdata", "Select * from MapData"); }), err::ObjectExists);
    EXPECT_EQ(errorOf([&] { db.CreateQueryDef("MapData", "Select * from MapData"); }), err::ObjectExists);
    EXPECT_EQ(errorOf([&] { db.CreateQueryDef("SqlData", "Selekt * frum MapData"); }), err::SyntaxError);
    db.CreateQueryDef("SqlData", "Delete * from [MapData] where Xmap > 1490");
    // SortData and SqlData only: the three refused definitions left nothing behind.
    EXPECT_EQ(db.QueryDefs().size(), 2);
    EXPECT_EQ(db.GetQueryDef("sqldata").sql, QString("Delete * from [MapData] where Xmap > 1490"));
    // Execute accepts the name of a stored action query and returns its row count, the four rows
    // with Xmap over 1490.
    EXPECT_EQ(db.Execute("SqlData"), 4);
    db.DeleteQueryDef("SortData");
    EXPECT_EQ(errorOf([&] { db.GetQueryDef("SortData"); }), err::ItemNotFound);
    // Read before closing, because a closed database refuses even its name.
    const QString path = db.Name();
    db.Close();
    EXPECT_EQ(errorOf([&] { db.Name(); }), err::ObjectInvalid);

    // The stored query survives closing; its table is a system table.
    Database again = OpenDatabase(path);
    EXPECT_EQ(again.GetQueryDef("SqlData").name, QString("SqlData"));
    int system = 0;
    for (const TableDef& t : again.TableDefs()) {
        if (t.isSystem()) {
            ++system;
            EXPECT_TRUE(t.name.startsWith("MSys")) << t.name.toStdString();
            EXPECT_EQ(errorOf([&] { again.DeleteTableDef(t.name); }), err::InvalidOperation);
        }
    }
    EXPECT_EQ(system, 2);  // the stored queries and the rowid marks
}

TEST(QueryDefs, TakingOverAResultDeletesEveryTableButTheKeptAndSystemOnes)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    for (const char* t : {"Qdata", "Linie1", "Linie2", "Flaeche1"})
        makePointTable(db, t, 2);
    db.CreateQueryDef("SqlData", "Select * from MapData where Typ = 4");
    // Kept open while other tables are dropped: an open recordset must neither block the deletions
    // nor lose its rows.
    Recordset rsMapData = db.OpenRecordset("MapData");
    const QStringList keep = {"Qdata", "Linie1"};
    for (const TableDef& t : db.TableDefs()) {
        if (keep.contains(t.name) || t.name == "MapData")
            continue;
        // A refused system table must not end the loop, or the tables listed after it would stay.
        try {
            db.DeleteTableDef(t.name);
        } catch (const vb::VbError&) {
            // system tables cannot be deleted; the caller goes on
        }
    }
    QStringList left;
    for (const TableDef& t : db.TableDefs())
        left << t.name;
    // The list is sorted without regard to case: by plain character codes "MSysQueries" would come
    // before "MapData".
    EXPECT_EQ(left, (QStringList{"Linie1", "MapData", "MSysQueries", "MSysRowids", "Qdata"}));
    // The query still works after the deletions. Its one row is the entry with Typ 4 in MapData.
    EXPECT_EQ(db.OpenRecordset("SqlData").RecordCount(), 1);
    EXPECT_EQ(rsMapData.RecordCount(), 6);
}

TEST(Transactions, RollbackUndoesRowsAndOpenRecordsetsFollow)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", sampleRows());
    Recordset rs = db.OpenRecordset("MapData");
    db.BeginTrans();
    for (int i = 0; i < 3; ++i) {
        rs.AddNew();
        rs.Fields("ID") = QString("Neu%1").arg(i);
        rs.Update();
    }
    // The open recordset counts rows that are not committed yet, 6 + 3, and drops them again after
    // the rollback without being reopened.
    EXPECT_EQ(rs.RecordCount(), 9);
    db.Rollback();
    EXPECT_EQ(rs.RecordCount(), 6);
    // The rollback has ended the only transaction, so there is nothing left to commit.
    EXPECT_EQ(errorOf([&] { db.CommitTrans(); }), err::NotInTransaction);
    db.BeginTrans();
    rs.AddNew();
    rs.Fields("ID") = QString("Bleibt");
    rs.Update();
    db.CommitTrans();
    EXPECT_EQ(ids(rs).last(), QString("Bleibt"));
}

TEST(OpenDatabase, ADatabaseLockedElsewhereIsInUse)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/Karte.MDB";
    makeMapDb(path, sampleRows()).Close();
    // Another program holds the file locked for writing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first read or write, and
    // the open below would meet no lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(errorOf([&] { OpenDatabase(path); }), err::InUse);
    // The lock has to be released before the layer opens the file below, or that open would raise
    // InUse too.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The layer's own transaction keeps the engine's file operations off the file.
    Database db = OpenDatabase(path);
    db.BeginTrans();
    // No row was written since BeginTrans: the open transaction alone is enough for the refusal.
    EXPECT_EQ(errorOf([&] { CompactDatabase(path, dir + "/TEMP.MDB"); }), err::InUse);
    EXPECT_EQ(errorOf([&] { RepairDatabase(path); }), err::InUse);
    EXPECT_EQ(errorOf([&] { CopyDatabaseFile(path, dir + "/Kopie.MDB"); }), err::InUse);
    db.CommitTrans();
    // The same call as above now passes though db is still open, so it was the transaction that
    // stood in the way and not the open database.
    CompactDatabase(path, dir + "/TEMP.MDB");
}

TEST(Transactions, AFullDiskThatEndsTheTransactionLeavesNoneBehind)
{
    testenv::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const QString path = disk.path() + "/Karte.MDB";
    Database db = makeMapDb(path, sampleRows());
    Recordset rs = db.OpenRecordset("MapData");
    FlushDatabase(path);
    // The state from before the disk was filled, which the rows at the end are measured against.
    const QStringList before = ids(rs);
    disk.fill();
    // Rows until the disk refuses them; SQLite then gives up the whole
    // transaction, the caller's levels with it.
    db.BeginTrans();
    // The commit and the flush belong to the attempt, since the disk may refuse the data only when
    // it is written out. The loop offers 20000 rows of 200 characters, about four million in all.
    const auto full = vb::attempt([&] {
        for (int i = 0; i < 20000; ++i) {
            rs.AddNew();
            rs.Fields("ID") = QString("Neu%1").arg(i);
            rs.Fields("Eintrag") = QString(200, QChar(u'a' + i % 26));
            rs.Update();
        }
        db.CommitTrans();
        FlushDatabase(path);
    });
    ASSERT_TRUE(full);
    EXPECT_EQ(full->number(), err::DiskFull) << full->what();
    EXPECT_TRUE(full->description().contains(path)) << full->what();
    // The transaction may already be gone, in which case the rollback raises an error of its own;
    // the attempt keeps that from ending the test.
    vb::attempt([&] { db.Rollback(); });
    // The next command finds no transaction of an earlier one.
    disk.freeSpace();
    // CopyDatabaseFile raises InUse while the layer has a transaction open, so 0 here shows that
    // none is left.
    EXPECT_EQ(errorOf([&] { CopyDatabaseFile(path, disk.path() + "/Kopie.MDB"); }), 0);
    db.BeginTrans();
    rs.AddNew();
    rs.Fields("ID") = QString("Danach");
    rs.Update();
    db.CommitTrans();
    FlushDatabase(path);
    QStringList after = before;
    after << "Danach";
    // Exactly one row more than before: none of the "Neu" rows survived, and the new transaction
    // was really committed.
    EXPECT_EQ(ids(rs), after);
}

TEST(OpenDatabase, AWriteToAFileReplacedSinceOpeningSaysSoWithThePath)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/Karte.MDB";
    Database db = makeMapDb(path, sampleRows());
    Recordset rs = db.OpenRecordset("MapData");
    // The copy below takes this one file only, so the rows have to be in it by then.
    FlushDatabase(path);
    // Another program compacts the file: a new file takes its name.
    ASSERT_TRUE(QFile::copy(path, dir + "/neu.MDB"));
    // The rename puts the new file under the old name, while the connection in db still holds the
    // old file, which no longer has a name.
    ASSERT_EQ(::rename(QFile::encodeName(dir + "/neu.MDB").constData(), QFile::encodeName(path).constData()), 0);
    // The flush is part of the attempt, so the error counts whether it comes from the Update or
    // only when the change is saved.
    const auto failure = vb::attempt([&] {
        rs.MoveFirst();
        rs.Edit();
        rs.Fields("Eintrag") = QString("neu");
        rs.Update();
        FlushDatabase(path);
    });
    ASSERT_TRUE(failure);
    // The number is the one a write-protected file gives too; only the text tells them apart. It
    // must say the file was replaced and must not call it write-protected.
    EXPECT_EQ(failure->number(), err::ReadOnly);
    EXPECT_TRUE(failure->description().contains(path)) << failure->what();
    EXPECT_TRUE(failure->description().contains("ersetzt")) << failure->what();
    EXPECT_FALSE(failure->description().contains("schreibgeschützt")) << failure->what();
}

// A copy compared with the open database: written alike is the same, any
// other row, cell, order, table or column is not, and the open database's
// writes count before they are committed.
TEST(SameRowsAs, OnlyEqualRowsInEqualTablesAreTheSame)
{
    struct Case {
        const char* name;
        std::function<void(Database&)> change;
        bool same;
    };
    // Counts rows from 0 and relies on a new recordset standing on its first row. Row 1 is Text1
    // with Xmap 100.
    const auto setXmap = [](Database& db, int row, int xmap) {
        Recordset rs = db.OpenRecordset(QStringLiteral("MapData"));
        for (int i = 0; i < row; ++i)
            rs.MoveNext();
        rs.Edit();
        rs.Fields("Xmap") = xmap;
        rs.Update();
    };
    // Values decide, not whether something was written: setting Text1 to its own 100, or to 7 and
    // back, still counts as the same, while 101 does not. The added table has no rows, and its
    // mere presence makes the difference.
    const Case cases[] = {
        {"nothing", [](Database&) {}, true},
        {"a row written with its own values", [&](Database& db) { setXmap(db, 1, 100); }, true},
        {"a row moved and moved back", [&](Database& db) { setXmap(db, 1, 7); setXmap(db, 1, 100); }, true},
        {"one cell", [&](Database& db) { setXmap(db, 1, 101); }, false},
        {"a row added", [](Database& db) { db.Execute(QStringLiteral("INSERT INTO MapData (ID) VALUES ('Text9')")); }, false},
        {"a row deleted", [](Database& db) { db.Execute(QStringLiteral("DELETE FROM MapData WHERE ID = 'Text3'")); }, false},
        {"a table added",
         [](Database& db) { db.CreateTableDef({QStringLiteral("Linie1"), 0, {FieldDef::make("xf", dbInteger)}}); }, false},
        {"a column added", [](Database& db) { db.AppendField(QStringLiteral("MapData"), FieldDef::make("Notiz", dbText, 50)); }, false},
    };
    // Each case builds its own database and copy, so the changes of one do not carry over into the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testenv::tempDir();
        Database db = makeMapDb(dir + "/Karte.MDB", sampleRows());
        FlushDatabase(db.Name());
        // The copy has to be made between the flush and the change: it then holds all the built
        // rows and nothing of what the case does.
        CopyDatabaseFile(db.Name(), dir + "/Kopie.MDB");
        c.change(db);
        EXPECT_EQ(db.SameRowsAs(dir + "/Kopie.MDB"), c.same);
        // A missing copy gives false and raises nothing; an error here would end the test.
        EXPECT_FALSE(db.SameRowsAs(dir + "/Fehlt.MDB"));
        db.Close();
    }
}
