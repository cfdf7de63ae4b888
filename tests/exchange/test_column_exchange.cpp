// The column exchange window: entry texts replaced by the values of two
// columns of a workbook's active sheet, entry by entry or all at once, the
// input checks, the undo, a close during a wait and the connect button.
#include "document/EntryDatabase.h"
#include "exchange/frmXL_Col_Exchg.h"
#include "mainwindow/WindowArrangement.h"
#include "mapview/RedrawFixture.h"
#include "platform/dao/Recordset.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/FormGeometry.h"
#include "support/Shots.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QRect>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

using namespace redrawfixture;

namespace {

using Kind = ui::TestUiHost::Kind;

const QString finishedTitle = QStringLiteral("Austausch der Karteneinträge beendet.");

// A non-negative number gets a leading blank in place of a sign, a negative one does not: 0 gives
// "Fertig. 0 Karteneinträge", -1 would give "Fertig.-1 Karteneinträge".
QString finished(int n)
{
    return QStringLiteral("Fertig.") + (n < 0 ? QString::number(n) : QStringLiteral(" %1").arg(n)) +
           QStringLiteral(" Karteneinträge wurden ausgetauscht. ");
}

// All entries share the position 10, 10, as the exchange tests look at text and type alone.
Row entry(const QString& id, const QString& eintrag, int typ = 0)
{
    return text(id, eintrag, 10, 10, typ);
}

// Runs the exchange window without a user. open() writes map and workbook and hooks into the
// window's waits, run() fills the inputs and starts, and each wait takes one letter from
// `decisions` and clicks the matching button. A test therefore has to fill `decisions` after
// open() and before run().
class ColumnExchange : public ::testing::Test {
protected:
    // The map's entries and the workbook's active sheet: old value in A,
    // new value in B, from row 1.
    forms::frmXL_Col_Exchg& open(const QVector<Row>& entries, const QVector<QStringList>& cells)
    {
        // The header row always comes first in the map, so the entries start at row 2 and tests
        // that ignore it compare entries().mid(1).
        QVector<Row> rows = {header()};
        rows += entries;
        openMap(rows);
        const QString path = QFileInfo(entryDbPath()).path() + QStringLiteral("/Liste.xlsx");
        sheet::Workbook book(path);
        // An empty sheet stands before the one that is made active, so code that reads the first
        // sheet instead of the active one finds no matches.
        book.add(QStringLiteral("Leer"));
        sheet::Worksheet& ws = book.add(QStringLiteral("Arten"));
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells[r].size(); ++c)
                if (!cells[r][c].isEmpty())
                    ws.cell(r + 1, c + 1).value = cells[r][c];
        book.setActive(ws);
        book.Save();
        forms::frmXL_Col_Exchg& w = *::frmXL_Col_Exchg;
        // Sets the workbook directly, which spares the tests the file dialog; the connect button
        // has its own test.
        w.workbookFile = path;
        // Called from inside the run whenever it waits for a choice. It holds a reference to the
        // form and the fixture, so it must not be called once either is gone.
        w.onWaiting = [this, &w] {
            // Without this check a wait that the test did not plan would read from an empty deque.
            // The ASSERT returns from this callback only.
            ASSERT_FALSE(decisions.empty()) << "unexpected wait";
            // The labels and the state of the start button are recorded before the click, because
            // the click moves the run on to the next entry.
            shownOld << w.lblOld->text();
            shownNew << w.lblNew->text();
            startWhileWaiting << w.cmdChangeStarten->isEnabled();
            const char d = decisions.front();
            // The letter is removed before its button is clicked, so that a further wait reached
            // from within the click would find the next one.
            decisions.pop_front();
            // C replaces this entry, A replaces it and the rest without asking, S skips it, and X
            // unloads the window in the middle of the run.
            if (d == 'C')
                w.cmdChange->click();
            else if (d == 'A')
                w.cmdChangeAll->click();
            else if (d == 'S')
                w.cmdNoChange->click();
            else if (d == 'X')
                ::frmXL_Col_Exchg.unload();
            else if (d == 'E') {
                w.txtEndRow->setText(QStringLiteral("9"));
                w.cmdChange->click();
            }
        };
        return w;
    }
    // Starts a run and comes back when it has ended, with the waits served by onWaiting in
    // between. Pass false for answerEnd when the run is expected to end without a message.
    void run(forms::frmXL_Col_Exchg& w, const QString& a, const QString& b, const QString& start, const QString& end,
             bool answerEnd = true)
    {
        w.txtSpalte1->setText(a);
        w.txtSpalte2->setText(b);
        w.txtStartRow->setText(start);
        w.txtEndRow->setText(end);
        // One OK for the closing message is queued, but only if the test has queued nothing
        // itself. A test that expects further messages, such as the one for saving a changed
        // table, has to queue an answer for each of them, the last included.
        if (answerEnd && testenv::host().pendingAnswers() == 0)
            testenv::host().answerMessage(ui::vbOK);
        // Calls the handler directly, so the run starts whether or not the button is enabled.
        w.cmdChangeStarten_Click();
    }
    // Reads the database file and not the recordset, so a change counts only once it is stored.
    // Each row comes as "ID|Eintrag", the header row first.
    static QStringList entries()
    {
        return rowsInFile(entryDbPath(), "\"ID\", \"Eintrag\"");
    }
    std::deque<char> decisions;
    QStringList shownOld, shownNew;
    QList<bool> startWhileWaiting;
};

}  // namespace

