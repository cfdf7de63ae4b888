// The size (Größe) of the current row, read and written for the vertex editor.
#include "entries/EntrySize.h"
#include "mapview/RedrawFixture.h"

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Builds an area row whose size, the fourth value, is chosen by the test. The other values are
// fixed.
Row area(const QString& id, int groesse)
{
    return {id, QStringLiteral("Wiese"), QStringLiteral("Arial"), groesse, 0, 15, 0, 10, 10, 1, 1, 4};
}

// Opens a map with one vertex table and makes the row with this ID current. If no row has the ID,
// the recordset is left at its end, which the last test uses on purpose.
forms::Map& openOn(const QString& id, const QVector<Row>& rows)
{
    // Queued before openMap(), so the vertex table is there when the map opens with its area row.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)});
    forms::Map& map = openMap(rows);
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("ID").Value().toString() == id)
            break;
    // Tag, text box and RcNr are set after opening, since they are the marks by which the tests
    // tell a pure read from a write.
    Tbl->Tag = QStringLiteral("Clean");
    map.Text2->show();
    map.RcNr = -7;  // what the next redraw overwrites
    return map;
}

}  // namespace

TEST(EntrySize, ZeroAndBelowOnlyRead)
{
    // A size of 0 or less asks for the stored value, so both starts must come back as 9, the size
    // of Text1. File, tag, box and redraw marker stay untouched.
    for (short start : {short(0), short(-1)}) {
        forms::Map& map = openOn(QStringLiteral("Text1"),
                                 {header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5, 0, 9),
                                  area(QStringLiteral("Flaeche1"), 0)});
        const QStringList before = rowsInFile(entryDbPath());
        short size = start;
        entries::Set_Groesse(size);
        EXPECT_EQ(size, 9) << start;
        EXPECT_EQ(rowsInFile(entryDbPath()), before);
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
        EXPECT_FALSE(map.Text2->isHidden());
        EXPECT_EQ(map.RcNr, -7);  // not redrawn
    }
}

TEST(EntrySize, WritingStoresMarksHidesAndRedraws)
{
    forms::Map& map = openOn(QStringLiteral("Flaeche1"),
                             {header(), area(QStringLiteral("Flaeche1"), 0),
                              text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5, 0, 9)});
    // A size above 0 is written. The area goes from 0 to 12 while Text1 keeps its 9, so just the
    // current row is changed. The file is read without its header row.
    short size = 12;
    entries::Set_Groesse(size);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"ID\", \"Größe\"").mid(1),
              (QStringList{QStringLiteral("Flaeche1|12"), QStringLiteral("Text1|9")}));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_NE(map.RcNr, -7);  // redrawn
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(EntrySize, ASizeOfZeroReadEarlierIsNotWrittenBack)
{
    forms::Map& map = openOn(QStringLiteral("Flaeche1"), {header(), area(QStringLiteral("Flaeche1"), 0)});
    short kept = 0;
    // The stored size is 0, so the value read looks like another request to read. Passing it back
    // therefore writes nothing and marks nothing as changed.
    entries::Set_Groesse(kept);  // the editor opens
    ASSERT_EQ(kept, 0);
    const QStringList before = rowsInFile(entryDbPath());
    entries::Set_Groesse(kept);  // and closes
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_EQ(map.RcNr, -7);
}

TEST(EntrySize, WithoutACurrentRowTheTagTheBoxAndTheRedrawStillFollow)
{
    // No row has the ID "-", so the search runs to the end. Reading then leaves -1 in place, and
    // writing 12 changes no row, though the other effects of a write still occur.
    forms::Map& map = openOn(QStringLiteral("-"), {header(), area(QStringLiteral("Flaeche1"), 3)});
    ASSERT_TRUE(doc::rsMapData.Eof());
    const QStringList before = rowsInFile(entryDbPath());
    short size = -1;
    entries::Set_Groesse(size);
    EXPECT_EQ(size, -1);  // unchanged
    size = 12;
    entries::Set_Groesse(size);
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_NE(map.RcNr, -7);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}
