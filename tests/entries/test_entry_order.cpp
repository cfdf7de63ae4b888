// The layer order of entries (record order is drawing order) and the undo
// snapshot that the order moves and many other commands take first.

#include "document/CopySlot.h"
#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "document/LoadTable.h"
#include "entries/EntryAttributes.h"
#include "entries/EntryCommands.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <functional>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

// The tests compare message texts in full. This one is expected when the first entry is sent back,
// with mode -1 as well as -10. kFront is expected for mode 1 on the last entry, while mode 10
// there stays silent.
const QString kLowest = QStringLiteral("Eintrag befindet sich bereits in der untersten Ebene");
const QString kFront = QStringLiteral("Eintrag befindet sich bereits in der vordersten Ebene");

// Base for the order tests. It builds a table of one header row and the entries E1 to E6, whose
// record order is the layer order from back to front. A test makes a row current with select(),
// runs a command through move() and compares order() with the text given to orderOf(). Current
// row, active entry and undo item are shared program state, so the order of these calls matters.
class EntryOrder : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        QVector<Row> rows{header(mdb)};
        // Row i is named after its place, so E3 gets the ID Text3 and the position values 30 and
        // 60. A wrong order can then be read directly from the failure output.
        for (int i = 1; i <= 6; ++i)
            rows << text(QStringLiteral("Text%1").arg(i), QStringLiteral("E%1").arg(i), 10 * i, 20 * i);
        makeEntryDb(mdb, rows);
        // A user column whose values must follow their entry.
        exec(mdb, QStringLiteral("ALTER TABLE MapData ADD COLUMN \"Anzahl\" SMALLINT"));
        // Takes the number behind the E, so E4 gets 4. Column and values are written before
        // Open_Tabelle, so the recordset it opens already has the extra field.
        exec(mdb, QStringLiteral("UPDATE MapData SET \"Anzahl\" = CAST(substr(\"Eintrag\", 2) AS INTEGER) "
                                 "WHERE \"Eintrag\" LIKE 'E%'"));
        doc::Open_Tabelle(0);
        // A fatal failure in SetUp keeps the test body from running on a map without an open
        // table.
        ASSERT_TRUE(Map->DF);
        // A known starting caption and a disabled item let the tests tell whether a command took a
        // snapshot, which sets the caption to "Rückgängig: Verschieben" and enables the item.
        frmMDI->mnuReset->setCaption(QStringLiteral("Rückgängig"));
        frmMDI->mnuReset->setEnabled(false);
    }
    // The hook is a global. If a test ended with it still set, moves in later tests would call it
    // too.
    void TearDown() override { entries::detail::moveWriteHook = nullptr; }

    // The rows as "Eintrag:Anzahl", the header row as "!".
    static QStringList order()
    {
        QStringList out;
        // A recordset of its own does the reading, so the current row of doc::rsMapData stays
        // where the command under test left it. The tests check that row after calling order().
        dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = rs.Fields("ID").Value().toString();
            out << (id.startsWith(QLatin1Char('!'))
                        ? QStringLiteral("!")
                        : rs.Fields("Eintrag").Value().toString() + QLatin1Char(':')
                              + rs.Fields("Anzahl").Value().toString());
        }
        return out;
    }
    // Builds the list order() should return: "E2 E1" becomes "!", "E2:2", "E1:1". The number comes
    // from the entry name, so a user value that stayed behind when its entry moved shows up as a
    // difference.
    static QStringList orderOf(const QString& entries)
    {
        QStringList out{QStringLiteral("!")};
        for (const QString& e : entries.split(QLatin1Char(' ')))
            out << e + QLatin1Char(':') + e.mid(1);
        return out;
    }
    // Makes the entry with this text the current row.
    static void select(const QString& eintrag)
    {
        // Returns as soon as the text matches, which leaves the recordset on that row. With equal
        // texts the first row wins. FAIL() ends only this helper, not the calling test, and the
        // recordset is then at its end.
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("Eintrag").Value().toString() == eintrag)
                return;
        FAIL() << "no entry " << eintrag.toStdString();
    }
    static QString activeEntry()
    {
        dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
        // Looks up the map's bookmark in a second recordset, so the check covers the bookmark
        // itself and does not depend on, or move, the current row of doc::rsMapData.
        rs.setBookmark(Map->Lesezeichen);
        return rs.Fields("Eintrag").Value().toString();
    }
    // Runs one command on the current row. As used here, -1 and 1 move one layer back or forward,
    // -10 and 10 go to the very back or front, 2 duplicates, 3 copies and 4 pastes. Move_Eintrag
    // gets a variable of its own so that the check can show the mode comes back unchanged.
    static void move(int mode)
    {
        int m = mode;
        entries::Move_Eintrag(m);
        EXPECT_EQ(m, mode);
    }
};