TEST_F(ColumnExchange, NoMatchChangesNothingAndCountsZero)
{
    // "eiche" in the sheet differs from "Eiche" in the map by its case alone and must not match.
    // Row 3 of the run lies below the filled cells.
    auto& w = open({entry("T1", "Eiche"), entry("T2", "Ahorn")}, {{"Linde", "Birke"}, {"eiche", "Buche"}});
    const QStringList before = entries();
    // Nothing has been typed yet; the button becomes available through the row inputs.
    EXPECT_FALSE(w.cmdChangeStarten->isEnabled());
    run(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_EQ(entries(), before);
    // A finished run marks the table as changed even when it replaced nothing, so the next start
    // saves it first.
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    ASSERT_EQ(testenv::host().messages(), QStringList{finished(0)});
    EXPECT_EQ(testenv::host().lastMessage()->title, finishedTitle);
    EXPECT_TRUE(w.cmdChangeStarten->isEnabled());
    EXPECT_TRUE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.cmdChange->isEnabled());
    EXPECT_FALSE(w.ProgressBar->isVisible());
    EXPECT_EQ(w.lbl4->text(), QStringLiteral(" Dieser Eintrag in der Karte und der EXCEL - Spalte:  A"));
    // The last entry is the active one.
    doc::rsMapData.MoveLast();
    EXPECT_EQ(::Map->Lesezeichen, doc::rsMapData.Bookmark());
}

