// Deleting the active entry: the question that names it, the header row
// that is never deleted, what the in-place controls say is active, the
// reference line alone, a line's point table going with it, the scale, the
// grid squares and the text window's mark; and deleting all marked entries.
#include "analysis/MeasureWindows.h"
#include "document/MapScale.h"
#include "entries/DeleteEntry.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mainwindow/MenuStates.h"
#include "mapview/Handles.h"
#include "mapview/RedrawFixture.h"
#include "mapview/RedrawQuestions.h"
#include "platform/runtime/StringTable.h"

#include <QTextEdit>
#include <gtest/gtest.h>

using namespace redrawfixture;

// Calls the text builder directly with no map open, so each case checks the wording alone: a first
// part chosen by type number and font, then the entry's own text, then the fixed question.
TEST(DeleteEntry, QuestionNamesTheKind)
{
    const QChar cr(13);
    const QString ask = QStringLiteral("\n\nSoll dieser Eintrag gelöscht werden?");
    struct Case {
        int n;
        const char* schrift;
        int groesse;
        QString first;
    };
    // The font matters as well as the number: both Wingdings rows read "Symbol". 40 and 22 are
    // named by their ID. For 11 the size follows "Maßstab" on the same line, so size 5 with entry
    // "Weg" gives "Maßstab  5 Weg". An unknown number keeps the ID line and adds a second one. A
    // positive number has an extra blank where the minus of -5 stands.
    const Case cases[] = {
        {0, "Arial", 10, QStringLiteral("Text") + cr},
        {3, "Wingdings", 10, QStringLiteral("Symbol") + cr},
        {4, "Wingdings-B", 10, QStringLiteral("Symbol") + cr},
        {5, "-", 0, QStringLiteral("Bild") + cr},
        {40, "Arial", 10, QStringLiteral("Linie3") + cr},
        {22, "F 1", 10, QStringLiteral("Linie3") + cr},
        {11, "100", 5, QStringLiteral("Maßstab  5 ")},
        {16, "Arial", 10, QStringLiteral("Planquadrat") + cr},
        {12, "Arial", 10, QStringLiteral("Linie3") + cr + QStringLiteral("Karteneintrag: Unbekannter Typ =  12") + cr},
        {-5, "Arial", 10, QStringLiteral("Linie3") + cr + QStringLiteral("Karteneintrag: Unbekannter Typ = -5") + cr},
    };
    // For n = 0 the whole text is "Text", a carriage return, "Weg", two line feeds and the
    // question. The first break is character 13, not a line feed, so a comparison that treats both
    // alike would miss a change.
    for (const Case& c : cases)
        EXPECT_EQ(entries::deleteQuestionText(c.n, QStringLiteral("Linie3"), QStringLiteral("Weg"),
                                              QString::fromUtf8(c.schrift), c.groesse),
                  c.first + QStringLiteral("Weg") + ask)
            << c.n;
}

// Row 1 is the header, so bookmark "3" is Text2. The answer has to be set before the call, because
// the question is asked and answered inside Delete_Eintrag.
TEST(DeleteEntry, YesDeletesTheActiveRowAndMakesTheLastRowActive)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10),
                               text(QStringLiteral("Text2"), QStringLiteral("zwei"), 20, 20),
                               text(QStringLiteral("Text3"), QStringLiteral("drei"), 30, 30)});
    map.Lesezeichen = QStringLiteral("3");
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"),
                                                     QStringLiteral("Text3")}));
    // Bookmarks are not renumbered by a deletion: Text3 was row 4 when the map was opened and is
    // still "4", though three rows are left.
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("4"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    // Two texts remain and the header is not counted, so the redraw ends at 2.
    EXPECT_EQ(map.RcNr, 2);  // redrawn
}