// One move: the entry made current, the mode, and the expected entries from back to front in the
// form orderOf() takes.
struct Case {
    const char* entry;
    int mode;
    const char* after;
};

class OrderMoves : public EntryOrder, public testing::WithParamInterface<Case> {};

TEST_P(OrderMoves, MoveTheEntryWithItsUserColumnsAndCanBeUndone)
{
    const Case c = GetParam();
    const QString entry = QString::fromLatin1(c.entry);
    const QStringList before = order();
    // dump() is compared as well as order() because order() shows just two fields. After the undo
    // the rest of the rows must also be back.
    const QStringList rowsBefore = dump(mdb);
    const QString undoBefore = frmMDI->mnuReset->Caption();
    select(entry);
    move(c.mode);

    EXPECT_EQ(order(), orderOf(QString::fromLatin1(c.after)));
    // After a move, the map's bookmark and the current row must both point at the moved entry.
    // Later commands work on them without a new selection.
    EXPECT_EQ(activeEntry(), entry);
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), entry);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(ui::mousePointer(Map.get()), ui::vbDefault);
    // The front entry sent to the front moves nothing: the undo item stays.
    if (order() == before) {
        EXPECT_EQ(frmMDI->mnuReset->Caption(), undoBefore);
        return;
    }
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));

    // The reply is queued before the call, since a message box opened inside Save_Tabelle would
    // need it at once. Mode 3 is the one that brings the snapshot back here.
    testenv::host().answerMessage(ui::vbOK);
    int undo = 3;
    EXPECT_EQ(doc::Save_Tabelle(undo), doc::SaveResult::Done);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(dump(mdb), rowsBefore);
}

// E3 with -1 changes places with E2, and with 1 it changes places with E4. E5 with -10 passes four
// entries, and E2 with 10 passes four the other way. E6 with 10 is already in front, so this case
// takes the early return of the test.
INSTANTIATE_TEST_SUITE_P(Cases, OrderMoves,
                         testing::Values(Case{"E3", -1, "E1 E3 E2 E4 E5 E6"}, Case{"E3", 1, "E1 E2 E4 E3 E5 E6"},
                                         Case{"E5", -10, "E5 E1 E2 E3 E4 E6"}, Case{"E2", 10, "E1 E3 E4 E5 E6 E2"},
                                         Case{"E6", 10, "E1 E2 E3 E4 E5 E6"}, Case{"E2", -10, "E2 E1 E3 E4 E5 E6"}));

TEST_F(EntryOrder, AtTheEdgesTheLayerMessagesShowAndNothingMoves)
{
    const QStringList before = order();
    struct Edge {
        const char* entry;
        int mode;
        QString message;
    };
    const QString undoBefore = frmMDI->mnuReset->Caption();
    // E1 is the first entry behind the header row, so neither -1 nor -10 may push it in front of
    // that row. E6 is last, so one step forward has nowhere to go.
    for (const Edge& e : {Edge{"E1", -1, kLowest}, Edge{"E1", -10, kLowest}, Edge{"E6", 1, kFront}}) {
        SCOPED_TRACE(e.mode);
        // Clears the messages of the round before, so that the comparison with a list of exactly
        // one text holds in each round.
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        select(QString::fromLatin1(e.entry));
        move(e.mode);
        EXPECT_EQ(testenv::host().messages(), QStringList{e.message});
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Info"));
        EXPECT_EQ(order(), before);
        EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QString::fromLatin1(e.entry));
        // Nothing moved: the undo item stays as it was.
        EXPECT_EQ(frmMDI->mnuReset->Caption(), undoBefore);
    }
}

