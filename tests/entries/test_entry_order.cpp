// The layer order of entries (record order is drawing order) and the undo
// snapshot that the order moves and many other commands take first.

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "entries/EntryAttributes.h"
#include "entries/EntryCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

const QString kLowest = QStringLiteral("Eintrag befindet sich bereits in der untersten Ebene");
const QString kFront = QStringLiteral("Eintrag befindet sich bereits in der vordersten Ebene");

class EntryOrder : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        QVector<Row> rows{header(mdb)};
        for (int i = 1; i <= 6; ++i)
            rows << text(QStringLiteral("Text%1").arg(i), QStringLiteral("E%1").arg(i), 10 * i, 20 * i);
        makeEntryDb(mdb, rows);
        // A user column whose values must follow their entry.
        exec(mdb, QStringLiteral("ALTER TABLE MapData ADD COLUMN \"Anzahl\" SMALLINT"));
        exec(mdb, QStringLiteral("UPDATE MapData SET \"Anzahl\" = CAST(substr(\"Eintrag\", 2) AS INTEGER) "
                                 "WHERE \"Eintrag\" LIKE 'E%'"));
        doc::Open_Tabelle(0);
        ASSERT_TRUE(Map->DF);
        frmMDI->mnuReset->setCaption(QStringLiteral("Rückgängig"));
        frmMDI->mnuReset->setEnabled(false);
    }
    void TearDown() override { entries::detail::moveWriteHook = nullptr; }

    // The rows as "Eintrag:Anzahl", the header row as "!".
    static QStringList order()
    {
        QStringList out;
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
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("Eintrag").Value().toString() == eintrag)
                return;
        FAIL() << "no entry " << eintrag.toStdString();
    }
    static QString activeEntry()
    {
        dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
        rs.setBookmark(Map->Lesezeichen);
        return rs.Fields("Eintrag").Value().toString();
    }
    static void move(int mode)
    {
        int m = mode;
        entries::Move_Eintrag(m);
        EXPECT_EQ(m, mode);
    }
};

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
    const QStringList rowsBefore = dump(mdb);
    select(entry);
    move(c.mode);

    EXPECT_EQ(order(), orderOf(QString::fromLatin1(c.after)));
    EXPECT_EQ(activeEntry(), entry);
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), entry);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(ui::mousePointer(Map.get()), ui::vbDefault);

    testenv::host().answerMessage(ui::vbOK);
    int undo = 3;
    EXPECT_EQ(doc::Save_Tabelle(undo), doc::SaveResult::Done);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(dump(mdb), rowsBefore);
}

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
    for (const Edge& e : {Edge{"E1", -1, kLowest}, Edge{"E1", -10, kLowest}, Edge{"E6", 1, kFront}}) {
        SCOPED_TRACE(e.mode);
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        select(QString::fromLatin1(e.entry));
        move(e.mode);
        EXPECT_EQ(testenv::host().messages(), QStringList{e.message});
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Info"));
        EXPECT_EQ(entries::strMeldung, e.message);
        EXPECT_EQ(order(), before);
        EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QString::fromLatin1(e.entry));
        EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Verschieben"));
    }
}

TEST_F(EntryOrder, ToTheBackOnAFirstEntryOfTyp15SaysNothing)
{
    select(QStringLiteral("E1"));
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Typ") = 15;
    doc::rsMapData.Update();
    Map->Lesezeichen.clear();
    move(-10);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(activeEntry(), QStringLiteral("E1"));
}

TEST_F(EntryOrder, ToTheBackThenOneForwardLeavesTheEntrySecond)
{
    select(QStringLiteral("E4"));
    move(-10);
    move(1);
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E4 E2 E3 E5 E6")));
    EXPECT_EQ(activeEntry(), QStringLiteral("E4"));
}