TEST(DeleteEntry, NoKeepsTheRowAndStillRedraws)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("2");
    // Drops what opening the map had drawn. Without this the 1 expected in RcNr below could be
    // left over from opening and would not prove that answering No redraws.
    mapview::Delete_Regions();
    testenv::host().answerMessage(ui::vbNo);
    entries::Delete_Eintrag();
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
    EXPECT_EQ(map.RcNr, 1);
}

// The map has another entry here, so the call ends without a message. With the header as its sole
// row the same call brings a hint, which HeaderRowAloneBringsTheHint checks.
TEST(DeleteEntry, HeaderRowIsNeverDeleted)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("1");
    entries::Delete_Eintrag();  // no question
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
}

// The row's entry text is "Entwurf", and it goes without a question, so no answer is prepared. The
// rows made by line() below have "Weg" and are asked about.
TEST(DeleteEntry, LineGoesWithItsPointTableAndADraftIsNotAskedAbout)
{
    Row line = text(QStringLiteral("Linie1"), QStringLiteral("Entwurf"), 10, 10, 4);
    // The point table has to be in the database before the map opens, because the opening redraw
    // reads the line's vertices from it.
    nextMapSql = {pointTableSql(QStringLiteral("Linie1"), {{10, 10}, {30, 10}})};
    forms::Map& map = openMap({header(), line});
    map.Lesezeichen = QStringLiteral("2");
    entries::Delete_Eintrag();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(idsInFile(entryDbPath()), QStringList{QStringLiteral("!Unbekannt")});
    EXPECT_FALSE(doc::dbMap.TableExists(QStringLiteral("Linie1")));
}

namespace {

// A line or area row: its width and style in Xline, Yline.
Row line(const QString& id, const QString& eintrag = QStringLiteral("Weg"), int typ = 4)
{
    // The default Typ 4 is a line; callers pass 40 for an area and 104 for a marked line. The same
    // two columns, Xline and Yline, hold the foot point of a text's reference line, so their
    // meaning depends on Typ.
    return {id, eintrag, QStringLiteral("Arial"), 10, 0, 15, 0, 10, 10, 1, 1, typ};
}

// Through the open entry database, which then knows the table.
void makePointTable(const QString& name)
{
    // The table is left empty, which is enough for checking whether it is dropped. A line that the
    // redraw has to draw gets its table with points through nextMapSql instead.
    doc::dbMap.Execute(QStringLiteral("CREATE TABLE [%1] (xf SMALLINT, yf SMALLINT)").arg(name));
    // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
    // next line. The helper must return void for ASSERT to compile.
    ASSERT_TRUE(doc::dbMap.TableExists(name));
}

}  // namespace

// The toolbar tag starts as "Text" so that "Norm" at the end can come from the deletion alone. The
// drawn count is noted before the regions are dropped and must be reached again by the redraw.
TEST(DeleteEntry, NoRedrawsAndLeavesTheToolbarNormal)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("2");
    mainwindow::setToolbarTag(QStringLiteral("Text"));
    const int drawn = map.RcNr;
    mapview::Delete_Regions();
    testenv::host().answerMessage(ui::vbNo);
    entries::Delete_Eintrag();
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
    EXPECT_EQ(map.RcNr, drawn);  // redrawn: the one entry drawn again
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    // An idle text box carries its own name as its tag; "Neu", "Old" and "Change" are the states
    // of a box in use.
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Text2"));
}

TEST(DeleteEntry, HeaderRowAloneBringsTheHint)
{
    forms::Map& map = openMap({header()});
    map.Lesezeichen = QStringLiteral("1");
    testenv::host().answerMessage(ui::vbOK);
    entries::Delete_Eintrag();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Die Karte enthält noch keine Einträge"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
    EXPECT_EQ(idsInFile(entryDbPath()), QStringList{QStringLiteral("!Unbekannt")});
}