TEST_F(ColumnExchange, AllReplacesTheFirstMatchOfEachRow)
{
    // Three equal entries meet three equal rows. Row 1 has no old value and is passed over, and
    // row 2 replaces T1 alone, so T2 and T3 are left for later rows.
    auto& w = open({entry("T1", "Eiche"), entry("T2", "Eiche"), entry("T3", "Eiche")},
                   {{"", "Leer"}, {"Eiche", "Buche"}, {"Eiche", "Buche"}, {"Eiche", "Buche"}});
    decisions = {'A'};
    run(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(entries().mid(1), QStringList({"T1|Buche", "T2|Eiche", "T3|Eiche"}));
    EXPECT_EQ(testenv::host().messages(), QStringList{finished(1)});  // the empty row 1 is not counted
    EXPECT_EQ(shownOld, QStringList{"Eiche"});
    EXPECT_EQ(shownNew, QStringList{"Buche"});
    // Two more rows: the second and the third. The table is saved first.
    testenv::host().reset();
    // Two answers are needed: the first run left the table dirty, so saving it shows a message
    // before the closing one.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    decisions = {'A'};
    run(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("4"));
    EXPECT_EQ(entries().mid(1), QStringList({"T1|Buche", "T2|Buche", "T3|Buche"}));
    // Row 3 now finds T2, since T1 already reads "Buche", and row 4 finds T3, which makes two.
    EXPECT_EQ(testenv::host().messages().last(), finished(2));
}

// While it waits on an entry the window names the entry, its replacement and
// how far the rows went (docs/column-exchange-window.png): new values in A,
// the map's entries in B, from row 2 under a heading.
TEST_F(ColumnExchange, AWaitShowsTheEntryItsReplacementAndTheProgress)
{
    auto& w = open({entry("T1", "Eiche"), entry("T2", "Buche"), entry("T3", "Linde")},
                   {{"Neu", "Karte"}, {"Text1", "Eiche"}, {"Text2", "Buche"}, {"Text3", "Linde"}, {"Text4", "Erle"},
                    {"Text5", "Ahorn"}});
    // Without a shown window isVisible() on the progress bar would be false whatever the run does.
    w.show();
    int waits = 0;
    // Takes the place of the callback set by open(), so `decisions` is not used in this test.
    w.onWaiting = [&] {
        if (waits++ == 0) {
            // Lets the window lay itself out and paint before it is checked and its picture is
            // saved.
            QCoreApplication::processEvents();
            EXPECT_EQ(w.lblOld->text(), QStringLiteral("Eiche"));
            EXPECT_EQ(w.lblNew->text(), QStringLiteral("Text1"));
            EXPECT_TRUE(w.ProgressBar->isVisible());
            EXPECT_TRUE(w.cmdChange->isEnabled());
            EXPECT_FALSE(w.cmdChangeStarten->isEnabled());
            EXPECT_TRUE(shots::save(w, "column-exchange-window"));
        }
        w.cmdChangeAll->click();
    };
    // The columns are swapped against the other tests: B is searched and A supplies the new text.
    // Of rows 2 to 6, "Erle" and "Ahorn" have no entry in the map, which leaves three
    // replacements, and a single click on the button for all covers them.
    run(w, QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("6"));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(entries().mid(1), QStringList({"T1|Text1", "T2|Text2", "T3|Text3"}));
    EXPECT_EQ(testenv::host().messages(), QStringList{finished(3)});
}

TEST_F(ColumnExchange, SkipShowsTheNextEqualEntry)
{
    auto& w = open({entry("T1", "Eiche"), entry("T2", "Ahorn"), entry("T3", "Eiche")},
                   {{"Eiche", "Buche"}, {"Ahorn", "Ahorn"}});
    // Row 1 first offers T1, which is skipped, then T3 with the same text, which is replaced. The
    // last C confirms row 2, where old and new are both "Ahorn".
    decisions = {'S', 'C', 'C'};
    // Column letters are accepted in lower case too.
    run(w, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(entries().mid(1), QStringList({"T1|Eiche", "T2|Ahorn", "T3|Buche"}));
    EXPECT_EQ(shownOld, QStringList({"Eiche", "Eiche", "Ahorn"}));
    // A new value equal to the old one still counts.
    EXPECT_EQ(testenv::host().messages(), QStringList{finished(2)});
    EXPECT_TRUE(decisions.empty());
    // The start stayed disabled while the run waited.
    EXPECT_EQ(startWhileWaiting, QList<bool>({false, false, false}));
}

TEST_F(ColumnExchange, FiguresHeaderAndCaseAreLeftAlone)
{
    // Types 21 and 121 are left alone, while -21 is exchanged like a text, so the sign of the type
    // matters. F3 differs in case. That leaves T1 for row 1 and nothing for row 2.
    auto& w = open({entry("F1", "Eiche", 21), entry("F2", "Eiche", 121), entry("F3", "eiche"), entry("T1", "Eiche", -21)},
                   {{"Eiche", "Buche"}, {"Eiche", "Buche"}});
    // The header row's text is the save target: it must never be exchanged.
    doc::rsMapData.MoveFirst();
    // The header text is made equal to the old value on purpose; without that the header could not
    // match and the test would prove nothing about it.
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Eintrag").setValue(QStringLiteral("Eiche"));
    doc::rsMapData.Update();
    decisions = {'A'};
    run(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"));
    // The header is included in this comparison, unlike in most tests, because it is one of the
    // rows that must stay.
    EXPECT_EQ(entries(), QStringList({"!Unbekannt|Eiche", "F1|Eiche", "F2|Eiche", "F3|eiche", "T1|Buche"}));
    EXPECT_EQ(testenv::host().messages(), QStringList{finished(1)});
}

TEST_F(ColumnExchange, InputChecks)
{
    auto& w = open({entry("T1", "Eiche")}, {{"Eiche", "Buche"}, {"Eiche", "Buche"}, {"x", "y"}});
    const QString oneLetter = QStringLiteral("Bitte geben Sie für die Spaltenbezeichnung nur einen Buchstaben (z.B. A, B, C...) an.");
    const QString noLetter = QStringLiteral("Bitte geben Sie für die Spaltenbezeichnung einen Buchstaben (z.B. A, B, C...) an.");
    const QString endRow = QStringLiteral("Für die Endzeile müssen Sie eine größere Zahl angeben als für die Startzeile!");
    const QString startRow = QStringLiteral("Bitte geben Sie für die Startzeile eine ganze positive Zahl an!");
    // Row numbers are rounded to whole numbers before they are compared, and a half goes to the
    // even neighbour: "4.6" becomes 5 and is not below 5, "2,5" becomes 2, "4.5" becomes 4 and
    // passes. Text without a number counts as 0. The message repeats the input as typed, not the
    // rounded value.
    const struct {
        const char *a, *b, *start, *end;
        QString message;  // empty: the run starts
    } cases[] = {
        {"AB", "B", "1", "2", oneLetter},
        {"A", "", "1", "2", noLetter},
        {"A", "B", "5", "5", QStringLiteral("Startzeile = 5\rEndzeile = 5\r") + endRow},
        {"A", "B", "7", "3", QStringLiteral("Startzeile = 7\rEndzeile = 3\r") + endRow},
        {"A", "B", "0", "3", QStringLiteral("Startzeile = 0\r") + startRow},
        {"A", "B", "4.6", "5", QStringLiteral("Startzeile = 4.6\rEndzeile = 5\r") + endRow},  // 5
        {"A", "B", "2,5", "2", QStringLiteral("Startzeile = 2,5\rEndzeile = 2\r") + endRow},  // 2
        {"A", "B", "Zeile", "3", QStringLiteral("Startzeile = Zeile\r") + startRow},  // 0
        {"A", "B", "4.5", "5", QString()},  // 4
    };
    for (const auto& c : cases) {
        // Clears the messages and answers of the previous case, so that last() below belongs to
        // this one.
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        run(w, QString::fromLatin1(c.a), QString::fromLatin1(c.b), QString::fromUtf8(c.start), QString::fromUtf8(c.end));
        const QStringList messages = testenv::host().messages();
        ASSERT_FALSE(messages.isEmpty()) << c.start;
        if (c.message.isEmpty()) {
            // The accepted case runs over rows 4 and 5, below the three filled ones, and so
            // replaces nothing.
            EXPECT_EQ(messages.last(), finished(0)) << c.start;
            continue;
        }
        EXPECT_EQ(messages.last(), c.message) << c.a << " " << c.start;
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly);
        // Wrong columns and wrong rows have different titles; the two column messages share one.
        EXPECT_EQ(testenv::host().lastMessage()->title,
                  c.message == oneLetter || c.message == noLetter ? QStringLiteral("Falsche Spaltenangabe")
                                                                   : QStringLiteral("Falsche Zeilenangabe"));
    }
    // Checked once after all cases: neither the refused inputs nor the accepted one touched the
    // entry.
    EXPECT_EQ(entries().mid(1), QStringList{"T1|Eiche"});
}

TEST_F(ColumnExchange, ColumnLetterTwoAndADigitThatFailsEveryRead)
{
    // Column A holds unrelated text, so a column number that is off by one finds no match.
    auto& w = open({entry("T1", "Eiche"), entry("T2", "Linde")}, {{"x", "Eiche", "Buche"}, {"y", "Linde", "Ulme"}});
    decisions = {'A'};
    // A letter becomes a column by its distance from the character before "A": "b" is 2 and "c" is
    // 3.
    run(w, QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(entries().mid(1), QStringList({"T1|Buche", "T2|Ulme"}));
    // "1" is column -15: each read fails, OK goes on.
    testenv::host().reset();
    // The character "1" has code 49, and 49 - 64 is -15. A failed read shows a message and OK goes
    // on to the next row, so rows 1 to 3 need three answers, besides one for saving the dirty
    // table and one for the end.
    for (int i = 0; i < 5; ++i)
        testenv::host().answerMessage(ui::vbOK);
    run(w, QStringLiteral("1"), QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("3"));
    const auto shown = testenv::host().shown(Kind::Message);
    ASSERT_EQ(shown.size(), 5);  // the save, three reads, the end
    EXPECT_EQ(shown[1].title, QStringLiteral("Fehler -Einträge mit EXCEL austauschen"));
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral(" 1004\r")));
    // The error offers Cancel as well, unlike the input checks, which have OK alone.
    EXPECT_EQ(shown[1].style, ui::vbOKCancel | ui::vbInformation);
    EXPECT_EQ(shown[4].text, finished(0));
}

TEST_F(ColumnExchange, UndoBringsTheTableBackOnce)
{
    auto& w = open({entry("T1", "Eiche"), entry("T2", "Ahorn")}, {{"Eiche", "Buche"}, {"Ahorn", "Linde"}});
    // Taken before the run, as the undo has to bring back exactly this state, header row included.
    const QStringList before = entries();
    // A changed table: the start saves it into the restore point.
    ::Tbl->Tag = QStringLiteral("Dirty");
    // One answer for saving the dirty table, one for the closing message.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    decisions = {'A'};
    run(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(entries().mid(1), QStringList({"T1|Buche", "T2|Linde"}));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    // Pressed twice on purpose: the first click restores the entries, the second has nothing left
    // to restore, says so with a different text and must leave the entries as they are.
    w.cmdBack_Click();
    w.cmdBack_Click();
    EXPECT_EQ(entries(), before);
    const QStringList messages = testenv::host().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_NE(messages[0], messages[1]);
    // After the undo the table agrees with its stored state again, so it no longer counts as
    // changed.
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Clean"));
}

TEST_F(ColumnExchange, ClosingDuringAWaitEndsTheRun)
{
    auto& w = open({entry("T1", "Eiche"), entry("T2", "Ahorn")}, {{"Eiche", "Buche"}, {"Ahorn", "Linde"}});
    const QStringList before = entries();
    // The window is unloaded while its own start handler is still running further up the call
    // stack. The run has to notice this and return without replacing or reporting anything.
    decisions = {'X'};
    run(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"), false);
    QCoreApplication::processEvents();
    // Asked through the global holder, as w refers to the form that has been unloaded.
    EXPECT_FALSE(::frmXL_Col_Exchg.loaded());
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(decisions.empty());
}

TEST_F(ColumnExchange, ConnectChoosesTheWorkbook)
{
    auto& w = open({entry("T1", "Eiche")}, {{"Eiche", "Buche"}});
    const QString good = w.workbookFile;
    // open() has already set a workbook; it is cleared so that the button starts out unconnected.
    w.workbookFile.clear();
    // Cancelling the file dialog is reported like a missing workbook, with error 91, and needs an
    // OK of its own.
    testenv::host().cancelFile().answerMessage(ui::vbOK);
    w.cmdExcel_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral(" 91\r")));
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral("VELKOR hat in EXCEL keine Arbeitsmappe gefunden.")));
    // Another format is named as such.
    const QString csv = QFileInfo(good).path() + QStringLiteral("/Liste.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Eiche;Buche\n");
    // Closed before the button is clicked, so that the content is written out by the time the file
    // is looked at.
    f.close();
    testenv::host().reset();
    testenv::host().answerFile(csv).answerMessage(ui::vbOK);
    w.cmdExcel_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral(".xlsx")));
    // A refused file must not remain as the chosen workbook, or a later run would try to read it.
    EXPECT_TRUE(w.workbookFile.isEmpty());
    testenv::host().reset();
    testenv::host().answerFile(good).answerMessage(ui::vbOK);
    w.cmdExcel_Click();
    EXPECT_EQ(testenv::host().messages(),
              QStringList{QStringLiteral("VELKOR erfolgreich verbunden mit EXCEL  Liste.xlsx\rBeide Anwendungen können Daten austauschen.")});
    EXPECT_EQ(w.workbookFile, good);
}

