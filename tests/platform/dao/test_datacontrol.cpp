/*
 * Tests how a DataControl ties one recordset to both program code and a grid, with TableModel as
 * the grid's view of it. Each test builds a Fixture, which writes a small map database and opens
 * its MapData table through the control. Moves, refreshes, edits and deletes are then made from
 * one side and checked from the other. Some changes show at once, while others, such as row-change
 * signals and SQL deletes, show after QCoreApplication::processEvents(), so it matters where the
 * tests call it.
 */
#include "DaoTestSupport.h"

#include "platform/dao/DataControl.h"
#include "platform/dao/TableModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

using namespace dao;
using namespace daotest;

namespace {

// The values fill ID, Eintrag, Xmap and Typ in that order. The tests count on the row order, with
// !Unbekannt as row 0 and Linie1 as row 3.
QVector<Row> fourRows()
{
    return {{"!Unbekannt", "Kopf", 2000, -1}, {"Text1", "Eiche", 10}, {"Text2", "Buche", 20}, {"Linie1", "Bach", 30, 4}};
}

struct Fixture {
    QString path = testenv::tempDir() + "/Karte.MDB";
    // Uses path, so it has to be declared after it: members are initialised in declaration order.
    Database db = makeMapDb(path, fourRows());
    DataControl data1;
    Fixture()
    {
        data1.setDatabaseName(path);
        data1.setRecordSource("MapData");
        data1.Refresh();
    }
};

}  // namespace

TEST(DataControl, CodeAndGridShareOneCurrentRow)
{
    Fixture f;
    Recordset rsMapData = f.data1.recordset();
    QSignalSpy moved(&f.data1, &DataControl::currentRowChanged);
    // Delivers what opening the recordset may have left queued, so that clear() starts the count
    // from zero.
    QCoreApplication::processEvents();
    moved.clear();

    // The code walks every row: the grid hears once, of where the walk ended.
    rsMapData.MoveFirst();
    while (!rsMapData.Eof())
        rsMapData.MoveNext();
    rsMapData.MoveLast();
    rsMapData.MovePrevious();
    // MoveLast goes to row 3 and MovePrevious to row 2. The position is known at once, but the
    // signal still waits for the event loop.
    EXPECT_EQ(f.data1.currentRow(), 2);
    EXPECT_EQ(moved.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 2);

    // The grid moves: the code reads that row at once.
    f.data1.setCurrentRow(1);
    EXPECT_EQ(rsMapData.Fields("ID").Value(), QVariant("Text1"));
    EXPECT_EQ(rsMapData.Bookmark(), f.data1.bookmarkAt(1));
    EXPECT_EQ(errorOf([&] { f.data1.setCurrentRow(9); }), err::NoCurrentRecord);
}

TEST(DataControl, RefreshReopensAChangedSourceOrReadsTheRowsAgain)
{
    Fixture f;
    Recordset first = f.data1.recordset();
    f.db.Execute("Delete * from MapData where Typ = 4");
    // Leaves the first row so that the reread can be seen to return to it.
    first.MoveLast();
    f.data1.Refresh();  // same source: the same recordset, read again, on its first row
    EXPECT_EQ(f.data1.recordset(), first);
    EXPECT_EQ(first.RecordCount(), 3);
    EXPECT_EQ(first.Fields("ID").Value(), QVariant("!Unbekannt"));

    f.data1.setRecordSource("Select * from MapData where ID like 'Text*'");
    f.data1.Refresh();
    EXPECT_EQ(ids(f.data1.recordset()), (QStringList{"Text1", "Text2"}));

    f.data1.setDatabaseName(f.path + ".fehlt");
    EXPECT_EQ(errorOf([&] { f.data1.Refresh(); }), err::FileNotFound);
}

