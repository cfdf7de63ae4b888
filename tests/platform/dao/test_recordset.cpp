/*
 * Checks how recordsets, their fields and their bookmarks behave over a small database file with a
 * MapData table. Each test builds its own Karte.MDB through makeMapDb, opens recordsets on it and
 * compares positions, values and error numbers. errorOf runs a call and turns the error it raises
 * into a number, 0 meaning none, so refused calls can be checked like results. Recordsets carry
 * state from one statement to the next (current row, pending edit, deleted row), so the statements
 * within a test depend on their order.
 */
#include "DaoTestSupport.h"

using namespace dao;
using namespace daotest;

namespace {

// The first two values of a row are its ID and Eintrag; tests that need them add Xmap and Typ as
// third and fourth. The tests count on this order as the table's order: a fresh recordset stands
// on "!Unbekannt".
QVector<Row> threeRows()
{
    return {{"!Unbekannt", "Kopf"}, {"Text1", "Eiche"}, {"Text2", "Buche"}};
}

// What a step of a walk leaves: BOF, EOF and the current ID (or the error reading it).
struct State {
    bool bof;
    bool eof;
    QString current;  // "" with no current row
    friend bool operator==(const State& a, const State& b)
    {
        return a.bof == b.bof && a.eof == b.eof && a.current == b.current;
    }
    // Lets gtest print both states when EXPECT_EQ fails; without it the message would show only
    // raw bytes.
    friend std::ostream& operator<<(std::ostream& o, const State& s)
    {
        return o << "BOF=" << s.bof << " EOF=" << s.eof << " current=" << s.current.toStdString();
    }
};

// Folds a failed read into the same string as a successful one, so a single comparison covers
// flags and row. With no current row, current becomes the error number as text, "3021", which no
// ID in these tests equals.
State stateOf(const Recordset& rs)
{
    QString current;
    try {
        current = rs.Fields("ID").Value().toString();
    } catch (const vb::VbError& e) {
        current = QString::number(e.number());
    }
    return {rs.Bof(), rs.Eof(), current};
}

}  // namespace

// Walks one recordset off both ends and back. Stepping past the last row is allowed once and sets
// EOF; a second MoveNext raises NoCurrentRecord and leaves the position as it was. From EOF,
// MovePrevious returns to the last row, and BOF behaves the same way in the other direction.
TEST(Recordset, MovesBofAndEof)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    Recordset rs = db.OpenRecordset("MapData");
    struct Step {
        const char* move;
        int error;
        State after;
    };
    // The steps build on each other, so each expected state holds only after all the steps before
    // it. The empty first move matches no branch below and checks the state right after opening.
    const Step steps[] = {
        {"", 0, {false, false, "!Unbekannt"}},
        {"next", 0, {false, false, "Text1"}},
        {"next", 0, {false, false, "Text2"}},
        {"next", 0, {false, true, "3021"}},
        {"next", err::NoCurrentRecord, {false, true, "3021"}},
        {"previous", 0, {false, false, "Text2"}},
        {"first", 0, {false, false, "!Unbekannt"}},
        {"previous", 0, {true, false, "3021"}},
        {"previous", err::NoCurrentRecord, {true, false, "3021"}},
        {"next", 0, {false, false, "!Unbekannt"}},
        {"last", 0, {false, false, "Text2"}},
    };
    for (const Step& s : steps) {
        const QString m = QString::fromUtf8(s.move);
        // The error is caught here so that the state is compared after a refused move too.
        const int error = errorOf([&] {
            if (m == "next")
                rs.MoveNext();
            else if (m == "previous")
                rs.MovePrevious();
            else if (m == "first")
                rs.MoveFirst();
            else if (m == "last")
                rs.MoveLast();
        });
        EXPECT_EQ(error, s.error) << s.move;
        EXPECT_EQ(stateOf(rs), s.after) << s.move;
    }
    EXPECT_EQ(rs.RecordCount(), 3);
}

// An empty table is the one case here with BOF and EOF both set. Even MoveFirst and MoveLast raise
// an error, so callers have to test for rows before they move.
TEST(Recordset, EmptyTableIsBofAndEof)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", {});
    Recordset rs = db.OpenRecordset("MapData");
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs.MoveFirst(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveLast(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.Fields("ID").Value(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.Bookmark(); }), err::NoCurrentRecord);
}