TEST_F(EntryOrder, TheSnapshotAloneKeepsTheRowAndMovesNothing)
{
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
    move(-1);
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E3 E4 E5 E6")));
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("E6"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(EntryOrder, Mode20FromTheHeaderRowMovesTheFirstEntryToTheEndWithoutSnapshot)
{
    doc::rsMapData.MoveFirst();
    move(20);
    EXPECT_EQ(order(), orderOf(QStringLiteral("E2 E3 E4 E5 E6 E1")));
    EXPECT_EQ(activeEntry(), QStringLiteral("E1"));
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    // The take-over resets the pointers itself after its last row.
    EXPECT_EQ(ui::mousePointer(Map.get()), ui::vbHourglass);
}

TEST_F(EntryOrder, AFailureBetweenTheWritesOfAMoveLeavesTheTableAsItWas)
{
    for (int mode : {-10, -1, 10}) {
        SCOPED_TRACE(mode);
        const QStringList before = order();
        static int writes;
        writes = 0;
        entries::detail::moveWriteHook = [] {
            if (++writes == 2)
                throw vb::VbError(3022, QStringLiteral("Schreibfehler"));
        };
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        select(QStringLiteral("E4"));
        move(mode);
        entries::detail::moveWriteHook = nullptr;
        EXPECT_EQ(order(), before);
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral(" 3022\rSchreibfehler"));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Programmfehler  422"));
        EXPECT_EQ(ui::mousePointer(Map.get()), ui::vbDefault);
    }
}

}  // namespace

namespace {

class EntryCopy : public EntryOrder {
protected:
    static int rowCount() { return doc::dbMap.OpenRecordset(QStringLiteral("MapData")).RecordCount(); }
    static QVariant lastField(const char* name)
    {
        dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
        rs.MoveLast();
        return rs.Fields(name).Value();
    }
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
    select(QStringLiteral("E5"));
    move(4);
    EXPECT_EQ(rowCount(), 8);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E2"));
    EXPECT_EQ(lastField("ID").toString(), QStringLiteral("Text2"));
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
    move(10);
    select(QStringLiteral("E5"));
    move(4);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E2"));
    EXPECT_EQ(rowCount(), 8);
}

TEST_F(EntryCopy, AnEmptyOrStaleSlotDisablesPaste)
{
    entries::arrMapNames[2].clear();
    frmMDI->mnuEintrPaste->setEnabled(true);
    select(QStringLiteral("E3"));
    move(4);
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
    EXPECT_EQ(rowCount(), 7);

    select(QStringLiteral("E3"));
    move(3);
    doc::rsMapData.Delete();
    select(QStringLiteral("E4"));
    move(4);
    EXPECT_FALSE(frmMDI->mnuEintrPaste->Enabled());
    EXPECT_EQ(rowCount(), 6);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(EntryCopy, DuplicateShiftsBy30OrToTheOtherSide)
{
    doc::nMapWidth = 1000;
    doc::nMapHeight = 800;
    Map->XCross = 20;
    Map->YCross = 0;
    Map->SX = 0;
    Map->SY = 0;
    for (auto [xmap, expected] : {std::pair{400, 370}, std::pair{20, 50}}) {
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
    frmMDI->mnuObjLast_Click();
    frmMDI->mnuObjFore_Click();
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E4 E2 E3 E5 E6")));
    frmMDI->mnuObjFirst_Click();
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E3 E5 E6 E4")));
    frmMDI->mnuObjBack_Click();
    EXPECT_EQ(order(), orderOf(QStringLiteral("E1 E2 E3 E5 E4 E6")));

    Map->Text2->setPlainText(QStringLiteral("E4"));
    frmMDI->mnuEintrCopy_Click();
    frmMDI->mnuEintrPaste_Click();
    frmMDI->mnuEintrDupl_Click();
    EXPECT_EQ(rowCount(), 9);
    EXPECT_EQ(lastField("Eintrag").toString(), QStringLiteral("E4"));
}

}  // namespace