TEST(DataControl, BindsAHandedRecordsetAndOffersSelectedBookmarks)
{
    Fixture f;
    Recordset result = f.db.OpenRecordset("Select * from MapData where Xmap < 100 order by Eintrag");
    QSignalSpy reset(&f.data1, &DataControl::reset);
    f.data1.setRecordset(result);
    EXPECT_EQ(reset.count(), 1);
    f.data1.Refresh();  // keeps the handed recordset
    EXPECT_EQ(f.data1.recordset(), result);
    EXPECT_EQ(f.data1.rowCount(), 3);
    // The query's rows are Bach, Buche, Eiche. Selected as 2 then 0, they still give their
    // bookmarks in row order: Bach first, then Eiche. The bookmarks also work in a separate
    // recordset on the whole table.
    f.data1.setSelectedRows({2, 0});
    const QStringList marks = f.data1.SelBookmarks();
    ASSERT_EQ(marks.size(), 2);
    Recordset table = f.db.OpenRecordset("MapData");
    table.setBookmark(marks[0]);
    EXPECT_EQ(table.Fields("Eintrag").Value(), QVariant("Bach"));
    table.setBookmark(marks[1]);
    EXPECT_EQ(table.Fields("Eintrag").Value(), QVariant("Eiche"));
    f.data1.Tag = "Del";
    EXPECT_EQ(f.data1.Tag, QString("Del"));
}

TEST(TableModel, ShowsEveryFieldAndRowOfTheRecordset)
{
    Fixture f;
    TableModel model(&f.data1);
    // Checks the model's signals and indexes on each change and aborts on a broken rule. Declared
    // after the model, so it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 12);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QString("Größe"));
    EXPECT_EQ(model.data(model.index(2, 1)), QVariant("Buche"));
    EXPECT_EQ(model.data(model.index(0, 7)), QVariant(2000));
    EXPECT_FALSE(model.data(model.index(1, 4)).isValid()) << "Null shows as an empty cell";
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // Reading cells for the grid does not move the code's current row.
    Recordset rs = f.data1.recordset();
    rs.MoveLast();
    for (int r = 0; r < 4; ++r)
        model.data(model.index(r, 0));
    EXPECT_EQ(rs.Fields("ID").Value(), QVariant("Linie1"));
}

TEST(TableModel, UserEditsAreWrittenOrReportedAsDataErrors)
{
    Fixture f;
    TableModel model(&f.data1);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&f.data1, &DataControl::userChanged);
    QSignalSpy errors(&f.data1, &DataControl::dataError);
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(model.setData(model.index(1, 1), QString("Stieleiche")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cells.count(), 1);
    // Reads through a new recordset, which shows that the edit reached the database and not just
    // the model.
    EXPECT_EQ(ids(f.db.OpenRecordset("Select * from MapData where ID = 'Text1'"), "Eintrag"), QStringList{"Stieleiche"});
    EXPECT_EQ(f.data1.currentRow(), 1) << "editing a cell makes its row current";

    struct Case {
        int column;
        QVariant value;
        int number;
    };
    // Text in the numeric Xmap column, a number too large for Größe, and an ID of 51 characters.
    // Each must give one error with the number listed here and a message.
    const Case cases[] = {{7, QString("abc"), err::TypeConversion},
                          {3, 70000, err::TypeConversion},
                          {0, QString(51, u'x'), err::FieldTooSmall}};
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_FALSE(model.setData(model.index(2, c.column), c.value));
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.at(0).at(0).toInt(), c.number);
        EXPECT_FALSE(errors.at(0).at(1).toString().isEmpty());
    }
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(2, 7)), QVariant(20)) << "the refused value left the row as it was";
    EXPECT_EQ(f.data1.recordset().EditMode(), dbEditNone);
}

TEST(TableModel, FollowsRowsAddedAndDeletedByTheCodeOrTheGrid)
{
    Fixture f;
    TableModel model(&f.data1);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Recordset rs = f.data1.recordset();
    rs.AddNew();
    rs.Fields("ID") = QString("Text3");
    rs.Update();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.data(model.index(4, 0)), QVariant("Text3"));
    // Steps to row 1, Text1; once it is deleted, Text2 moves up to index 1.
    rs.MoveFirst();
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(1, 0)), QVariant("Text2"));

    // Takes out Text3 and puts a blank row in its place: 4 to 3 and back to 4, the new ID being
    // Null.
    EXPECT_TRUE(model.removeRows(3, 1));
    EXPECT_TRUE(model.insertRows(3, 1));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_FALSE(model.data(model.index(3, 0)).isValid());
    EXPECT_EQ(rs.RecordCount(), 4);

    // A change through SQL reaches the grid when the program next waits for events.
    f.db.Execute("Delete * from MapData where ID like 'Text*'");
    QCoreApplication::processEvents();
    // Text2 is gone; !Unbekannt, Linie1 and the blank row stay, because a Null ID does not match
    // the pattern.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0)), QVariant("Linie1"));

    rs.Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 0);
}