// Positions count from 0, so the twelve fields are 0 to 11. Name lookup ignores case, umlauts
// included: "größe" finds the field, and Name() gives back the spelling it was defined with,
// "Größe". Transcribed letters don't match, so "GROESSE" is not found.
TEST(Recordset, FieldsByNameAndPosition)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    Recordset rs = db.OpenRecordset("MapData");
    rs.MoveNext();
    EXPECT_EQ(rs.FieldCount(), 12);
    EXPECT_EQ(rs.Fields(0).Name(), QString("ID"));
    EXPECT_EQ(rs.Fields(1).Name(), QString("Eintrag"));
    EXPECT_EQ(rs.Fields(1).Value(), QVariant("Eiche"));
    EXPECT_EQ(rs.Fields("eintrag").Value(), QVariant("Eiche"));
    EXPECT_EQ(rs.Fields("größe").Name(), QString("Größe"));
    EXPECT_EQ(errorOf([&] { rs.Fields("GROESSE"); }), err::ItemNotFound);
}

// Tells three kinds of failure apart: a field that doesn't exist, an object that was never set,
// and one that was closed. Position 12 is the first one past the end of the twelve fields.
TEST(Recordset, UnknownFieldsAndUnsetOrClosedObjects)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    Recordset rs = db.OpenRecordset("MapData");
    Recordset nothing;
    Database none;
    // The calls are stored and run later in the loop. They capture by reference, so rs, nothing
    // and none have to be declared before the table and outlive it.
    struct Case {
        std::function<void()> call;
        int number;
    };
    const Case cases[] = {
        {[&] { rs.Fields("Höhe"); }, err::ItemNotFound},
        {[&] { rs.Fields(12); }, err::ItemNotFound},
        {[&] { nothing.MoveFirst(); }, err::ObjectNotSet},
        {[&] { nothing.Fields("ID"); }, err::ObjectNotSet},
        {[&] { none.OpenRecordset("MapData"); }, err::ObjectNotSet},
        {[&] { none.Execute("Delete * from MapData"); }, err::ObjectNotSet},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.call), c.number);
    Recordset shared = rs;  // the same object, as `Set rsMapData = Tbl.Data1.Recordset`
    // Copies share one position: moving shared to Text2 moves rs too, and closing rs below closes
    // shared.
    shared.MoveLast();
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text2"));
    rs.Close();
    EXPECT_EQ(errorOf([&] { shared.MoveFirst(); }), err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { rs.Fields("ID").Value(); }), err::ObjectInvalid);

    Recordset other = db.OpenRecordset("MapData");
    // The field is fetched while the database is open, so the error below comes from reading it
    // after db.Close(), not from looking it up.
    Field id = other.Fields("ID");
    db.Close();
    EXPECT_EQ(errorOf([&] { other.MoveNext(); }), err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { id.Value(); }), err::ObjectInvalid);
}

// Follows one recordset through the whole editing cycle. Assignments need an open Edit or AddNew,
// Update stores them, and a move discards whatever was not stored.
TEST(Recordset, EditUpdateAddNewAndDelete)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    Recordset rs = db.OpenRecordset("MapData");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs.Fields("ID") = QString("x"); }), err::UpdateWithoutEdit);

    rs.MoveNext();
    rs.Edit();
    rs.Fields("Eintrag") = QString("Stieleiche");
    EXPECT_EQ(rs.Fields("Eintrag").Value(), QVariant("Stieleiche")) << "the edited value reads back before Update";
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);

    // A new row goes to the end; the current row stays current.
    rs.AddNew();
    rs.Fields("ID") = QString("Text3");
    rs.Fields("Typ") = 2;
    rs.Update();
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text1"));
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text3"));
    // After an insert, LastModified names the new row even though the current row didn't change.
    // That makes it the way to reach a row just added.
    EXPECT_EQ(rs.Bookmark(), rs.LastModified());

    // Moving off a row being added or edited drops it.
    rs.AddNew();
    rs.Fields("ID") = QString("Verworfen");
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("Eintrag") = QString("verworfen");
    rs.MoveNext();
    // Four IDs without "Verworfen" show that the pending new row was dropped by MoveFirst. The
    // list is taken from the same recordset, so MoveFirst follows to set a known position before
    // the next read.
    EXPECT_EQ(ids(rs), (QStringList{"!Unbekannt", "Text1", "Text2", "Text3"}));
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields("Eintrag").Value(), QVariant("Kopf"));

    // Deleting: the row reads as deleted until the next move, which goes on with its neighbour.
    rs.MoveNext();
    // Text1 is the current row here. Deleting it leaves the recordset standing on the gap, so EOF
    // stays false and another Edit or Delete raises RecordDeleted.
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs.Fields("ID").Value(); }), err::RecordDeleted);
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::RecordDeleted);
    EXPECT_EQ(errorOf([&] { rs.Delete(); }), err::RecordDeleted);
    EXPECT_FALSE(rs.Eof());
    // From the gap, one MoveNext reaches Text2 and does not skip to Text3.
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text2"));
    EXPECT_EQ(rs.RecordCount(), 3);

    // Deleting every row the way the Parts do it.
    rs.MoveFirst();
    // Delete doesn't advance, so each round needs its own MoveNext; without it the second Delete
    // would raise RecordDeleted. After the last row MoveNext sets EOF and ends the loop.
    while (!rs.Eof()) {
        rs.Delete();
        rs.MoveNext();
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    // A second recordset shows that the rows are gone from the table and not just from rs.
    EXPECT_EQ(db.OpenRecordset("MapData").RecordCount(), 0);
}