TEST_F(EntryOrder, AlikeRowsChangingLayersWriteNothingAndKeepTheUndo)
{
    // E2 becomes a copy of E1 in every field: a duplicate on its original.
    dao::Recordset& rs = doc::rsMapData;
    select(QStringLiteral("E1"));
    // The values are collected before the next select(), because Fields() reads from the current
    // row and would deliver E2's own values after the change of row.
    QVariantList first;
    for (int i = 0; i < rs.FieldCount(); ++i)
        first << rs.Fields(i).Value();
    select(QStringLiteral("E2"));
    rs.Edit();
    for (int i = 0; i < rs.FieldCount(); ++i)
        rs.Fields(i) = first.at(i);
    rs.Update();
    const QStringList rows = dump(mdb);
    const QString undoBefore = frmMDI->mnuReset->Caption();
    const bool undoWasOn = frmMDI->mnuReset->Enabled();
    // Goes by position, as select() would stop at the first of two equal texts. The header is row
    // 0, the original row 1 and the copy row 2.
    const auto copy = [&rs] {
        rs.MoveFirst();
        rs.MoveNext();
        rs.MoveNext();  // the second of the two alike rows
    };
    // Each mode would exchange the two alike rows: -10 and -1 take the second one back past the
    // first, and 1 takes the first one forward past the second. The table would read the same
    // afterwards, so there is nothing to write and nothing to undo.
    for (int mode : {-10, -1, 1}) {
        SCOPED_TRACE(mode);
        if (mode == 1) {
            rs.MoveFirst();
            rs.MoveNext();
        } else {
            copy();
        }
        move(mode);
        EXPECT_EQ(dump(mdb), rows);
        EXPECT_EQ(frmMDI->mnuReset->Caption(), undoBefore);
        EXPECT_EQ(frmMDI->mnuReset->Enabled(), undoWasOn);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

TEST_F(EntryOrder, ToTheBackOnAFirstEntryOfTyp15SaysNothing)
{
    select(QStringLiteral("E1"));
    doc::rsMapData.Edit();
    // With its usual type, E1 would bring up the lowest layer message for mode -10, as the edge
    // test shows. Type 15 is the case where this message is left out.
    doc::rsMapData.Fields("Typ") = 15;
    doc::rsMapData.Update();
    // Emptied so that the check at the end sees the bookmark set by the move and not one left from
    // opening the table.
    Map->Lesezeichen.clear();
    move(-10);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(activeEntry(), QStringLiteral("E1"));
}

TEST_F(EntryOrder, ToTheBackThenOneForwardLeavesTheEntrySecond)
{
    select(QStringLiteral("E4"));
    move(-10);
    // No select() in between: the second move relies on E4 still being current after the first.
    // The order goes from E4 E1 E2 E3 to E1 E4 E2 E3, with E5 and E6 untouched.
    move(1);
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E4 E2 E3 E5 E6")));
    EXPECT_EQ(activeEntry(), QStringLiteral("E4"));
}

TEST_F(EntryOrder, TheSnapshotAloneKeepsTheRowAndMovesNothing)
{
    // Neither 0 nor 7 stands for a move, yet both take the snapshot, so the undo item changes
    // although the order does not. The row has to be current again afterwards because callers go
    // on working with it.
    for (int mode : {0, 7}) {
        select(QStringLiteral("E3"));
        move(mode);
        EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E3 E4 E5 E6")));
        EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("E3"));
        EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
        EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    }
    // On the header row the last row becomes current and nothing moves.
    doc::rsMapData.MoveFirst();
    // A step back from the header row must not bring the edge message either, so the message list
    // is checked as well as the order.
    move(-1);
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E3 E4 E5 E6")));
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("E6"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(EntryOrder, Mode20FromTheHeaderRowMovesTheFirstEntryToTheEndWithoutSnapshot)
{
    doc::rsMapData.MoveFirst();
    // E1, the row right behind the header, ends up last and becomes the active entry. The undo
    // item must keep the plain caption from SetUp, which shows that this mode takes no snapshot.
    move(20);
    EXPECT_EQ(order(), orderOf(QStringLiteral("E2 E3 E4 E5 E6 E1")));
    EXPECT_EQ(activeEntry(), QStringLiteral("E1"));
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    // The take-over resets the pointers itself after its last row.
    EXPECT_EQ(ui::mousePointer(Map.get()), ui::vbHourglass);
}

// Lets a move break off halfway and checks that the part already written is taken back.
TEST_F(EntryOrder, AFailureBetweenTheWritesOfAMoveLeavesTheTableAsItWas)
{
    for (int mode : {-10, -1, 10}) {
        SCOPED_TRACE(mode);
        const QStringList before = order();
        // Static, so the lambda can count without capturing anything. A static is initialised just
        // once, so the count is set back to 0 by hand for each mode.
        static int writes;
        writes = 0;
        entries::detail::moveWriteHook = [] {
            // The first write passes and the second throws. At that moment the table is half
            // changed, which is the state the move has to roll back.
            if (++writes == 2)
                throw vb::VbError(3022, QStringLiteral("Schreibfehler"));
        };
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        // E4 has three entries behind it and two in front, so each of the three modes really moves
        // it and reaches the second write.
        select(QStringLiteral("E4"));
        move(mode);
        entries::detail::moveWriteHook = nullptr;
        EXPECT_EQ(order(), before);
        // Fatal, because the lines below use lastMessage() and need a message to exist.
        ASSERT_EQ(testenv::host().messages().size(), 1);
        // The expected text is the error number with a leading space, a carriage return and the
        // description given to the thrown error.
        EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral(" 3022\rSchreibfehler"));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  422"));
        EXPECT_EQ(ui::mousePointer(Map.get()), ui::vbDefault);
    }
}

}  // namespace

namespace {

// Adds what the copy and paste tests need to the order fixture. New rows are appended, so the
// tests look at the last row and at the row count.
class EntryCopy : public EntryOrder {
protected:
    // The header row is counted too: the fixture starts with 1 + 6 = 7 rows, and one paste makes
    // 8.
    static int rowCount() { return doc::dbMap.OpenRecordset(QStringLiteral("MapData")).RecordCount(); }
    static QVariant lastField(const char* name)
    {
        dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
        rs.MoveLast();
        return rs.Fields(name).Value();
    }
    // Leaves the changed row current, so a move() can follow directly.
    static void setTyp(const QString& eintrag, int typ)
    {
        select(eintrag);
        doc::rsMapData.Edit();
        doc::rsMapData.Fields("Typ") = typ;
        doc::rsMapData.Update();
    }
};

TEST_F(EntryCopy, CopyThenPasteAtTheClickMakesANewLastRow)
{
    select(QStringLiteral("E2"));
    // The blanks around the text must not reach the clipboard. The expected content is the trimmed
    // text behind a # sign.
    Map->Text2->setPlainText(QStringLiteral("  E2 "));
    move(3);
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("#E2"));
    EXPECT_TRUE(frmMDI->mnuEintrPaste->Enabled());
    // Copy takes no snapshot.
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));

    doc::nMapWidth = 1000;
    doc::nMapHeight = 800;
    Map->XCross = 200;
    Map->YCross = 150;
    Map->Bzf = 2;
    Map->SX = 100;
    Map->SY = 50;
    // Another row is made current before the paste. The new row must come from the copied entry
    // and not from the current one.
    select(QStringLiteral("E5"));
    move(4);
    EXPECT_EQ(rowCount(), 8);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E2"));
    EXPECT_EQ(lastField("ID").toString(), QStringLiteral("Text2"));
    // The values set above give 200 * 2 + 100 = 500 across and 150 * 2 + 50 = 350 down, so the
    // paste goes to the clicked place on the map and not to the place of the original.
    EXPECT_EQ(lastField("Xmap").toInt(), 500);
    EXPECT_EQ(lastField("Ymap").toInt(), 350);
    EXPECT_EQ(lastField("Schrift").toString(), QStringLiteral("Arial"));
    EXPECT_EQ(lastField("HG").toInt(), 15);
    EXPECT_EQ(activeEntry(), QStringLiteral("E2"));
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
}