// With the tag "Neu" the box holds a text that has no row yet. The bookmark still points to Text1,
// so deleting by bookmark would take the wrong entry; the box is hidden, its tag reset, and both
// rows stay.
TEST(DeleteEntry, NewTextBoxIsOnlyHidden)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("2");
    map.Text2->Tag = QStringLiteral("Neu");
    map.Text2->show();
    entries::Delete_Eintrag();  // no question
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Text2"));
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
}

// The same rule for a figure still being drawn: the tag "Neu" on lblShape comes before the
// bookmark, so Text1 in row 2 is left in the file and nothing is asked.
TEST(DeleteEntry, NewFigureIsOnlyGivenUp)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("2");
    map.lblShape->Tag = QStringLiteral("Neu");
    map.lblShape->show();
    entries::Delete_Eintrag();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(map.lblShape->isHidden());
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
}

// Fields 9 and 10 of a row are Xline and Yline, here the foot point 300, 200. While the reference
// line is the active part, deleting sets these two to 0 and keeps the entry.
TEST(DeleteEntry, ReferenceLineOnlyClearsTheFootPoint)
{
    Row withFoot = text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10);
    withFoot[9] = 300;
    withFoot[10] = 200;
    forms::Map& map = openMap({header(), withFoot});
    map.Lesezeichen = QStringLiteral("2");
    map.BezugPunkt = true;
    map.imgRfLine->show();
    entries::Delete_Eintrag();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_FALSE(map.BezugPunkt);
    EXPECT_TRUE(map.imgRfLine->isHidden());
    // Row 0 of the result is the header, so value(1) is Text1. Its map position 10, 10 must come
    // through unchanged while 300, 200 becomes 0, 0.
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"ID\", \"Xmap\", \"Ymap\", \"Xline\", \"Yline\"").value(1),
              QStringLiteral("Text1|10|10|0|0"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
}

// The table name is worked out from the ID, not stored: a leading minus is dropped and everything
// from " - " on is cut. A wrong name would leave an orphan table behind or drop a different one.
TEST(DeleteEntry, PointTableNamedAsLinesAndAreasNameIt)
{
    struct Case {
        const char* id;
        const char* table;
    };
    const Case cases[] = {{"Linie3 - P0110L005B003", "Linie3"}, {"-Linie4", "Linie4"}, {"Flaeche12", "Flaeche12"}};
    for (const Case& c : cases) {
        nextMapSql = {pointTableSql(QString::fromUtf8(c.table), {{10, 10}, {30, 10}, {30, 30}})};
        forms::Map& map = openMap({header(), line(QString::fromUtf8(c.id))});
        ASSERT_TRUE(doc::dbMap.TableExists(QString::fromUtf8(c.table)));
        // A bystander that belongs to no row. It must outlive each deletion, which shows that the
        // drop goes by name and does not sweep up other line tables.
        makePointTable(QStringLiteral("Linie99"));
        map.Lesezeichen = QStringLiteral("2");
        testenv::host().answerMessage(ui::vbYes);
        entries::Delete_Eintrag();
        EXPECT_FALSE(doc::dbMap.TableExists(QString::fromUtf8(c.table))) << c.id;
        EXPECT_TRUE(doc::dbMap.TableExists(QStringLiteral("Linie99"))) << c.id;
        EXPECT_EQ(idsInFile(entryDbPath()), QStringList{QStringLiteral("!Unbekannt")}) << c.id;
        // Clears the messages and answers of this round, so the next ID starts with a fresh host.
        testenv::host().reset();
    }
}