TEST(Recordset, TypesAndSizesAreEnforcedOnWrite)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    Recordset rs = db.OpenRecordset("MapData");
    struct Case {
        const char* field;
        QVariant value;
        int number;
        // Compared only where number is 0; refused cases leave it empty.
        QVariant stored;
    };
    const Case cases[] = {
        {"Xmap", QString("abc"), err::TypeConversion, {}},
        {"Xmap", QString(""), err::TypeConversion, {}},
        {"Größe", 32768, err::TypeConversion, {}},
        {"Größe", -32769, err::TypeConversion, {}},
        {"Größe", 32767, 0, 32767},
        {"Xmap", 2147483648.0, err::TypeConversion, {}},
        {"Xmap", QString("12"), 0, 12},
        {"Xmap", QString("1,5"), 0, 2},
        {"Xmap", 2.5, 0, 2},
        {"Xmap", 3.5, 0, 4},
        {"Typ", true, 0, -1},
        {"ID", QString(51, u'x'), err::FieldTooSmall, {}},
        {"ID", QString(50, u'x'), 0, QString(50, u'x')},
        {"ID", 42, 0, QString("42")},
        {"Eintrag", 1.5, 0, QString("1,5")},
    };
    for (const Case& c : cases) {
        rs.MoveFirst();
        rs.Edit();
        const int error = errorOf([&] { rs.Fields(c.field) = c.value; });
        EXPECT_EQ(error, c.number) << c.field << " = " << c.value.toString().toStdString();
        // Runs after refused assignments too: a conversion or size error leaves the edit open, so
        // Update still finds one to finish.
        rs.Update();
        if (c.number == 0) {
            EXPECT_EQ(rs.Fields(c.field).Value(), c.stored) << c.field;
        }
    }
    // The message has to name both the field and its limit, here 'ID' and 50 characters.
    EXPECT_EQ(errorTextOf([&] {
                  rs.Edit();
                  rs.Fields("ID") = QString(60, u'y');
              }),
              QStringLiteral("Das Feld 'ID' ist zu klein für die Datenmenge, die Sie hinzufügen wollten "
                             "(höchstens 50 Zeichen)."));
    // The refused assignment left the edit open; this ends it without storing anything.
    rs.CancelUpdate();
}

// A dbSingle field narrows what it is given: 0.1 reads back as the float 0.1f, which is not the
// double 0.1. 1e39 lies above the largest float, about 3.4e38, and is refused instead of becoming
// infinity.
TEST(Recordset, SingleFieldsKeepSinglePrecision)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    // The field is added before the recordset is opened, because AppendField raises TableInUse
    // while one is open on the table.
    db.AppendField("MapData", FieldDef::make("Fläche", dbSingle));
    Recordset rs = db.OpenRecordset("MapData");
    rs.Edit();
    rs.Fields("Fläche") = 0.1;
    rs.Update();
    EXPECT_EQ(rs.Fields("Fläche").Value(), QVariant(0.1f));
    rs.Edit();
    EXPECT_EQ(errorOf([&] { rs.Fields("Fläche") = 1e39; }), err::TypeConversion);
}