TEST_F(EntryCopy, TheCopySlotFollowsTheEntryThroughAnOrderMove)
{
    select(QStringLiteral("E2"));
    move(3);
    // E2 is second when it is copied and last when it is pasted. The copy leaves it current, so
    // the move needs no new selection. The paste must still bring E2 and not the entry that has
    // taken its old place.
    move(10);
    select(QStringLiteral("E5"));
    move(4);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E2"));
    EXPECT_EQ(rowCount(), 8);
}

TEST_F(EntryCopy, AnEmptyOrStaleSlotDisablesPaste)
{
    doc::clearCopySlot();
    // Switched on by hand, so that finding it off afterwards proves the paste did it.
    frmMDI->mnuEintrPaste->setEnabled(true);
    select(QStringLiteral("E3"));
    move(4);
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
    EXPECT_EQ(rowCount(), 7);

    select(QStringLiteral("E3"));
    move(3);
    // Deletes the copied row itself, so the slot names a row that is gone. After a delete there is
    // no valid current row, hence the select() before the paste. The count falls from 7 to 6 and
    // must stay there.
    doc::rsMapData.Delete();
    select(QStringLiteral("E4"));
    move(4);
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
    EXPECT_EQ(rowCount(), 6);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // A paste that inserts nothing offers nothing to undo.
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
}

TEST_F(EntryCopy, AnEntryCopiedOnAnotherMapIsNotPastedAndThatIsSaid)
{
    const QString map = doc::strMapPath;
    select(QStringLiteral("E2"));
    Map->Text2->setPlainText(QStringLiteral("E2"));
    frmMDI->mnuEintrCopy_Click();
    ASSERT_EQ(ui::clipboardText(), QStringLiteral("#E2"));

    // Another map is open: its table's rows are no copies of this one.
    doc::strMapPath = QFileInfo(map).path() + QStringLiteral("/Revier Nord.bmp");
    // Only the map path was changed and the table is still the same, so the refusal must come from
    // comparing the map of the copy with the open one.
    const QStringList before = dump(mdb);
    select(QStringLiteral("E5"));
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuEintrPaste_Click();
    EXPECT_EQ(dump(mdb), before);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Der kopierte Eintrag gehört zur Karte ") + QFileInfo(map).fileName()
                  + QStringLiteral(".\nEr kann nur in dieser Karte eingefügt werden.\nEs wurde nichts eingefügt."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Einfügen"));
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("E5"));

    // Back on the map of the copy, the same paste inserts it.
    doc::strMapPath = map;
    // No new copy is made and no reply is queued: the refused paste must have left the copy slot
    // intact.
    frmMDI->mnuEintrPaste_Click();
    EXPECT_EQ(rowCount(), 8);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E2"));
}