TEST_F(ColumnExchange, TheEntryMenuShowsTheWindow)
{
    // Opens the map directly and not through open(), because open() would already load the window
    // that the menu command has to bring up.
    openMap({header(), entry("T1", "Eiche")});
    ::frmMDI->mnuExChangeXL->runCommand();
    ASSERT_TRUE(::frmXL_Col_Exchg.loaded());
    forms::frmXL_Col_Exchg& w = *::frmXL_Col_Exchg;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Texteinträge oder Symbole austauschen"));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.cmdChangeStarten->isEnabled());
    EXPECT_EQ(w.lbl6->text(), QStringLiteral("beginnend in der Zeile:"));
    // The main window takes the left half of the screen.
    forms::frmMDI* mdi = ::frmMDI.get();
    EXPECT_EQ(ui::formLeft(mdi), 0);
    // Widths are in twips. At 96 dpi a pixel is 1440 / 96 = 15 twips, so this allows for one pixel
    // of rounding when the screen is halved.
    EXPECT_NEAR(ui::formWidth(mdi), ui::screenWidthTwips(mdi) / 2.0, 15);
    // Editing the end row enables the start.
    w.txtEndRow->setText(QStringLiteral("3"));
    EXPECT_TRUE(w.cmdChangeStarten->isEnabled());
}

