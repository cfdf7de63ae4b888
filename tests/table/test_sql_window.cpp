// The SQL window: the statement list, the runs of Select, Update and Delete
// statements, the statements it refuses, and the take-over of a result.

#include "TableFixture.h"

#include "document/MapDocument.h"
#include "entries/GotoEntry.h"
#include "exchange/frmGPS.h"
#include "mainwindow/EntryExchangeMenu.h"
#include "mainwindow/WindowArrangement.h"
#include "mapview/Handles.h"
#include "mapview/Redraw.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "support/SmallDisk.h"
#include "table/SqlWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <cerrno>
#include <functional>

using namespace fixture;
using ui::vbCancel;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

// Picks one column out of rows joined by "|". A row with too few cells adds an empty string, so
// the result keeps one item per row and its indexes stay row numbers.
QStringList column(const QStringList& rows, int index)
{
    QStringList out;
    for (const QString& row : rows)
        out << row.split(QLatin1Char('|')).value(index);
    return out;
}

// An entry with its Xmap, at position 7, set, because the statements under test select by this
// column.
Row at(const QString& id, const QString& eintrag, int typ, int x)
{
    Row r = entry(id, eintrag, typ);
    r[7] = x;
    return r;
}

}  // namespace

// A map 2000 pixels wide, with entries on both sides of x 1490.
class SqlWindow : public TableTest {
protected:
    QSize mapSize() const override { return {2000, 750}; }
    // Row numbers used below: header 0, Text1 1, Linie1 2, the area 3, Figur1 4, Linie2 5, Text2
    // 6, Gitter 7, Text3 8, Text4 9. Five entries lie at 1500 or beyond. The header row's Xmap is
    // the map width of 2000, so it meets the same condition, and a Delete must spare it.
    QVector<Row> rows() const override
    {
        Row head = headerOf(mdb, map);
        head[7] = 2000;
        return {head,
                at(QStringLiteral("Text1"), QStringLiteral("Ahorn"), 1, 100),
                at(QStringLiteral("Linie1"), QStringLiteral("Weg"), 4, 200),
                at(QStringLiteral("-Flaeche1 - Pfeil"), QStringLiteral("See"), -4, 300),
                at(QStringLiteral("Figur1"), QStringLiteral("Haus"), 120, 1500),
                at(QStringLiteral("Linie2"), QStringLiteral("Bach"), 4, 1600),
                at(QStringLiteral("Text2"), QStringLiteral("Kiefer"), 1, 1700),
                at(QStringLiteral("Gitter"), QStringLiteral("UTM"), 15, 0),
                at(QStringLiteral("Text3"), QStringLiteral("Buche"), 1, 1800),
                at(QStringLiteral("Text4"), QStringLiteral("Zeder"), 1, 1900)};
    }
    // Komment is a user column at position 12, filled from the ID, so that a row mixed up during a
    // take-over shows at once. The line, area and figure entries get their point tables; the
    // area's table is called Flaeche1, although its ID is "-Flaeche1 - Pfeil".
    QStringList extraSql() const override
    {
        return {QStringLiteral("ALTER TABLE MapData ADD COLUMN Komment TEXT(50)"),
                QStringLiteral("UPDATE MapData SET Komment = 'k-' || ID"),
                QStringLiteral("CREATE TABLE Linie1 (xf SMALLINT, yf SMALLINT)"),
                QStringLiteral("INSERT INTO Linie1 VALUES (10, 20), (50, 60)"),
                QStringLiteral("CREATE TABLE Flaeche1 (xf SMALLINT, yf SMALLINT)"),
                QStringLiteral("INSERT INTO Flaeche1 VALUES (10, 20), (50, 60), (10, 60)"),
                QStringLiteral("CREATE TABLE Figur1 (xf SMALLINT, yf SMALLINT)"),
                QStringLiteral("INSERT INTO Figur1 VALUES (100, 120), (150, 160)"),
                QStringLiteral("CREATE TABLE Linie2 (xf SMALLINT, yf SMALLINT)"),
                QStringLiteral("INSERT INTO Linie2 VALUES (10, 20), (50, 60)")};
    }
    void SetUp() override
    {
        // Without the file the window lists its built-in examples. It is removed before and after
        // each test, so a list saved by one test does not reach the next.
        QFile::remove(vb::inProgramFolder(QStringLiteral("SQL.ini")));
        TableTest::SetUp();
    }
    void TearDown() override
    {
        frmSql.destroy();
        QFile::remove(vb::inProgramFolder(QStringLiteral("SQL.ini")));
        TableTest::TearDown();
    }
    // Puts the statement into the box and applies it. The reset comes before the answers are
    // queued, since it would drop them, and it makes the messages read afterwards those of this
    // run. The returned window belongs to frmSql and stays valid until destroy().
    forms::frmSql* run(const QString& statement, QList<int> answers = {})
    {
        forms::frmSql* f = frmSql.get();
        f->cmbSqlText->setEditText(statement);
        testenv::host().reset();
        for (int a : answers)
            testenv::host().answerMessage(a);
        f->btnApply_Click();
        return f;
    }
};