// A copy names a row of the table it was made in: after that table was
// replaced, a paste inserts nothing rather than a row of the new table.
TEST_F(EntryCopy, AfterATableLoadNothingIsPasted)
{
    QString other = dir + QStringLiteral("/Anderer.MDB");
    QVector<Row> rows{header(other)};
    // Three entries and the header make 4 rows, a count that differs from the 7 of the old table
    // and so shows which table is open.
    for (const char* name : {"Linde", "Ulme", "Pappel"})
        rows << text(QStringLiteral("Text1"), QString::fromLatin1(name), 50, 60);
    makeEntryDb(other, rows);
    doc::nMapWidth = 1000;
    doc::nMapHeight = 750;
    select(QStringLiteral("E2"));
    move(3);
    Tbl->Tag = QStringLiteral("Clean");
    testenv::host().answerMessage(ui::vbOK);  // the map's own entries kept beside it
    ASSERT_EQ(doc::Load_Tabelle(other), doc::LoadResult::Loaded);
    ASSERT_EQ(rowCount(), 4);

    // Gives the paste a valid current row and active entry in the new table, so that a refusal
    // comes from the copy slot and not from a lack of a row to work on.
    doc::rsMapData.MoveLast();
    Map->Lesezeichen = doc::rsMapData.Bookmark();
    move(4);
    EXPECT_EQ(rowCount(), 4);
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
}

TEST_F(EntryCopy, AfterAnUndoOnlyARowTheRestoredTableHoldsIsPasted)
{
    // A copy taken before the undo point comes back with the table.
    select(QStringLiteral("E2"));
    move(3);
    select(QStringLiteral("E5"));
    // This paste takes the snapshot of 7 rows that the undo below returns to. E2 is among those
    // rows, so the copy stays usable and a second paste succeeds.
    move(4);
    ASSERT_EQ(rowCount(), 8);
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->Karte = true;
    frmMDI->mnuReset_Click();
    ASSERT_EQ(rowCount(), 7);
    select(QStringLiteral("E5"));
    move(4);
    EXPECT_EQ(rowCount(), 8);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E2"));

    // A copy of a row the undo took away: its bookmark goes to the next new row.
    doc::rsMapData.MoveLast();
    Map->Lesezeichen = doc::rsMapData.Bookmark();
    // Copies the row pasted just before, which the snapshot of that paste does not contain. The
    // undo therefore removes the very row the slot names.
    move(3);
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuReset_Click();
    ASSERT_EQ(rowCount(), 7);
    dao::Recordset& rs = doc::rsMapData;
    rs.AddNew();
    const Row linde = text(QStringLiteral("Text9"), QStringLiteral("Linde"), 70, 80);
    for (int i = 0; i < int(linde.size()); ++i)
        rs.Fields(i) = linde[i];
    rs.Update();
    select(QStringLiteral("E5"));
    move(4);
    // 7 restored rows and the new Linde make 8. The count is what decides here: had the paste
    // taken Linde for the copied row, the last entry would also read Linde, but there would be 9
    // rows.
    EXPECT_EQ(rowCount(), 8);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("Linde"));
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
}

TEST_F(EntryCopy, DuplicateShiftsBy30OrToTheOtherSide)
{
    doc::nMapWidth = 1000;
    doc::nMapHeight = 800;
    Map->XCross = 20;
    Map->YCross = 0;
    Map->SX = 0;
    Map->SY = 0;
    // 400 moves left to 370. 20 would end at -10, outside the map, so it goes right to 50 instead.
    // The height goes from 100 to 70 in both rounds.
    for (auto [xmap, expected] : {std::pair{400, 370}, std::pair{20, 50}}) {
        // In the second round a copy named E3 already exists. It is the last row, so select()
        // still finds the original first.
        select(QStringLiteral("E3"));
        doc::rsMapData.Edit();
        doc::rsMapData.Fields("Xmap") = xmap;
        doc::rsMapData.Fields("Ymap") = 100;
        doc::rsMapData.Update();
        move(2);
        EXPECT_EQ(lastField("Xmap").toInt(), expected);
        EXPECT_EQ(lastField("Ymap").toInt(), 70);
        EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E3"));
    }
}

TEST_F(EntryCopy, KindsWithoutACopyCreateNothing)
{
    // Scale bar, north arrow, grid square, marked line.
    for (int typ : {11, 12, 16, 204}) {
        // The count must stay at 7 through all four types, as a single copy would show in every
        // later round too.
        setTyp(QStringLiteral("E3"), typ);
        move(2);
        EXPECT_EQ(rowCount(), 7);
    }
}

}  // namespace