// The window makes room beside the main window only while it is open: closed
// by its button or unloaded otherwise, the main window has its size and state
// back, a maximised one maximised.
TEST_F(ColumnExchange, ClosingGivesTheMainWindowBackItsPlace)
{
    forms::frmMDI* mdi = ::frmMDI.get();
    // The size the main window has when it is neither maximised nor halved; every case has to
    // return to it.
    const QRect normal(40, 60, 1100, 700);
    struct Case {
        const char* name;
        int state;
        bool byButton;
    };
    // Both window states are combined with both ways of closing, as the place must be given back
    // by the unloading as well as by the button.
    for (const Case& c : {Case{"maximised, Schließen", ui::vbMaximized, true},
                          Case{"normal, Schließen", ui::vbNormal, true},
                          Case{"maximised, unloaded", ui::vbMaximized, false},
                          Case{"normal, unloaded", ui::vbNormal, false}}) {
        SCOPED_TRACE(c.name);
        openMap({header(), entry("T1", "Eiche")});
        // The order matters: the window is made normal first, so that the geometry set next
        // becomes its normal one, and only then gets the state of the case.
        ui::setWindowState(mdi, ui::vbNormal);
        mdi->setGeometry(normal);
        ui::setWindowState(mdi, c.state);
        const QRect before = mdi->geometry();
        ::frmMDI->mnuExChangeXL->runCommand();
        ASSERT_TRUE(::frmXL_Col_Exchg.loaded());
        EXPECT_NEAR(ui::formWidth(mdi), ui::screenWidthTwips(mdi) / 2.0, 15);
        if (c.byButton)
            ::frmXL_Col_Exchg->cmdClose_Click();
        else
            ::frmXL_Col_Exchg.unload();  // where the close box ends
        EXPECT_FALSE(::frmXL_Col_Exchg.loaded());
        EXPECT_EQ(ui::WindowState(mdi), c.state);
        EXPECT_EQ(mdi->geometry(), before);
        // A maximised window could look right and still have lost the size it returns to, so the
        // normal geometry is checked separately.
        EXPECT_EQ(mdi->normalGeometry(), normal);
    }
}