// With the table switched off beforehand, the command has to bring it back as well as open its own
// window.
TEST_F(SqlWindow, WithoutAStatementFileTheSixExamplesAreListed)
{
    // "SQL" shows the table window too, even when it was switched off.
    Tabelle_EinAus(QStringLiteral("Off"));
    QApplication::processEvents();
    table::mnuSQL_Click();
    QApplication::processEvents();
    forms::frmSql* f = frmSql.get();
    ASSERT_EQ(f->cmbSqlText->count(), 6);
    // Listed, not put into the box: the last example is a Delete.
    EXPECT_EQ(f->cmbSqlText->currentText(), QString());
    EXPECT_TRUE(Tbl->isVisible());
    EXPECT_EQ(Tbl->TblWinState, 0);
    EXPECT_FALSE(f->btnTake->isEnabled());
    EXPECT_FALSE(f->btnSave->isEnabled());
}

// Every way the statement box's text can change, keys typed into it as the
// user types them, then "Anwenden" clicked: what runs is what was typed (or
// nothing), never a stored statement completed into it, brought in by a
// stray key, the wheel, a letter typed into the open list, or put in by the
// window itself; and Enter in the box runs nothing and takes nothing over.
TEST_F(SqlWindow, OnlyTheTypedStatementRuns)
{
    // Typed by the user: it raises Text1's RA by one.
    const QString typed = QStringLiteral("Update [MapData] Set RA = RA + 1 where ID = 'Text1'");
    // The key goes to whichever widget has the focus, not straight to the box, so a focus that
    // moved unexpectedly shows up. A failed ASSERT in here leaves just the lambda; the test goes
    // on.
    const auto key = [](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(k), mods);
        QApplication::processEvents();
    };
    const auto type = [](const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
        QApplication::processEvents();
    };
    // The turn over the box's text, which passes it on to the box.
    const auto wheel = [](int delta) {
        QComboBox* box = frmSql->cmbSqlText;
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        // A delta of 120 is one notch of the wheel. A plain combo box would change its line on
        // this event.
        QWheelEvent e(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &e);
        QApplication::processEvents();
    };
    // The user clicks into the box, behind its text.
    const auto backIntoTheBox = [] {
        forms::frmSql* f = frmSql.get();
        f->activateWindow();
        // The reason matters: with a tab reason a line edit selects its whole text, and the next
        // key would overwrite it. Moving to the end without selecting lets typing go on behind the
        // text.
        f->cmbSqlText->setFocus(Qt::MouseFocusReason);
        f->cmbSqlText->lineEdit()->end(false);
        QApplication::processEvents();
    };
    const auto apply = [] {
        QTest::mouseClick(frmSql->btnApply, Qt::LeftButton);
        QApplication::processEvents();
    };
    // This is the end of the message; the full text has more in front of it, which is why the
    // comparison below uses endsWith.
    const QString refused = QStringLiteral("SQL-Fehler.");
    const QString empty = QStringLiteral("SQL-Fehler:\rBitte geben Sie eine Sql-Abfrage in das Textfeld ein.");
    struct Case {
        const char* name;
        // The keys and clicks of the user, "Anwenden" included.
        std::function<void()> keys;
        QString field;  // the box's text at the end
        bool typedRuns;  // else nothing changes
        QStringList boxes;  // the boxes' texts (their ends): a question answered Ja, others OK
        std::function<void()> meanwhile = {};  // the user's keys while the first box is up
        bool asOpened = false;  // the box as the window opened, else typed over a chosen line
    };
    // Each case types into the box, disturbs it in one way and then applies. Where typedRuns is
    // true, Text1's RA must rise by exactly one; otherwise the table must stay as it is. The field
    // is compared as well, so a completion left visible in the box fails even if it did not run.
    const QVector<Case> cases = {
        {"the window just opened", [&] { apply(); }, QString(), false, {empty}, {}, true},
        {"a beginning completed", [&] { type(QStringLiteral("Upd")); apply(); }, QStringLiteral("Upd"), false,
         {refused}},
        {"a beginning completed, Enter",
         [&] {
             // "Del" is the beginning of the stored Delete example. Enter would accept a
             // completion in an ordinary editable combo box, and the next click would then delete
             // entries.
             type(QStringLiteral("Del"));
             key(Qt::Key_Return);
             apply();
         },
         QStringLiteral("Del"), false, {refused}},
        {"a whole stored statement's beginning, leaving the box", [&] {
             // Typed in lower case on purpose: a completion that ignores case could replace it
             // with the stored spelling when the box loses the focus.
             type(QStringLiteral("select * from [mapdata] where xmap <"));
             key(Qt::Key_Tab);
             backIntoTheBox();
             apply();
         }, QStringLiteral("select * from [mapdata] where xmap <"), false, {refused}},
        {"Down", [&] { type(typed); key(Qt::Key_Down); apply(); }, typed, true, {}},
        {"Up", [&] { type(typed); key(Qt::Key_Up); apply(); }, typed, true, {}},
        {"Page Down", [&] { type(typed); key(Qt::Key_PageDown); apply(); }, typed, true, {}},
        {"Page Up", [&] { type(typed); key(Qt::Key_PageUp); apply(); }, typed, true, {}},
        {"the wheel down", [&] { type(typed); wheel(-120); apply(); }, typed, true, {}},
        {"the wheel up", [&] { type(typed); wheel(120); apply(); }, typed, true, {}},
        {"a letter typed into the open list, Enter", [&] {
             type(typed);
             // Alt and Down open the list. The following keys go to the list's view, where a "D"
             // could mark a stored statement and Enter could pick it.
             key(Qt::Key_Down, Qt::AltModifier);
             ASSERT_TRUE(frmSql->cmbSqlText->view()->isVisible());
             QTest::keyClick(frmSql->cmbSqlText->view(), Qt::Key_D);
             QTest::keyClick(frmSql->cmbSqlText->view(), Qt::Key_Return);
             QApplication::processEvents();
             // No line was marked: Enter picked none, the list is still open.
             EXPECT_TRUE(frmSql->cmbSqlText->view()->isVisible());
             QTest::keyClick(frmSql->cmbSqlText->view(), Qt::Key_Escape);
             QApplication::processEvents();
             backIntoTheBox();
             apply();
         }, typed, true, {}},
        {"Enter in the box after a query", [&] {
             // A query that ran leaves "Übernehmen" available. Enter in the box must not press it,
             // which the check for the file Wald_SQL.mdb at the end of the loop would show.
             type(QStringLiteral("Select * from [MapData] where Xmap < 320"));
             apply();
             backIntoTheBox();
             key(Qt::Key_A, Qt::ControlModifier);
             type(typed);
             key(Qt::Key_Return);
             apply();
         }, typed, true, {}},
        {"a box between the keys, the keyboard in the box meanwhile",
         [&] {
             // The first 20 characters are "Update [MapData] Set", an incomplete statement that is
             // refused with one box. The rest is typed behind it afterwards, so the complete
             // statement comes out only if the box kept the first part and the cursor position is
             // right.
             type(typed.left(20));
             apply();
             backIntoTheBox();
             type(typed.mid(20));
             apply();
         },
         typed, true, {refused},
         [&] {
             // Runs while the refusal box is still open: the keys reach the statement box
             // meanwhile and must change nothing in it.
             backIntoTheBox();
             key(Qt::Key_Down);
             key(Qt::Key_PageUp);
         }},
        {"a stored statement removed", [&] {
             // Removing the chosen statement must leave the box empty and not move on to a
             // neighbouring one, so the click on "Anwenden" reports the empty box.
             frmSql->cmbSqlText->setCurrentIndex(3);
             QTest::mouseClick(frmSql->btnDeleteSql, Qt::LeftButton);
             QApplication::processEvents();
             apply();
         }, QString(), false, {QStringLiteral("Wollen Sie diese SQL-Abfrage wirklich löschen?"), empty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSql.destroy();
        testenv::host().reset();
        // Read anew for each case, because the cases that ran before have already raised Text1's
        // RA.
        const QStringList before = mapRows(mdb);
        table::mnuSQL_Click();
        QApplication::processEvents();
        // The user chose the fourth line once and typed over it.
        if (!c.asOpened) {
            // Leaves a chosen line behind the typed text, the state in which Up, Down or the wheel
            // would step to a neighbouring stored statement.
            frmSql->cmbSqlText->setCurrentIndex(3);
            backIntoTheBox();
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_Delete);
        }
        for (int i = 0; i < c.boxes.size(); ++i) {
            const int answer = c.boxes[i].startsWith(QLatin1String("Wollen")) ? vbYes : vbOK;
            // Only the first box gets the keys that are pressed while it is open; later boxes are
            // simply answered.
            if (i == 0 && c.meanwhile)
                testenv::host().answerMessage(answer, c.meanwhile);
            else
                testenv::host().answerMessage(answer);
        }
        c.keys();
        EXPECT_EQ(frmSql->cmbSqlText->currentText().toStdString(), c.field.toStdString());
        const QStringList shown = testenv::host().messages();
        EXPECT_EQ(shown.size(), c.boxes.size()) << shown.join("/").toStdString();
        // Bounded by the shorter list, so a wrong number of boxes is reported above without
        // reading past the end here.
        for (int i = 0; i < std::min(shown.size(), c.boxes.size()); ++i)
            EXPECT_TRUE(shown[i].endsWith(c.boxes[i])) << shown[i].toStdString();
        // The expected table is the old one with one cell changed. A statement run twice would
        // raise RA by two and fail, and so would a change in another row.
        QStringList expected = before;
        if (c.typedRuns) {
            QStringList cellsOf = expected[1].split(QLatin1Char('|'));
            ASSERT_EQ(cellsOf[0], QStringLiteral("Text1"));
            cellsOf[6] = QString::number(cellsOf[6].toInt() + 1);
            expected[1] = cellsOf.join(QLatin1Char('|'));
        }
        EXPECT_EQ(mapRows(mdb), expected);
        // This file is the result of a take-over, so its absence shows that no key set one off.
        EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/Wald_SQL.mdb")));
    }
}