TEST(DeleteEntry, LineNamedLikeTheEntryTableLeavesTheTableWhole)
{
    // The redraw cannot read vertices from the entry table: it offers to
    // delete the row (No), then the deletion asks its own question.
    testenv::host().answerMessage(ui::vbNo);
    // The row is a line by its Typ, but its ID is the name of the entry table itself. The No set
    // above is used up by the redraw inside openMap, so the Yes further down belongs to the
    // deletion.
    forms::Map& map = openMap({header(), line(QStringLiteral("MapData")), text(QStringLiteral("Text1"), QStringLiteral("a"), 5, 5)});
    EXPECT_TRUE(testenv::host().messages().value(0).endsWith(vb::LoadResString(289)));
    map.Lesezeichen = QStringLiteral("2");
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    // Text1 can still be read, so the row went but the table named in its ID was not dropped.
    // PolyTableNames checks the name test that refuses "MapData".
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1")}));
    EXPECT_EQ(testenv::host().messages().size(), 2);  // the redraw's and the deletion's question
}

// Puts the map in the middle of drawing a line, with PolyDraw, PolyNew and PolyAkt set and the
// drawing window open. Deleting the line must undo all of it, or the next click would go on
// drawing a line that no longer exists.
TEST(DeleteEntry, LineWithoutTableEndsTheDrawingQuietly)
{
    nextMapSql = {pointTableSql(QStringLiteral("Linie7"), {{10, 10}, {30, 10}})};
    forms::Map& map = openMap({header(), line(QStringLiteral("Linie7"))});
    map.Lesezeichen = QStringLiteral("2");
    frmMDI->PolyDraw = 1;
    frmMDI->PolyNew = true;
    map.PolyAkt = true;
    frmFigurDraw->show();
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    // One message is the deletion's own question; closing the drawing window must not add another.
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_FALSE(frmFigurDraw.loaded());
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_FALSE(frmMDI->PolyNew);
    EXPECT_FALSE(map.PolyAkt);
}

// After No the line still exists, so the drawing window stays and learns of the answer through its
// tag "No". The text box is hidden even though no row was deleted.
TEST(DeleteEntry, LineKeptTellsTheDrawingWindow)
{
    nextMapSql = {pointTableSql(QStringLiteral("Linie7"), {{10, 10}, {30, 10}})};
    forms::Map& map = openMap({header(), line(QStringLiteral("Linie7"))});
    map.Lesezeichen = QStringLiteral("2");
    frmMDI->PolyDraw = 1;
    frmFigurDraw->show();
    map.Text2->show();
    testenv::host().answerMessage(ui::vbNo);
    entries::Delete_Eintrag();
    EXPECT_EQ(frmFigurDraw->Tag, QStringLiteral("No"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
}

// The bar keeps its length in the size column and its unit as the entry text. Size 100 and "m"
// therefore make the first line of the question, "Maßstab  100 m".
TEST(DeleteEntry, ScaleBarTakesTheScaleAndItsWindow)
{
    const Row bar{QStringLiteral("Maßstab"), QStringLiteral("m"), QStringLiteral("Arial"), 100, 0, 15, 0,
                  10, 500, 210, 500, 11};
    forms::Map& map = openMap({header(), bar, text(QStringLiteral("Text1"), QStringLiteral("a"), 5, 5)});
    // Sets the map's scale from the row. Without this step Masstab might be false from the start,
    // and the check after the deletion would prove nothing.
    doc::Read_Massstab();
    ASSERT_TRUE(map.Masstab);
    frmMass->show();
    map.Lesezeichen = QStringLiteral("2");
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    EXPECT_EQ(testenv::host().messages().value(0),
              QStringLiteral("Maßstab  100 m\n\nSoll dieser Eintrag gelöscht werden?"));
    EXPECT_FALSE(map.Masstab);
    EXPECT_FALSE(frmMass.loaded());
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1")}));
}

// Planqadr is set to 3 by hand, a value that does not fit one square. Reading 0 afterwards shows
// that the grid state was refreshed once the last square was gone, and creating a grid is offered
// again.
TEST(DeleteEntry, GridSquareRefreshesTheGridState)
{
    const QString plan = QStringLiteral("Plan") + QChar(31);
    const Row square{plan, QStringLiteral("A-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 0, 0, 50, 50, 16};
    forms::Map& map = openMap({header(), square});
    map.lblPLQ->show();
    map.Lesezeichen = QStringLiteral("2");
    map.Planqadr = 3;
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    EXPECT_TRUE(map.lblPLQ->isHidden());
    EXPECT_EQ(map.Planqadr, 0);
    EXPECT_TRUE(frmMDI->mnuRasterErstellen->isEnabled());
}

TEST(DeleteEntry, TextWindowMarkIsTakenBack)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("12"), QStringLiteral("Amsel"), 10, 10)});
    exchange::arrNotePad(1).Text1->setPlainText(QStringLiteral("11 Fink\n12*Amsel\n13 Meise"));
    map.Lesezeichen = QStringLiteral("2");
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    EXPECT_EQ(exchange::arrNotePad(1).Text1->toPlainText(), QStringLiteral("11 Fink\n12 Amsel\n13 Meise"));
}