namespace {

TEST_F(EntryCopy, OpeningTheObjectMenuSetsPasteByTheClipboard)
{
    ui::setClipboardText(QStringLiteral("Eiche"));
    // Set to the opposite of the expected state before the click. For the empty clipboard this is
    // not needed, since the item is still on from the round with the image.
    frmMDI->mnuEintrPaste->setEnabled(false);
    frmMDI->mnuObjekt_Click();
    EXPECT_TRUE(frmMDI->mnuEintrPaste->Enabled());

    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    frmMDI->mnuEintrPaste->setEnabled(false);
    frmMDI->mnuObjekt_Click();
    EXPECT_TRUE(frmMDI->mnuEintrPaste->Enabled());

    QGuiApplication::clipboard()->clear();
    frmMDI->mnuObjekt_Click();
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
}

TEST_F(EntryCopy, TheMenuHandlersRunTheirCommands)
{
    select(QStringLiteral("E4"));
    // Last sends the entry to the very back, Fore one layer forward, First to the very front and
    // Back one layer back. E4 stays current throughout, so each click continues from the order the
    // one before it left.
    frmMDI->mnuObjLast_Click();
    frmMDI->mnuObjFore_Click();
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E4 E2 E3 E5 E6")));
    frmMDI->mnuObjFirst_Click();
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E3 E5 E6 E4")));
    frmMDI->mnuObjBack_Click();
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E3 E5 E4 E6")));

    // The box shows the entry's own text; nothing typed waits in it.
    Map->Text2->setPlainText(QStringLiteral("E4"));
    Map->Text2->Tag = QStringLiteral("Text2");
    frmMDI->mnuEintrCopy_Click();
    frmMDI->mnuEintrPaste_Click();
    frmMDI->mnuEintrDupl_Click();
    // 7 rows, one paste and one duplicate make 9.
    EXPECT_EQ(rowCount(), 9);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E4"));
}

}  // namespace

namespace {

// Fixture for lines and areas. Their vertices are kept in a table of their own beside the entry
// row, so a copy has to create both a new row and a new vertex table.
class LineCopy : public EntryCopy {
protected:
    // A line (or area) with three vertices as the last row; made current.
    static void addLine(const QString& id, const QString& eintrag)
    {
        // The table goes by the name the program derives from the ID. As the tests read it,
        // "Linie1 - P0110L005B003" has its vertices in "Linie1", without the part for the line
        // ends.
        const QString table = entries::polyTableName(id);
        doc::dbMap.Execute(QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(table));
        for (const QPoint& p : {QPoint(100, 100), QPoint(200, 150), QPoint(300, 120)})
            doc::dbMap.Execute(
                QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3)").arg(table).arg(p.x()).arg(p.y()));
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveLast();
        rs.AddNew();
        // Values and names are matched by position, twelve of each, so a change in one list needs
        // the same change in the other. Xmap and Ymap hold 100, 100, the first vertex, and Xline
        // holds 3, the number of vertices.
        const QVariantList values{id, eintrag, QStringLiteral("Arial"), -8, 2, 15, 0, 100, 100, 3, 1, 4};
        static const char* const names[] = {"ID", "Eintrag", "Schrift", "Größe", "VG", "HG",
                                            "RA", "Xmap", "Ymap", "Xline", "Yline", "Typ"};
        for (int i = 0; i < 12; ++i)
            rs.Fields(names[i]) = values.at(i);
        rs.Update();
        rs.MoveLast();
        // Row and map bookmark are set together, as after choosing the entry on the map, so move()
        // can follow at once.
        Map->Lesezeichen = rs.Bookmark();
    }
    // Gives the vertices as "x,y" in record order, because that order determines the shape of the
    // line.
    static QStringList points(const QString& table)
    {
        QStringList out;
        dao::Recordset rs = doc::dbMap.OpenRecordset(table);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields("xf").Value().toString() + QLatin1Char(',') + rs.Fields("yf").Value().toString();
        return out;
    }
    void SetUp() override
    {
        EntryCopy::SetUp();
        // The copy is placed on a shown map: its point is converted against the picture.
        Map->kn = 0;
        Map->MapClip[0].setPicture(QImage(1000, 800, QImage::Format_RGB32));
        // Zero offsets and a factor of 1 make click positions equal to map pixels, so the expected
        // vertices can be worked out by hand.
        Map->XCross = 0;
        Map->YCross = 0;
        Map->Bzf = 1;
        Map->SX = 0;
        Map->SY = 0;
    }
};

TEST_F(LineCopy, ALineCopyTakesTheNextNameItsLineEndsShiftedVerticesAndKopieOnce)
{
    addLine(QStringLiteral("Linie3 - P0110L005B003"), QStringLiteral("Hecke"));
    move(2);
    EXPECT_EQ(rowCount(), 9);
    // Only Linie3 exists, so the copy gets the free number 1 and the next copy gets 2. The part
    // behind the number is taken over unchanged.
    EXPECT_EQ(lastField("ID").toString(), QStringLiteral("Linie1 - P0110L005B003"));
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("Kopie: Hecke"));
    EXPECT_EQ(lastField("Xmap").toInt(), 70);
    EXPECT_EQ(lastField("Ymap").toInt(), 70);
    EXPECT_EQ(lastField("Xline").toInt(), 3);
    EXPECT_EQ(lastField("VG").toInt(), 2);
    EXPECT_EQ(lastField("Typ").toInt(), 4);
    // The click is at 0, 0, so each vertex moves by 30 on both axes: 100,100 becomes 70,70, then
    // 200,150 becomes 170,120 and 300,120 becomes 270,90.
    EXPECT_EQ(points(QStringLiteral("Linie1")), (QStringList{"70,70", "170,120", "270,90"}));
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_FALSE(frmMDI->PolyNew);
    EXPECT_FALSE(Map->PolyAkt);
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));

    // The copy of a copy keeps one prefix; a click 4 pixels right of the
    // first vertex still shifts by 10.
    Map->XCross = 74;
    Map->YCross = 0;
    move(2);
    EXPECT_EQ(lastField("ID").toString(), QStringLiteral("Linie2 - P0110L005B003"));
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("Kopie: Hecke"));
    // The axes are treated separately. Across, the click at 74 is too near to 70, so 70, 170, 270
    // become 60, 160, 260. Down, the click is 0 and the usual 30 applies: 70, 120, 90 become 40,
    // 90, 60.
    EXPECT_EQ(points(QStringLiteral("Linie2")), (QStringList{"60,40", "160,90", "260,60"}));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(LineCopy, AnAreaCopyHasNoLineEnds)
{
    addLine(QStringLiteral("Flaeche4"), QStringLiteral("Wiese"));
    // With a click on both axes, the line moves by the distance from its first vertex to the
    // click, here 50 left and 40 up.
    Map->XCross = 50;
    Map->YCross = 60;
    move(2);
    EXPECT_EQ(lastField("ID").toString(), QStringLiteral("Flaeche1"));
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("Kopie: Wiese"));
    // The first vertex lands on the click.
    EXPECT_EQ(points(QStringLiteral("Flaeche1")).first(), QStringLiteral("50,60"));
}