TEST_F(SqlWindow, RefusedStatementsChangeNoTable)
{
    // Besides other kinds of statement the list holds near misses: an allowed word inside a
    // comment, Delete and Update on tables other than MapData, and an allowed statement followed
    // by a second one after a semicolon.
    const QStringList refused = {
        "Drop Table Qdata",
        "Drop Table Qdata -- update",
        "Insert into MapData (ID, Eintrag) values ('X', 'Y')",
        "Delete * from Qdata",
        "Update Linie1 Set xf = 0",
        "Attach 'x.mdb' as x",
        "Pragma user_version = 5",
        "Vacuum",
        "Select * from MapData; Delete * from MapData",
        "Create table Neu (a int)",
        "Update MapData Set VG = 1 where ID in (select ID from MapData); Drop Table Qdata",
    };
    // The dump covers the tables, not just the rows of MapData, so a dropped Qdata or a new table
    // would show as well.
    const QStringList before = withoutQueries(dump(mdb));
    for (const QString& statement : refused) {
        run(statement, {vbOK});
        const QStringList messages = testenv::host().messages();
        ASSERT_EQ(messages.size(), 1) << statement.toStdString();
        // The leading carriage return shows that the message has text in front of this last line.
        EXPECT_TRUE(messages.first().endsWith(QStringLiteral("\rSQL-Fehler."))) << statement.toStdString();
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("SQL-Abfrage"));
        EXPECT_EQ(withoutQueries(dump(mdb)), before) << statement.toStdString();
    }
}