// Once the main window is maximised again, the map and the table are laid
// out for its whole width, as a fresh fitting lays them out, not for the
// half it had while the window was open.
TEST_F(ColumnExchange, TheMapAndTheTableTakeTheWholeMaximisedWindowAgain)
{
    // Processing events once is not enough, since the window system answers after a delay. Five
    // rounds with a wait of 10 ms each give it about 50 ms.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    };
    forms::frmMDI* mdi = ::frmMDI.get();
    openMap({header(), entry("T1", "Eiche")});
    ui::setWindowState(mdi, ui::vbNormal);
    mdi->setGeometry(QRect(40, 60, 1100, 700));
    ui::setWindowState(mdi, ui::vbMaximized);
    settle();
    ::frmMDI->mnuExChangeXL->runCommand();
    ASSERT_TRUE(::frmXL_Col_Exchg.loaded());
    settle();
    ::frmXL_Col_Exchg->cmdClose_Click();
    // The window system reports the maximised size late.
    settle();
    ASSERT_EQ(ui::WindowState(mdi), ui::vbMaximized);
    // The layout is recorded first and then fitted afresh. If the new fitting changes nothing, the
    // map and the table were already laid out for the present width.
    const QRect map = ::Map->geometry();
    const QRect table = ::Tbl->geometry();
    Fenster_Einpassen();
    EXPECT_EQ(::Map->geometry(), map);
    EXPECT_EQ(::Tbl->geometry(), table);
    // Equal layouts alone could both be wrong. A map laid out for half the width could not exceed
    // three quarters of it.
    EXPECT_GT(map.width(), mdi->width() * 3 / 4);
}