TEST_F(EntryCopy, AFigureCopyMovesTheFrameAndMarksItNew)
{
    select(QStringLiteral("E3"));
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Typ") = 21;
    doc::rsMapData.Fields("Schrift") = QStringLiteral("F3");
    doc::rsMapData.Update();
    Map->Shape->setGeometry(100, 20, 50, 40);
    // This map window shows no picture: the frame's corner has no map
    // pixel, so storing the copy is error 6 and nothing is stored.
    testenv::host().answerMessage(ui::vbCancel);
    move(2);
    // Across, 100 - 30 = 70. Down, 20 - 30 would be above the edge, so the frame goes to 20 + 30 =
    // 50. The line style 3 checked below is the number in the font field "F3".
    EXPECT_EQ(Map->Shape->pos(), QPoint(70, 50));
    EXPECT_EQ(Map->lblShape->Tag, QStringLiteral("Neu"));
    EXPECT_EQ(entries::nLinienStil, 3);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Error:  6") + QChar(13) + QStringLiteral("Überlauf"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler"));
}

TEST_F(EntryCopy, TheToolbarKeysRunTheOrderAndCopyCommands)
{
    select(QStringLiteral("E3"));
    // The second argument picks the reach: true goes to the very front or back, false moves by one
    // layer. E3 stays current from call to call, so each expected order builds on the one before.
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("vor"), true));
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E4 E5 E6 E3")));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("back"), false));
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E4 E5 E3 E6")));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("back"), true));
    EXPECT_EQ(order(), orderOf(QStringLiteral("E3 E1 E2 E4 E5 E6")));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("vor"), false));
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E3 E2 E4 E5 E6")));
    Map->Text2->setPlainText(QStringLiteral("E3"));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("Cpy"), false));
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("#E3"));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("Dupl"), false));
    EXPECT_EQ(rowCount(), 8);
    // A key without an entry command returns false, which tells the caller that nothing was
    // handled.
    EXPECT_FALSE(frmMDI->runEntryKey(QStringLiteral("Tbl"), false));
}

TEST_F(EntryCopy, UnmarkHidesTheMarkCommandsAndAListItemRebuildsTheToolbar)
{
    frmMDI->mnuUnmark->setEnabled(true);
    frmMDI->mnuUnmark_Click();
    EXPECT_FALSE(frmMDI->mnuUnmark->Enabled());

    // A list item made at run time, with its menus enabled as the list does.
    ui::MenuItem* item = frmMDI->mnuObjVisX.Load(1);
    // Qt ignores the trigger of a disabled action, so the menus above the item are switched on
    // first.
    for (ui::MenuItem* menu : {frmMDI->mnuObjekt, frmMDI->mnuObjVis, frmMDI->mnuObjVisJa})
        menu->setEnabled(true);
    // A value other than "Norm", so that the final check can hold only if the click changed it.
    frmMDI->Toolbar1->Tag = QStringLiteral("Text");
    item->trigger();
    EXPECT_EQ(frmMDI->Toolbar1->Tag, QStringLiteral("Norm"));
}