// A bookmark is the row's rowid as text. It has to go on naming the same row through edits,
// deletes and reopening the file, and must never come to name a different row.
TEST(Bookmarks, StayValidAcrossEditsDeletesAndReopening)
{
    const QString path = testenv::tempDir() + "/Karte.MDB";
    Database db = makeMapDb(path, {{"!H", "Kopf"}, {"Text1", "a"}, {"Text2", "b"}, {"Text3", "c"}, {"Text4", "d"}});
    Recordset rs = db.OpenRecordset("MapData");
    rs.MoveNext();
    const QString text1 = rs.Bookmark();
    rs.MoveNext();
    const QString text2 = rs.Bookmark();
    rs.MoveLast();
    const QString text4 = rs.Bookmark();

    // Edits keep every bookmark.
    rs.setBookmark(text2);
    rs.Edit();
    rs.Fields("Eintrag") = QString("geändert");
    rs.Update();
    rs.setBookmark(text1);
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text1"));
    rs.setBookmark(text2);
    EXPECT_EQ(rs.Fields("Eintrag").Value(), QVariant("geändert"));

    // A deleted row's bookmark names no row, the others stay.
    rs.Delete();
    // RecordDeleted, not InvalidBookmark: the bookmark did name a row once.
    EXPECT_EQ(errorOf([&] { rs.setBookmark(text2); }), err::RecordDeleted);
    rs.setBookmark(text4);
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Text4"));

    // The last row deleted, closed, reopened and a row added: SQLite would give the
    // new row the deleted row's rowid. It gets a new one, and the old bookmark stays dead.
    rs.Delete();
    db.Close();
    Database again = OpenDatabase(path);
    Recordset rs2 = again.OpenRecordset("MapData");
    // text1 was taken before the file was closed, so bookmarks hold across sessions.
    rs2.setBookmark(text1);
    EXPECT_EQ(rs2.Fields("ID").Value(), QVariant("Text1"));
    rs2.AddNew();
    rs2.Fields("ID") = QString("Text5");
    rs2.Update();
    EXPECT_NE(rs2.LastModified(), text4);
    EXPECT_NE(rs2.LastModified(), text2);
    // Tried again after the insert, since a reused rowid would make this bookmark land on Text5.
    EXPECT_EQ(errorOf([&] { rs2.setBookmark(text4); }), err::RecordDeleted);
    rs2.setBookmark(rs2.LastModified());
    EXPECT_EQ(rs2.Fields("ID").Value(), QVariant("Text5"));

    // The same through SQL: a deleted last row, then rows inserted by a statement.
    again.Execute("Delete * from MapData where ID = 'Text5'");
    // LastModified still gives the bookmark of the row it named, although the statement above has
    // deleted that row.
    const QString text5 = rs2.LastModified();
    again.Execute("Insert into MapData (ID, Typ) Values ('Neu', 1)");
    rs2.MoveLast();
    EXPECT_EQ(rs2.Fields("ID").Value(), QVariant("Neu"));
    // Compared as numbers, because as text "10" would sort before "9".
    EXPECT_GT(rs2.Bookmark().toLongLong(), text5.toLongLong());
    EXPECT_EQ(errorOf([&] { rs2.setBookmark(text5); }), err::RecordDeleted);

    // Empty, non-numeric, zero, negative and fractional texts are refused as malformed, and 999999
    // as a number that no row has had. None of them counts as a deleted row.
    for (const char* bad : {"", "abc", "0", "-3", "999999", "1.5"})
        EXPECT_EQ(errorOf([&] { rs2.setBookmark(QString::fromUtf8(bad)); }), err::InvalidBookmark) << bad;
}

// Dropping a table must not start its rowids afresh, or old bookmarks would silently point at new
// rows.
TEST(Bookmarks, ATableMadeAgainUnderItsNameGivesNewRowids)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    makePointTable(db, "Linie1", 3);
    Recordset pts = db.OpenRecordset("Linie1");
    pts.MoveLast();
    const QString last = pts.Bookmark();
    // An open recordset would make DeleteTableDef fail with TableInUse.
    pts.Close();
    db.DeleteTableDef("Linie1");
    // Five points instead of three: if rowids began again, the old bookmark of the third point
    // would name a live row here.
    makePointTable(db, "Linie1", 5);
    Recordset again = db.OpenRecordset("Linie1");
    EXPECT_EQ(errorOf([&] { again.setBookmark(last); }), err::RecordDeleted);
}