// Making room moves the main window under the program's other windows (a
// minimised one comes back at the screen's top): each is kept clear of its
// head again, as when it was shown.
TEST_F(ColumnExchange, OtherWindowsStayClearOfTheMainWindowThatMadeRoom)
{
    forms::frmMDI* mdi = ::frmMDI.get();
    openMap({header(), entry("T1", "Eiche")});
    ui::setWindowState(mdi, ui::vbNormal);
    // The window is placed low, at y = 300, and then minimised, so the tool window at the top of
    // the screen is clear of it until it comes back.
    mdi->setGeometry(QRect(40, 300, 1100, 400));
    ui::setWindowState(mdi, ui::vbMinimized);
    // Without a parent the tool is a top-level window of its own, so its position is in screen
    // coordinates.
    QWidget tool(nullptr, Qt::Tool);
    tool.resize(200, 120);
    tool.move(100, 0);
    tool.show();
    QCoreApplication::processEvents();
    // A precondition: if the window system had moved the tool down, the check below would pass
    // without proving anything.
    ASSERT_EQ(tool.frameGeometry().top(), 0);
    ::frmMDI->mnuExChangeXL->runCommand();
    ASSERT_TRUE(::frmXL_Col_Exchg.loaded());
    const QWidget* bar = mdi->menuWidget();
    // The lower edge of the menu bar in screen coordinates is the limit that the tool's frame has
    // to stay below.
    EXPECT_GE(tool.frameGeometry().top(), bar->mapToGlobal(QPoint(0, bar->height())).y());
    ::frmXL_Col_Exchg.unload();
}

// Closing the window, and the end of a run, make the last entry the active
// one: the box and picture shown for another entry go with it, so that no
// drag of them drops on the last row. On the last row itself they stay.
TEST_F(ColumnExchange, TheLastEntryMadeActiveTakesAwayTheControlsOfAnother)
{
    struct Case {
        const char* name;
        bool onLastRow;
        bool byRun;
    };
    for (const Case& c : {Case{"closed, first row active", false, false}, Case{"run, first row active", false, true},
                          Case{"closed, last row active", true, false}}) {
        SCOPED_TRACE(c.name);
        auto& w = open({entry("T1", "Eiche"), entry("T2", "Ahorn")}, {{"Linde", "Birke"}});
        dao::Recordset& rs = doc::rsMapData;
        if (c.onLastRow)
            rs.MoveLast();
        else {
            rs.MoveFirst();
            // The first record is the header, so one step further leads to T1, the first real
            // entry.
            rs.MoveNext();
        }
        ::Map->Lesezeichen = rs.Bookmark();
        ::Map->imgBild->show();
        ::Map->Text2->show();
        ::Map->Text2->Tag = QStringLiteral("Old");
        // Making another entry active must not write anything, so the stored entries are compared
        // at the end.
        const QStringList before = entries();
        if (c.byRun)
            run(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"));
        ::frmXL_Col_Exchg.unload();
        // Moves to the last record itself, so that its bookmark can be compared with the one the
        // map holds.
        rs.MoveLast();
        EXPECT_EQ(::Map->Lesezeichen, rs.Bookmark());
        // Both controls are expected to be hidden exactly when the active entry was not the last
        // one, since they then belonged to a different row.
        EXPECT_EQ(::Map->imgBild->isHidden(), !c.onLastRow);
        EXPECT_EQ(::Map->Text2->isHidden(), !c.onLastRow);
        EXPECT_EQ(entries(), before);
        ::Map->imgBild->hide();
        ::Map->Text2->hide();
    }
}