TEST_F(SqlWindow, QueriesMayReadOtherTablesAndUpdatesMayUseThem)
{
    forms::frmSql* f = run(QStringLiteral("Select * from Qdata"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    EXPECT_TRUE(f->btnTake->isEnabled());
    const QStringList before = withoutQueries(dump(mdb));
    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    // The query may read Qdata and even offers "Übernehmen", but the take-over of such a result
    // ends in an error and must leave the map's database as it was.
    f->btnTake_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().endsWith(QStringLiteral("SQL-Fehler.")));
    EXPECT_EQ(withoutQueries(dump(mdb)), before);

    // The subquery reads another table while the change stays in MapData, so the statement is
    // allowed, unlike "Update Linie1" above.
    run(QStringLiteral("Update [MapData] Set VG = 3 where Eintrag = 'Ahorn' and exists (select Nr from Qdata)"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    EXPECT_EQ(column(mapRows(mdb), 4).value(1), QStringLiteral("3"));
}

TEST_F(SqlWindow, ExampleSixKeepsTheHeaderRowOfAWideMap)
{
    // Set by hand, so that the check at the end tells whether the run marked the table as changed.
    Tbl->Tag = QStringLiteral("Clean");
    forms::frmSql* f = run(table::sqlExamples().at(5));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    const QStringList rows = mapRows(mdb);
    // Gone are Figur1, Linie2, Text2, Text3 and Text4, at 1500 to 1900. The header row stays,
    // although its Xmap of 2000 lies beyond them.
    EXPECT_EQ(column(rows, 0), (QStringList{"!Unbekannt", "Text1", "Linie1", "-Flaeche1 - Pfeil", "Gitter"}));
    EXPECT_EQ(column(rows, 7).first(), QStringLiteral("2000"));
    EXPECT_EQ(f->lblInfo->text(), QStringLiteral("Anzahl der gelöschten Datensätze =  5"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_TRUE(f->btnSave->isEnabled());
}

TEST_F(SqlWindow, ExampleOneLowersTheSizeOfTextsButNotTheHeader)
{
    Tbl->Tag = QStringLiteral("Clean");
    run(table::sqlExamples().at(0));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    // In row order: the texts at 1, 6, 8 and 9 go from 12 to 11, the other entries keep 12 and the
    // header row keeps 0.
    EXPECT_EQ(column(mapRows(mdb), 3), (QStringList{"0", "11", "12", "12", "12", "12", "11", "12", "11", "11"}));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

TEST_F(SqlWindow, TheQueryExamplesRunUnchanged)
{
    // Example 2 orders the rows and asks first; 3 to 5 select a part (5 the
    // header row too, whose Xmap is the map's width).
    const QVector<QPair<int, int>> cases = {{1, 4}, {2, 5}, {3, 4}, {4, 6}};
    for (const auto& [index, count] : cases) {
        forms::frmSql* f = run(table::sqlExamples().at(index), index == 1 ? QList<int>{vbYes} : QList<int>{});
        EXPECT_EQ(f->nRowsResult, count) << index;
        EXPECT_TRUE(f->btnTake->isEnabled()) << index << testenv::host().messages().join("/").toStdString();
    }
}

TEST_F(SqlWindow, DeletingFiveRowsCountsThem)
{
    // The header row fits this condition too, but it is neither deleted nor counted: the result is
    // 5, not 6.
    forms::frmSql* f = run(QStringLiteral("Delete * from [MapData] where Xmap >= 1500"));
    EXPECT_EQ(f->lblInfo->text(), QStringLiteral("Anzahl der gelöschten Datensätze =  5"));
}

TEST_F(SqlWindow, TheColonRuleTheWarningsAndTheEmptyResult)
{
    // Only the part before the colon runs.
    forms::frmSql* f = run(QStringLiteral("Select * from [MapData] where Xmap < 320 : Legende: links"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    // Below 320 lie Text1 at 100, Linie1 at 200, the area at 300 and the grid at 0. The label has
    // a second colon, so the statement must end at the first.
    EXPECT_EQ(f->nRowsResult, 4);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(f->sqlGrid->Caption().endsWith(QStringLiteral("/Wald_SQL.mdb")));

    // The order warning: No runs nothing.
    f = run(QStringLiteral("Select * from [MapData] ORDER BY Eintrag"), {vbNo});
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().startsWith(QStringLiteral("Warnung:\rEine SQL-Abfrage mit 'Order by'")));
    // The earlier query had a result to take over. Declining this one must not leave the button on
    // for that older result.
    EXPECT_FALSE(f->btnTake->isEnabled());

    // A result of every row: the no-subset warning; No leaves "Übernehmen" off.
    f = run(QStringLiteral("Select * from [MapData]"), {vbNo});
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // The 10 in the text counts the header row along with the nine entries.
    EXPECT_EQ(testenv::host().messages().first(),
              QStringLiteral("Warnung:\rDie SQL-Abfrage erzeugt keine Untermenge der Datensätze.\rDie Anzahl der "
                             "Datensätze (= Karteneinträge) bleibt unverändert:  10\rMöchten Sie die Abfrage "
                             "trotzdem fortsetzen?"));
    EXPECT_FALSE(f->btnTake->isEnabled());

    // An empty result.
    f = run(QStringLiteral("Select * from [MapData] where Xmap > 5000"), {vbOK});
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("SQL-Fehler:\rAnzahl der resultierenden Datensätze =  0\rBitte überprüfen "
                                         "Sie die Sql-Abfrage.")});
    // An empty result cannot be taken over, as it would leave the map without entries.
    EXPECT_FALSE(f->btnTake->isEnabled());
}

TEST_F(SqlWindow, TakeOverKeepsTheResultInItsOrderWithItsTablesAndSavesACopy)
{
    forms::frmSql* f =
        run(QStringLiteral("Select * from [MapData] where ID like 'Text3' or ID like 'Linie1' or ID like '-Flaeche1*' "
                           "or ID like 'Figur1' order by Eintrag desc"),
            {vbYes});
    ASSERT_TRUE(f->btnTake->isEnabled()) << testenv::host().messages().join("/").toStdString();
    testenv::host().reset();
    // More answers than the take-over needs, so a box too many does not hold up the test. The
    // messages are copied before the reset, which drops them together with the unused answers.
    for (int i = 0; i < 5; ++i)
        testenv::host().answerMessage(vbOK);
    f->btnTake_Click();
    // The save reports itself; the answers it did not need are dropped.
    const QStringList messages = testenv::host().messages();
    testenv::host().reset();
    const QString copy = dir + QStringLiteral("/Wald_SQL.mdb");
    ASSERT_TRUE(QFile::exists(copy)) << messages.join("/").toStdString();
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains(QLatin1String("SQL-Fehler"))) << m.toStdString();
    const QStringList rows = mapRows(copy);
    // In result order (Eintrag descending); the grid row stays where it was.
    EXPECT_EQ(column(rows, 0), (QStringList{"!Unbekannt", "Linie1", "-Flaeche1 - Pfeil", "Figur1", "Text3", "Gitter"}))
        << rows.join("\n").toStdString();
    // The user column must move along with its row in the new order, and the kept rows must bring
    // theirs too.
    EXPECT_EQ(column(rows, 12), (QStringList{"k-!Unbekannt", "k-Linie1", "k--Flaeche1 - Pfeil", "k-Figur1", "k-Text3", "k-Gitter"}));
    QStringList tables;
    // Table names are read from the dump: in a line starting with "TABLE " the fourth part between
    // blanks is the name, with its quotes removed. The MSys tables are left out.
    for (const QString& line : dump(copy))
        if (line.startsWith(QLatin1String("TABLE ")) && !line.contains(QLatin1String("MSys")))
            tables << line.section(QLatin1Char(' '), 3, 3).remove(QLatin1Char('"'));
    EXPECT_TRUE(tables.contains(QStringLiteral("Linie1")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Flaeche1")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Figur1")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Qdata")));
    // The point table goes with its entry: Linie2 is not in the result, so its table must not be
    // in the copy.
    EXPECT_FALSE(tables.contains(QStringLiteral("Linie2")));
}

TEST_F(SqlWindow, StatementsOfExactlyTenCharactersAreSavedButNotListedAgain)
{
    forms::frmSql* f = frmSql.get();
    // Exactly ten characters, the blank before the semicolon included, to test the limit itself.
    f->cmbSqlText->setEditText(QStringLiteral("Select 1 ;"));
    f->btnSave_Click();
    // Six examples and the new statement.
    EXPECT_EQ(f->cmbSqlText->count(), 7);
    f->cmbSqlText->setEditText(QStringLiteral("Select * from [MapData] where Eintrag = 'Größe'"));
    f->btnSave_Click();
    // Read as raw bytes, because the encoding and the line ends are part of what is checked.
    const QByteArray bytes = [] {
        QFile file(vb::inProgramFolder(QStringLiteral("SQL.ini")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // One byte each for "ö" (F6) and "ß" (DF), so the file is not UTF-8. The literal is split
    // because the "e" that follows would otherwise be read as a further hex digit of the escape.
    EXPECT_TRUE(bytes.contains("Gr\xf6\xdf" "e'\r\n"));
    // Ten characters are listed but never written: only longer lines are.
    EXPECT_FALSE(bytes.contains("Select 1 ;"));
    frmSql.destroy();
    f = frmSql.get();
    // Again seven, but a different set: the six examples and the "Größe" statement, read back from
    // the file.
    EXPECT_EQ(f->cmbSqlText->count(), 7);
    for (int i = 0; i < f->cmbSqlText->count(); ++i)
        EXPECT_NE(f->cmbSqlText->itemText(i), QStringLiteral("Select 1 ;"));
}

TEST_F(SqlWindow, AStatementListThatCannotBeWrittenIsNamedAndKeepsTheFile)
{
    const QString ini = vb::inProgramFolder(QStringLiteral("SQL.ini"));
    const QByteArray old("Select * from [MapData] where Typ = 1\r\n");
    // Two ways to make the save fail, by the file's permissions and by a simulated write error,
    // with the word that the message must contain for each cause.
    const struct {
        const char* what;
        bool readOnly;
        QString reason;
    } cases[] = {
        {"read-only", true, QStringLiteral("schreibgeschützt")},
        {"full disk", false, QStringLiteral("kein Platz")},
    };
    for (const auto& c : cases) {
        QFile::remove(ini);
        {
            // The inner block closes the file before its permissions are changed and the window
            // reads it.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        if (c.readOnly)
            QFile::setPermissions(ini, QFileDevice::ReadOwner);
        else
            vb::failNextWrites(vb::WriteStep::Sync, ENOSPC);
        // Fetched after the file is in place, so the window starts with the list from it.
        forms::frmSql* f = frmSql.get();
        f->cmbSqlText->setEditText(QStringLiteral("Select * from [MapData] where Typ = 4"));
        testenv::host().reset();
        testenv::host().answerMessage(vbOK);
        f->btnSave_Click();
        // Switches the simulated error off again, so that it cannot hit a write in a later case or
        // test.
        vb::failNextWrites(vb::WriteStep::Sync, 0, 0);
        ASSERT_EQ(testenv::host().messages().size(), 1) << c.what;
        const QString shown = testenv::host().messages()[0];
        EXPECT_TRUE(shown.contains(ini)) << c.what << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.reason)) << c.what << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("nicht gespeichert"))) << c.what;
        // Write permission is given back before the checks, so the next round and TearDown find an
        // ordinary file.
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Byte for byte the old content: a failed save must not leave the file empty or half
        // written.
        EXPECT_EQ(file.readAll(), old) << c.what;
        frmSql.destroy();
    }
}

// A map with nothing but its header row, which is too little for a statement to work on.
class SqlOnHeaderOnly : public TableTest {
protected:
    QVector<Row> rows() const override { return {headerOf(mdb, map)}; }
    void TearDown() override
    {
        frmSql.destroy();
        TableTest::TearDown();
    }
};

TEST_F(SqlOnHeaderOnly, TooFewRowsRefusesEveryStatement)
{
    forms::frmSql* f = frmSql.get();
    testenv::host().answerMessage(vbOK);
    // The box is empty as well, yet the message is about the missing rows, so the number of rows
    // is checked before the statement.
    f->btnApply_Click();
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("SQL-Fehler:\rZu wenig Datensätze in der Tabelle.")});
}

TEST_F(SqlWindow, TheOverlayImportStartsWithoutANameAndKeepsTheMapPath)
{
    // The name of the last import is shared state and is emptied, so the dialog starts as it would
    // without an earlier import.
    exchange::strImportFile.clear();
    const QString mapPath = doc::strMapPath;
    // The dialog is cancelled: the test looks at how it was opened, and that cancelling leaves the
    // map path alone.
    testenv::host().cancelFile();
    mainwindow::mnuOVL_Import_Click();
    const auto files = testenv::host().shown(ui::TestUiHost::Kind::File);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().detail, QStringLiteral("|"));
    EXPECT_EQ(files.first().title, QStringLiteral("Top50 - ASCII- Overlaydatei *.ovl importieren"));
    EXPECT_EQ(doc::strMapPath, mapPath);
}

// The grid's columns as the window's width sizes them: a unit of the inner
// width / (15 + 2 × (columns − 12)); ID, Eintrag and user columns after the
// first two units.
static QVector<int> fittedWidths()
{
    // The expected widths are worked out anew at each call, as the number of columns and the
    // window's width may have changed. The unit is rounded to a whole number first and doubled
    // afterwards, so a wide column is exactly two narrow ones.
    const int n = Tbl->DBGrid1->columnCount();
    const int u = vb::CInt(double(ui::innerWidthTwips(Tbl.get())) / (15 + 2 * (n - 12)));
    QVector<int> widths;
    for (int i = 0; i < n; ++i)
        widths << ((i <= 1 || i >= 13) ? 2 * u : u);
    return widths;
}

static QVector<int> columnWidths()
{
    QVector<int> widths;
    for (int i = 0; i < Tbl->DBGrid1->columnCount(); ++i)
        widths << Tbl->DBGrid1->columnWidth(i);
    return widths;
}

TEST_F(SqlWindow, TheTakeOverAndItsUndoLeaveTheColumnsFittedAndNoStaleFrame)
{
    Tabelle_EinAus(QStringLiteral("On"));
    // Checked once before the take-over, so a later difference comes from the take-over or its
    // undo.
    ASSERT_EQ(columnWidths(), fittedWidths());
    // The line Linie2 is active, framed on the map; the result leaves it out.
    Tbl->Data1->setCurrentRow(5);
    // entries::Goto_Eintrag takes no argument and works from the shared record, so doc::rsMapData
    // has to stand on row 5 before the call. The table's current row is set to the same entry.
    doc::rsMapData = Tbl->Data1->recordset();
    doc::rsMapData.setBookmark(Tbl->Data1->bookmarkAt(5));
    entries::Goto_Eintrag();
    ASSERT_TRUE(mapview::handleFrameShown());
    forms::frmSql* f = run(QStringLiteral("Select * from [MapData] where ID like 'Text*'"));
    ASSERT_TRUE(f->btnTake->isEnabled()) << testenv::host().messages().join("/").toStdString();
    testenv::host().reset();
    for (int i = 0; i < 5; ++i)
        testenv::host().answerMessage(vbOK);
    f->btnTake_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(columnWidths(), fittedWidths()) << "after the take-over";
    EXPECT_FALSE(mapview::handleFrameShown());
    // The picture as the take-over left it is kept, then the handles are switched off and the map
    // is drawn again. If the two pictures are equal, no remains of the frame around Linie2 were
    // left on the map.
    const QImage shown = Map->surface().Image();
    mapview::Show_Handles(0);
    mapview::Redraw_Map();
    EXPECT_TRUE(shown == Map->surface().Image()) << "no frame of the deleted line";

    testenv::host().reset();
    testenv::host().answerMessage(vbOK);
    // The undo brings the deleted rows back and loads the table once more, which must fit the
    // columns again.
    frmMDI->mnuReset_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(columnWidths(), fittedWidths()) << "after its undo";
}

// A statement that cannot be kept for want of space says so and runs
// nothing, in particular not the statement of the run before; once space is
// freed, the first "Anwenden" runs the new statement.
TEST_F(SqlWindow, OnAFullDiskNothingRunsAndTheFirstRunOnFreedSpaceWorks)
{
    const QString texts = QStringLiteral("Select * from [MapData] where ID like 'Text*'");
    struct Case {
        const char* name;
        QString before;  // run while there is space
        QString full;  // run on the full disk, then again after freeing
        int rows;  // the result after freeing
    };
    // The earlier statement differs in kind, so that a leftover of it would show. In the last case
    // the Delete removes Text3 and Text4, so the query for Typ = 1 finds 2 texts instead of 4.
    const Case cases[] = {
        {"first run", {}, texts, 4},
        {"another select before", QStringLiteral("Select * from [MapData] where ID like 'Linie*'"), texts, 4},
        {"a delete before", QStringLiteral("Delete * from [MapData] where Xmap >= 1800"),
         QStringLiteral("Select * from [MapData] where Typ = 1"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture of 2000 by 750 pixels at three bytes each takes 4.5 MB, so the disk has to
        // hold it and the database and still leave room for a first run.
        testenv::SmallDisk disk(8192);  // the map picture takes 4.5 MB
        if (!disk.mounted())
            GTEST_SKIP() << "needs root to mount a small file system";
        // The map is closed, and its paths are pointed at the small disk before it is opened again
        // there. Each round closes it once more at its end, before the disk goes out of scope.
        closeMap();
        map = disk.path() + QStringLiteral("/Wald.bmp");
        mdb = disk.path() + QStringLiteral("/Wald.MDB");
        writeMapImage(map, mapSize().width(), mapSize().height());
        openWithEntries();
        forms::frmSql* f = frmSql.get();
        if (!c.before.isEmpty()) {
            run(c.before);
            ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
            QApplication::processEvents();
        }
        // Taken after the earlier statement, whose changes are meant to stay.
        const QStringList kept = mapRows(mdb);
        // An earlier query leaves the grid and the button switched on. They are put off here, so
        // that the checks below can tell whether the failed run switched them on.
        f->sqlGrid->setEnabled(false);
        f->btnTake->setEnabled(false);

        disk.fill();
        run(c.full, {vbOK, vbOK, vbOK});
        QApplication::processEvents();
        const QStringList said = testenv::host().messages();
        // Three answers are ready but one box is expected, so further messages would be counted
        // here.
        ASSERT_EQ(said.size(), 1) << said.join("/").toStdString();
        EXPECT_TRUE(said.first().startsWith(QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger von '")
                                            + mdb))
            << said.first().toStdString();
        EXPECT_FALSE(f->btnTake->isEnabled());
        EXPECT_FALSE(f->sqlGrid->isEnabled());
        disk.freeSpace();
        // The entries are as before: the failed run changed nothing.
        EXPECT_EQ(mapRows(mdb), kept);

        // No answers are queued: the run must work at the first try, with no message left over
        // from the full disk.
        run(c.full);
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
        EXPECT_EQ(f->nRowsResult, c.rows);
        EXPECT_TRUE(f->btnTake->isEnabled());
        closeMap();
    }
}

// The undo copy in the program folder cannot be written for want of space:
// the message names it, its path and the cause; the table stays shown while
// it is read, and the statement runs.
TEST_F(SqlWindow, OnAFullDiskTheUndoCopyIsNamedAndTheTableStaysShown)
{
    testenv::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    // A reference to the live model, read again inside the callback below, to see what the table
    // shows at that moment.
    const QAbstractItemModel& grid = *Tbl->DBGrid1->model();
    const int rows = grid.rowCount();
    ASSERT_GT(rows, 2);
    const QString first = grid.index(1, 1).data().toString();
    ASSERT_EQ(first, QStringLiteral("Ahorn"));
    // The value -1 stays if the box does not come up, which cannot be mistaken for an emptied
    // table with 0 rows.
    int shownRows = -1;
    QString shownFirst;
    forms::frmSql* f = frmSql.get();
    f->cmbSqlText->setEditText(QStringLiteral("Select * from [MapData] where ID like 'Text*'"));
    testenv::host().reset();
    testenv::host().answerMessage(vbOK, [&] {
        shownRows = grid.rowCount();
        shownFirst = grid.index(1, 1).data().toString();
    });
    // The working copy goes into the program folder, here on the full disk.
    const QString program = vb::ProgramFolder();
    // The folder is moved for this one click and put back before the checks, because a failed
    // ASSERT leaves the test at once and would leave the folder changed for later tests.
    vb::setProgramFolder(disk.path());
    disk.fill();
    f->btnApply_Click();
    vb::setProgramFolder(program);

    const auto* m = testenv::host().lastMessage();
    ASSERT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join("/").toStdString();
    EXPECT_EQ(m->title, QStringLiteral("Sicherungskopie nicht gesichert"));
    EXPECT_EQ(m->style, ui::vbOKOnly | ui::vbCritical);
    EXPECT_TRUE(m->text.contains(QStringLiteral("\"Rückgängig\"")));
    // The message has to give the full path of the copy, so the user can see which disk is full.
    EXPECT_TRUE(m->text.contains(disk.path() + QStringLiteral("/TEMP.MDB"))) << m->text.toStdString();
    EXPECT_TRUE(m->text.contains(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei."))) << m->text.toStdString();
    EXPECT_EQ(shownRows, rows);
    EXPECT_EQ(shownFirst, first);
    // The failed undo copy does not stop the statement: after the OK the query still finds its
    // four texts.
    EXPECT_EQ(f->nRowsResult, 4);
    EXPECT_TRUE(f->btnTake->isEnabled());
}

// Undo restores the last working copy taken: when the copy for this statement
// could not be written, the copy there is an older one, and undo would take
// back more than the statement. No undo is offered until a copy is written.
TEST_F(SqlWindow, OnAFullDiskNoUndoIsOfferedForTheStatement)
{
    testenv::SmallDisk disk(1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    forms::frmSql* f = frmSql.get();
    ui::MenuItem& undo = *frmMDI->mnuReset;
    // The working copy goes into the program folder, here the small disk, until the test ends.
    struct ProgramFolderOn {
        // The member is initialised before the constructor's body runs, so it holds the old
        // folder. The destructor puts it back even when an ASSERT leaves the test early, and since
        // the object is declared after the disk, this happens before the disk goes.
        QString kept = vb::ProgramFolder();
        explicit ProgramFolderOn(const QString& path) { vb::setProgramFolder(path); }
        ~ProgramFolderOn() { vb::setProgramFolder(kept); }
    } onDisk(disk.path());
    // A run that reports something is answered with OK.
    const auto run = [&](const QString& sql, bool reports = false) {
        f->cmbSqlText->setEditText(sql);
        testenv::host().reset();
        if (reports)
            testenv::host().answerMessage(vbOK);
        f->btnApply_Click();
    };

    // Writes the first copy while there is room. The three updates touch different entries, so
    // they do not depend on each other.
    run(QStringLiteral("Update [MapData] Set VG = 1 where ID like 'Text*'"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    EXPECT_TRUE(undo.Enabled());
    EXPECT_EQ(undo.Caption(), QStringLiteral("Rückgängig: SQL-Abfrage"));

    disk.fill();
    run(QStringLiteral("Update [MapData] Set VG = 2 where ID like 'Linie*'"), true);
    ASSERT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join("/").toStdString();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Sicherungskopie nicht gesichert"));
    // The copy in the folder is still the one taken before the first update. Restoring it would
    // also set back VG on the texts, so the menu item is off and its caption no longer names a
    // statement.
    EXPECT_FALSE(undo.Enabled());
    EXPECT_EQ(undo.Caption(), QStringLiteral("Rückgängig"));

    // With room again the next statement's copy is written, and offered.
    disk.freeSpace();
    run(QStringLiteral("Update [MapData] Set VG = 3 where ID like 'Figur*'"));
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("/").toStdString();
    EXPECT_TRUE(undo.Enabled());
    EXPECT_EQ(undo.Caption(), QStringLiteral("Rückgängig: SQL-Abfrage"));
}