// A table recordset reads the table as it is now, not as it was on opening. The third value of
// each row is Xmap, so the Delete takes Text1 (1600) and Text3 (1700) and leaves !H (100) and
// Text2 (200).
TEST(Recordset, TableRecordsetFollowsChangesMadeThroughSql)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB",
                            {{"!H", "Kopf", 100}, {"Text1", "a", 1600}, {"Text2", "b", 200}, {"Text3", "c", 1700}});
    Recordset rsMapData = db.OpenRecordset("MapData");
    rsMapData.MoveNext();  // Text1, which the statement deletes
    db.Execute("Delete * from [MapData] where Xmap > 1490");
    EXPECT_EQ(rsMapData.RecordCount(), 2);
    // A row deleted by a statement behaves like one deleted through the recordset: reading fails
    // until the next move.
    EXPECT_EQ(errorOf([&] { rsMapData.Fields("ID").Value(); }), err::RecordDeleted);
    rsMapData.MoveNext();
    EXPECT_EQ(rsMapData.Fields("ID").Value(), QVariant("Text2"));
    db.Execute("Update MapData Set Eintrag = 'neu' where ID = 'Text2'");
    EXPECT_EQ(rsMapData.Fields("Eintrag").Value(), QVariant("neu"));
    // Another recordset over the same table adds a row: this one sees it at its end.
    Recordset other = db.OpenRecordset("MapData");
    other.AddNew();
    other.Fields("ID") = QString("Text9");
    other.Update();
    EXPECT_EQ(ids(rsMapData), (QStringList{"!H", "Text2", "Text9"}));
}

// An open recordset locks only the structure of its own table. Linie1 can go because nobody has it
// open, while Linie2 and MapData refuse changes until their recordsets are closed.
TEST(Recordset, TablesAreDroppedAndTheFileCompactedWhileRecordsetsAreOpen)
{
    const QString dir = testenv::tempDir();
    Database db = makeMapDb(dir + "/Karte.MDB", threeRows());
    makePointTable(db, "Linie1", 4);
    makePointTable(db, "Linie2", 4);
    Recordset rsMapData = db.OpenRecordset("MapData");
    rsMapData.MoveNext();
    Recordset points = db.OpenRecordset("Linie2");
    points.MoveNext();

    db.DeleteTableDef("Linie1");
    // The copy is taken after Linie1 is dropped and before Linie2 is, which is why it lacks the
    // first and still has all four points of the second.
    CompactDatabase(dir + "/Karte.MDB", dir + "/TEMP.MDB");
    EXPECT_EQ(errorOf([&] { db.DeleteTableDef("Linie2"); }), err::TableInUse);
    EXPECT_EQ(errorOf([&] { db.AppendField("MapData", FieldDef::make("Neu", dbText, 5)); }), err::TableInUse);

    // The open recordsets go on where they were.
    EXPECT_EQ(rsMapData.Fields("ID").Value(), QVariant("Text1"));
    rsMapData.MoveNext();
    EXPECT_EQ(rsMapData.Fields("ID").Value(), QVariant("Text2"));
    // points still stands on the second point, where MoveNext left it before the compacting.
    EXPECT_EQ(points.Fields("xf").Value(), QVariant(1));
    points.Close();
    db.DeleteTableDef("Linie2");

    Database copy = OpenDatabase(dir + "/TEMP.MDB");
    EXPECT_FALSE(copy.TableExists("Linie1"));
    EXPECT_EQ(copy.OpenRecordset("Linie2").RecordCount(), 4);
    EXPECT_EQ(ids(copy.OpenRecordset("MapData")), (QStringList{"!Unbekannt", "Text1", "Text2"}));
}