// The search text includes the star, so a line "12 Amsel" without a mark does not match and must
// not be altered.
TEST(DeleteEntry, FindInTextWindowLeavesAnotherTextAlone)
{
    exchange::arrNotePad(1).Text1->setPlainText(QStringLiteral("12 Amsel"));
    exchange::FindInTextWindow(QStringLiteral("12*"));
    EXPECT_EQ(exchange::arrNotePad(1).Text1->toPlainText(), QStringLiteral("12 Amsel"));
    // With the window closed there is no current one, and none is opened.
    EXPECT_TRUE(exchange::notePad(1)->close());
    exchange::FindInTextWindow(QStringLiteral("12*"));
    EXPECT_EQ(exchange::textWindowCount(), 0);
    EXPECT_EQ(exchange::currentNotePad(), nullptr);
}

// Trimming, the leading minus and the " - " suffix are handled together: "-Linie4 - P1" becomes
// "Linie4".
TEST(DeleteEntry, PolyTableNames)
{
    const struct {
        const char* id;
        const char* name;
    } cases[] = {{" Linie3 ", "Linie3"},
                 {"Linie3 - P0110L005B003", "Linie3"},
                 {"-Linie4", "Linie4"},
                 {"-Linie4 - P1", "Linie4"},
                 {"Flaeche2", "Flaeche2"}};
    for (const auto& c : cases)
        EXPECT_EQ(entries::polyTableName(QString::fromUtf8(c.id)), QString::fromUtf8(c.name)) << c.id;
    // A point table name is letters followed by a number that runs to the end. This is what keeps
    // "MapData" from being dropped as if it were a line's table; "Linie" lacks the number and
    // "Linie3x" has something after it.
    for (const char* name : {"Linie3", "Flaeche12", "Figur1"})
        EXPECT_TRUE(entries::isPointTableName(QString::fromUtf8(name))) << name;
    for (const char* name : {"MapData", "Qdata", "Linie", "Linie3x", "xLinie3", ""})
        EXPECT_FALSE(entries::isPointTableName(QString::fromUtf8(name))) << name;
}

// --- all marked entries ----------------------------------------------------

namespace {

// Every kind marked, around one unmarked text; the marked picture's file
// lies in the next map's folder.
QVector<Row> markedRows()
{
    const QString dir = testenv::tempDir();
    QImage picture(20, 10, QImage::Format_RGB888);
    picture.fill(qRgb(0, 128, 255));
    picture.save(dir + QStringLiteral("/x.bmp"));
    // Set while the rows are being built. As the argument of openMap they are finished before the
    // map opens, so the map finds the picture in this folder.
    nextMapFolder = dir;
    const QString plan = QStringLiteral("Plan") + QChar(31);
    // The hundreds of Typ are the mark and the rest is the kind: 104 is a marked line, 116 a
    // marked grid square, 201 a Typ 1 text with the mark 200. Text2, row 3, has Typ 0 and is the
    // one entry without a mark. Tests use these positions as bookmarks, so a new row belongs at
    // the end.
    return {header(),
            text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10, 100),
            text(QStringLiteral("Text2"), QStringLiteral("zwei"), 20, 20, 0),
            line(QStringLiteral("Linie1"), QStringLiteral("Weg"), 104),
            {QStringLiteral("Figur1"), QStringLiteral("Teich"), QStringLiteral("F 1"), 10, 0, 15, 0, 100, 100, 60, 40, 120},
            {plan, QStringLiteral("A-1"), QStringLiteral("0 - m"), 100, 0, 15, 0, 0, 0, 50, 50, 116},
            {QStringLiteral("Bild1"), QStringLiteral("x.bmp"), QStringLiteral("-"), 0, 0, 15, 0, 5, 5, 0, 0, 105},
            text(QStringLiteral("Text3"), QStringLiteral("drei"), 30, 30, 201)};
}

}  // namespace