TEST_F(EntryCopy, AddJustAsksOnlyForAnAssignedEntryAndThenAlwaysSaysNo)
{
    select(QStringLiteral("E2"));
    QString answer = QStringLiteral("Yes");
    frmMDI->Add_Just(answer);
    // An entry without an assignment leaves the caller's answer as it was and asks nothing.
    EXPECT_EQ(answer, QStringLiteral("Yes"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    doc::rsMapData.Edit();
    // The part from the > sign on names the object the entry is assigned to, and the question
    // repeats it as ">Flaeche3".
    doc::rsMapData.Fields("ID") = QStringLiteral("Text2>Flaeche3");
    doc::rsMapData.Update();
    // Yes comes first and its second question is answered No, so the assignment is still there for
    // the next round. Either way the caller gets "No".
    for (int reply : {ui::vbYes, ui::vbNo}) {
        testenv::host().reset();
        testenv::host().answerMessage(reply);
        // Yes leads to the removal's own question, answered No here.
        if (reply == ui::vbYes)
            testenv::host().answerMessage(ui::vbNo);
        answer.clear();
        frmMDI->Add_Just(answer);
        EXPECT_EQ(answer, QStringLiteral("No"));
        const auto& shown = testenv::host().shown();
        // Fatal, because the checks below index into the list: two boxes after Yes, one after No.
        ASSERT_EQ(shown.size(), reply == ui::vbYes ? 2 : 1);
        EXPECT_EQ(shown[0].title, QStringLiteral("Objekt bereits zugeordnet"));
        EXPECT_EQ(shown[0].text,
                  QStringLiteral("Der aktuelle Karteneintrag : E2\r\nist bereits zugeordnet zur    >Flaeche3\r\n\r\n"
                                 "Möchten Sie diese Zuordnung aufheben?"));
        if (reply == ui::vbYes) {
            EXPECT_EQ(shown[1].title, QStringLiteral("Zuordnung aufheben"));
        }
    }
}

}  // namespace

namespace {

// A named way to make the table show its rows again. The name becomes part of the test name, so it
// has to be unique and made of letters, digits or underscores.
struct WidthRoad {
    const char* name;
    std::function<void()> run;
};

class WidthsThroughOrderMoves : public EntryCopy, public testing::WithParamInterface<WidthRoad> {};

}  // namespace

// The rows the table shows again after an order move or a paste keep the
// widths the window gave their columns.
TEST_P(WidthsThroughOrderMoves, TheTableKeepsItsColumnWidths)
{
    // Otherwise closing the last window could end the application object that later tests still
    // use.
    QApplication::setQuitOnLastWindowClosed(false);
    frmMDI->resize(1400, 1000);
    frmMDI->show();
    Tbl->showInMainWindow();
    ui::setWindowState(Tbl.get(), ui::vbNormal);
    QApplication::processEvents();
    // The width that is set includes the window frame. Adding the difference between outer and
    // inner width gives an inner width of exactly 15000 twips, whatever frame the platform draws.
    // The events are processed before and after, so that sizes are settled when they are read.
    ui::setFormWidth(Tbl.get(), 15000 + ui::formWidth(Tbl.get()) - ui::innerWidthTwips(Tbl.get()));
    QApplication::processEvents();
    Tbl->Set_Spalten_Breite();
    const auto widths = [] {
        QList<int> out;
        for (int i = 0; i < Tbl->DBGrid1->columnCount(); ++i)
            out << Tbl->DBGrid1->view()->horizontalHeader()->sectionSize(i);
        return out;
    };
    const QList<int> before = widths();
    // Twelve fields of an entry and the user column Anzahl. An empty grid would make the
    // comparison at the end meaningless, so a wrong count stops the test.
    ASSERT_EQ(before.size(), 13);
    select(QStringLiteral("E3"));
    // Fills the copy slot for the Paste case. The two order moves do not need it, but E3 stays
    // current for them.
    move(3);

    GetParam().run();

    EXPECT_EQ(widths(), before);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, WidthsThroughOrderMoves,
                         testing::Values(WidthRoad{"Back", [] {
                                               int mode = -1;
                                               entries::Move_Eintrag(mode);
                                           }},
                                         WidthRoad{"ToTheBack", [] {
                                               int mode = -10;
                                               entries::Move_Eintrag(mode);
                                           }},
                                         WidthRoad{"Paste", [] { frmMDI->mnuEintrPaste_Click(); }}),
                         [](const auto& info) { return std::string(info.param.name); });