// A query whose rows are rows of one table can be edited and opens as a dynaset; a grouped one has
// no single row behind each result and opens as a read-only snapshot.
TEST(Recordset, QueriesOverOneTableAreUpdatableOthersAreSnapshots)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB",
                            {{"!H", "Kopf"}, {"Text1", "Zeder"}, {"Text2", "Ahorn"}, {"Linie1", "Bach", 0, 4}});
    // The pattern uses * as its wildcard. Sorting by Eintrag puts Ahorn (Text2) before Zeder
    // (Text1), against the table's order.
    Recordset q = db.OpenRecordset("Select * from [MapData] where ID like 'Text*' order by Eintrag");
    EXPECT_EQ(q.Type(), dbOpenDynaset);
    EXPECT_TRUE(q.Updatable());
    EXPECT_EQ(ids(q), (QStringList{"Text2", "Text1"}));
    q.MoveFirst();
    const QString ahorn = q.Bookmark();
    q.Edit();
    q.Fields("Eintrag") = QString("Bergahorn");
    q.Update();
    Recordset table = db.OpenRecordset("MapData");
    table.setBookmark(ahorn);  // the same rowid names the same row
    EXPECT_EQ(table.Fields("Eintrag").Value(), QVariant("Bergahorn"));
    EXPECT_EQ(q.FieldCount(), 12);

    Recordset some = db.OpenRecordset("Select ID, Eintrag as Text from MapData where Typ = 4");
    EXPECT_EQ(some.Type(), dbOpenDynaset);
    EXPECT_EQ(some.Fields("Text").Value(), QVariant("Bach"));
    // The renamed column keeps the size of the field behind it, Eintrag.
    EXPECT_EQ(some.Fields("Text").Size(), 255);

    Recordset counted = db.OpenRecordset("Select Typ, count(*) as n from MapData group by Typ");
    EXPECT_EQ(counted.Type(), dbOpenSnapshot);
    EXPECT_FALSE(counted.Updatable());
    EXPECT_EQ(errorOf([&] { counted.Edit(); }), err::ReadOnly);
    EXPECT_EQ(counted.RecordCount(), 2);
    // The first group holds the three rows made without a Typ; Linie1 with Typ 4 is the other.
    EXPECT_EQ(counted.Fields("n").Value(), QVariant(3));
    EXPECT_EQ(counted.Fields("n").Type(), dbLong);
    // A statement that returns no rows is looked up as a table name and fails without being run,
    // so the four rows are still there below.
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("Delete * from MapData"); }), err::TableNotFound);
    EXPECT_EQ(db.OpenRecordset("MapData").RecordCount(), 4);
}

// The held value is the value the field reads, without a copy; where reading
// would fail or read an edit's buffer there is none, and the caller reads the
// field instead (and gets its error).
TEST(Recordset, HeldValuesAreTheFieldsValuesOrNone)
{
    Database db = makeMapDb(testenv::tempDir() + "/Karte.MDB", threeRows());
    Recordset rs = db.OpenRecordset("MapData");
    // One Field serves the whole test: it follows the recordset's current row, so the same object
    // gives a new value after each move.
    const Field id = rs.Fields("ID");
    for (const char* expected : {"!Unbekannt", "Text1", "Text2"}) {
        // ASSERT and not EXPECT, as the next lines dereference the pointer.
        ASSERT_NE(id.heldValue(), nullptr) << expected;
        EXPECT_EQ(*id.heldValue(), QVariant(expected));
        EXPECT_EQ(*id.heldValue(), id.Value());
        rs.MoveNext();
    }
    EXPECT_EQ(id.heldValue(), nullptr) << "at the end";

    rs.MoveFirst();
    rs.MoveNext();
    rs.Edit();
    rs.Fields("ID") = QString("Bearbeitet");
    // Between Edit and Update the field reads the edit's buffer, so nothing is held, not even the
    // old value.
    EXPECT_EQ(id.heldValue(), nullptr) << "while editing";
    rs.Update();
    ASSERT_NE(id.heldValue(), nullptr);
    EXPECT_EQ(*id.heldValue(), QVariant("Bearbeitet"));

    // A change made through SQL is what the held value shows next.
    db.Execute("UPDATE MapData SET ID = 'Geaendert' WHERE ID = 'Bearbeitet'");
    ASSERT_NE(id.heldValue(), nullptr);
    EXPECT_EQ(*id.heldValue(), QVariant("Geaendert"));

    rs.Delete();
    EXPECT_EQ(id.heldValue(), nullptr) << "deleted";
    EXPECT_EQ(errorOf([&] { id.Value(); }), err::RecordDeleted);
}