// The active entry is Text1 with Typ 100. Because it is marked, Delete_Eintrag asks the one
// question about all marked entries instead of naming Text1.
TEST(DeleteMarked, MarkedActiveEntryDeletesEveryMarkedRow)
{
    forms::Map& map = openMap(markedRows());
    // A marked line is not drawn as a line, so the map could open without this table. It is made
    // now to show that deleting marked rows leaves point tables in place.
    makePointTable(QStringLiteral("Linie1"));
    map.lblPLQ->show();
    map.Lesezeichen = QStringLiteral("2");
    testenv::host().answerMessage(ui::vbYes);
    entries::Delete_Eintrag();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    const auto* asked = testenv::host().lastMessage();
    EXPECT_EQ(asked->text, QStringLiteral("Wollen Sie wirklich alle markierten Einträge löschen?"));
    EXPECT_EQ(asked->title, QStringLiteral("Markierte Einträge löschen?"));
    EXPECT_EQ(asked->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text2")}));
    // Text2 was row 3 at opening and keeps that bookmark as the last row left.
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("3"));
    EXPECT_TRUE(map.lblPLQ->isHidden());
    EXPECT_EQ(map.Planqadr, 0);
    EXPECT_TRUE(doc::dbMap.TableExists(QStringLiteral("Linie1")));  // the map's closing drops it
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
}

TEST(DeleteMarked, NoChangesNothingAndDoesNotRedraw)
{
    forms::Map& map = openMap(markedRows());
    map.Lesezeichen = QStringLiteral("2");
    mapview::Delete_Regions();
    // A value no redraw would leave behind. If it is still -7 at the end, nothing was redrawn,
    // unlike the No to a single entry in Delete_Eintrag, which does redraw.
    map.RcNr = -7;
    testenv::host().answerMessage(ui::vbNo);
    entries::Delete_Markierte();
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 8);
    EXPECT_EQ(map.RcNr, -7);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
}

// Row 8 is Text3 with Typ 201. Although it is marked, the redraw's question names and deletes this
// one row: seven of eight remain, with Text1 still first after the header and Bild1 last.
TEST(DeleteMarked, RedrawQuestionDeletesTheMarkedRowAlone)
{
    forms::Map& map = openMap(markedRows());
    map.Lesezeichen = QStringLiteral("3");
    testenv::host().answerMessage(ui::vbYes);
    EXPECT_TRUE(mapview::deleteEntryRow(QStringLiteral("8")));
    EXPECT_EQ(testenv::host().messages().value(0),
              QStringLiteral("Text\rdrei\n\nSoll dieser Eintrag gelöscht werden?"));
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 7);
    EXPECT_EQ(idsInFile(entryDbPath()).value(1), QStringLiteral("Text1"));
    EXPECT_EQ(idsInFile(entryDbPath()).value(6), QStringLiteral("Bild1"));
    (void)map;
}

// The tag "Neu" and BezugPunkt would each turn Delete_Eintrag away from the row. deleteEntryRow is
// given its row by bookmark, so what is active on the map must not matter to it.
TEST(DeleteMarked, RedrawQuestionIgnoresTheInPlaceControls)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Text2->Tag = QStringLiteral("Neu");
    map.BezugPunkt = true;
    testenv::host().answerMessage(ui::vbYes);
    EXPECT_TRUE(mapview::deleteEntryRow(QStringLiteral("2")));
    EXPECT_EQ(idsInFile(entryDbPath()), QStringList{QStringLiteral("!Unbekannt")});
}

TEST(DeleteMarked, MarksButtonsOffRemoveEveryMark)
{
    // Unmarked, rows of Typ 4 and 40 are drawn as lines: they get vertices.
    nextMapSql = {pointTableSql(QStringLiteral("Text2"), {{10, 10}, {30, 10}}),
                  pointTableSql(QStringLiteral("Text3"), {{10, 10}, {30, 10}, {30, 30}})};
    // The marks differ in size on purpose: 103 becomes 3, 204 becomes 4 and 240 becomes 40, so
    // taking off a fixed 100 would not do. Text5 with Typ 3 has no mark and must not change, nor
    // must the header's -2.
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10, 103),
                               text(QStringLiteral("Text2"), QStringLiteral("b"), 10, 10, 204),
                               text(QStringLiteral("Text3"), QStringLiteral("c"), 10, 10, 240),
                               text(QStringLiteral("Text4"), QStringLiteral("d"), 10, 10, 300),
                               text(QStringLiteral("Text5"), QStringLiteral("e"), 10, 10, 3)});
    mainwindow::Set_MarkButtons(false);
    // 300 reads as a marked Typ 0 and loses its whole mark.
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Typ\""),
              (QStringList{QStringLiteral("-2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("40"),
                           QStringLiteral("0"), QStringLiteral("3")}));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
    (void)map;
}

// "Nein" on an area in vertex correction: the area stays, and with its
// handles gone its correction ends too, so the next press in it is no
// vertex press. An open vertex editor keeps the correction (its closing
// ends it).
namespace {

// Runs both cases through the same steps. The flag says whether the vertex editor is open and is
// at the same time the value expected of PolyAkt and FlKorr afterwards.
void answerNoOnAnArea(bool editorOpen)
{
    nextMapSql = {pointTableSql(QStringLiteral("Flaeche1"), {{10, 10}, {60, 10}, {60, 60}})};
    forms::Map& map = openMap({header(), line(QStringLiteral("Flaeche1"), QStringLiteral("Acker"), 40)});
    map.Lesezeichen = QStringLiteral("2");
    // Handles, PolyAkt and FlKorr together make up the state of an area in vertex correction; all
    // three are set before the question is asked.
    mapview::Show_Handles(1);
    map.PolyAkt = true;
    map.FlKorr = true;
    if (editorOpen)
        frmFlKord->show();
    testenv::host().answerMessage(ui::vbNo);
    entries::Delete_Eintrag();
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 2);
    // No must spare the area's points as well as its row.
    EXPECT_TRUE(doc::dbMap.TableExists(QStringLiteral("Flaeche1")));
    EXPECT_EQ(map.PolyAkt, editorOpen);
    EXPECT_EQ(map.FlKorr, editorOpen);
    if (frmFlKord.loaded())
        frmFlKord.unload();
    // With the editor open the correction is still on at this point, so it is switched off by hand
    // and does not carry over into what runs next.
    map.FlKorr = false;
}

}  // namespace

TEST(DeleteEntry, NoOnAnAreaEndsItsVertexCorrection)
{
    answerNoOnAnArea(false);
}

// The counterpart to the test above: clearing the two flags on every No would pass there but fail
// here, where the open editor still works on the area's vertices.
TEST(DeleteEntry, NoOnAnAreaWithItsVertexEditorOpenKeepsTheCorrection)
{
    answerNoOnAnArea(true);
}
