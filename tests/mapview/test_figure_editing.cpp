// Placing and changing figures: the frame stored as a new figure or as the
// active figure's geometry, the figure window's kind and size boxes, and a
// grid square turned into a figure, checked by the rows and tables in the
// database file and the texts the user is shown.
#include "RedrawFixture.h"
#include "support/TestEnv.h"
#include "common/LineControl.h"
#include "entries/Activation.h"
#include "entries/EntryAttributes.h"
#include "entries/FigureEntry.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "mapview/Figures.h"
#include "mapview/Handles.h"
#include "mapview/Redraw.h"
#include "mapview/ShapeCode.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/TestUiHost.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Builds a figure row in the field order ID, Eintrag, Schrift, a field left at 0, VG, HG, RA,
// Xmap, Ymap, Xline, Yline, Typ. Apart from the texts all are plain integers, so two swapped
// arguments still compile and show up as a wrong stored row. Typ is 20 plus the kind (0 rectangle,
// 1 square, 2 ellipse, 3 circle); hundreds on top of it, as in 121, mark the entry.
Row figureRow(const QString& id, const QString& kind, int x, int y, int w, int h, int typ, int ra = -1)
{
    return {id, kind, QStringLiteral("F 2"), 0, 0, 14, ra, x, y, w, h, typ};
}

// A grid square has Typ 16 and its label in Eintrag, where a figure has the name of its kind. The
// label doubles as the name of the square's point table.
Row gridSquare(const QString& label, int x, int y, int w, int h)
{
    return {QStringLiteral("Planquadrat"), label, QStringLiteral("F 2"), 0, 0, 14, -1, x, y, w, h, 16};
}

// A table holding nothing but the marker row: x is -16000 and y the hatch spacing, here -1.
// Segment ends would follow the marker, so a row count above 1 later proves that a texture was
// written.
QString pointTable(const QString& name)
{
    return QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"
                          "INSERT INTO \"%1\" VALUES (-16000, -1);")
        .arg(name);
}

// Reads the rows back from the database file, the fields joined by a bar. Index 0 is the header
// row, so the first entry is at index 1. The colours are not among the default columns; a test
// that needs them names its own.
QStringList rows(const char* columns = "\"ID\", \"Eintrag\", \"Schrift\", \"Xmap\", \"Ymap\", \"Xline\", "
                                       "\"Yline\", \"Typ\"")
{
    return rowsInFile(entryDbPath(), columns);
}

// Looks a table up in the file through a connection of its own, so the answer does not depend on
// what the program's open database believes.
bool tableInFile(const QString& name)
{
    // Work still waiting in the event loop is run first; a write that has not reached the file yet
    // would be missed by the second connection.
    QCoreApplication::processEvents();
    sqlite3* db = nullptr;
    // Opened for reading, without the flag that creates a file, so the check itself can neither
    // change the database nor leave an empty one behind.
    sqlite3_open_v2(QFile::encodeName(entryDbPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT name FROM sqlite_master WHERE type='table' AND name='" + name.toUtf8() + "'";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return found;
}

// Fixture for the tests that place or change figures. It fixes the number format and clears the
// global window state that the tests leave behind.
class FigureEditing : public ::testing::Test {
protected:
    // The size boxes show and read numbers with a decimal comma ("10,1", "12,5"), so the result
    // must not hang on the locale of the machine.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override
    {
        // Several tests end with the figure window open, others do not open it at all, hence the
        // question before unloading. A window left loaded would carry its boxes and checks into
        // the next test.
        if (::frmFigur.loaded())
            ::frmFigur.unload();
        frmMDI->Karte = false;
    }
    // The frame label at this window rectangle, with a figure kind.
    static void frameAt(forms::Map& map, const QRect& r, int kind, const QString& tag)
    {
        map.lblShape->setGeometry(r);
        // The tag decides what Make_Figur does with the frame: "Neu" appends a new figure,
        // "Change" is meant for the active one, and "Old" has nothing pending.
        mapview::setShapeCode(*map.Shape, kind);
        map.lblShape->Tag = tag;
    }
};

}  // namespace

// --- storing the frame -------------------------------------------------------

TEST_F(FigureEditing, NewFrameBecomesAFigureRowWithItsTable)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text"), QStringLiteral("Hallo"), 5, 5)});
    // The text row is made current and active, which shows that the new figure is appended behind
    // it and does not overwrite the active entry.
    doc::rsMapData.MoveLast();
    map.Lesezeichen = doc::rsMapData.Bookmark();
    frameAt(map, QRect(40, 30, 30, 20), 3, QStringLiteral("Neu"));
    mapview::Make_Figur();
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 3);
    // A circle is squared by its longer side.
    EXPECT_EQ(r[2], QStringLiteral("Figur1|Kreis|F 1|40|30|30|30|23"));
    EXPECT_TRUE(tableInFile(QStringLiteral("Figur1")));
    // The new table must start with the marker row, since the segment ends of a texture are stored
    // behind it.
    const QVector<QPoint> table = pointsInFile(QStringLiteral("Figur1"));
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table[0].x(), -16000);
    // Setting the tag to "Old" is what keeps the frame from being stored twice; the second call
    // below relies on it.
    EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Old"));
    EXPECT_TRUE(map.lblShape->isHidden());
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    // A second call has nothing pending.
    mapview::Make_Figur();
    EXPECT_EQ(rows().size(), 3);
}

// The stored value is the window's map origin plus the window value times Bzf, the map pixels to a
// window pixel. At Bzf 2 and SX 200 the frame's x of 10 becomes 200 + 20 = 220 and its width of 30
// becomes 60. At Bzf 0.5 the y is 20 + 2.5 and is stored as 22.
TEST_F(FigureEditing, FrameIsStoredWhereTheRedrawDrawsItAtAnyZoom)
{
    struct Case {
        float bzf;
        int sx, sy;
        QString expected;
    };
    const Case cases[] = {
        {2, 200, 100, QStringLiteral("Figur1|Rechteck|F 1|220|110|60|40|20")},
        {1, 0, 0, QStringLiteral("Figur1|Rechteck|F 1|10|5|30|20|20")},
        {0.5f, 40, 20, QStringLiteral("Figur1|Rechteck|F 1|45|22|15|10|20")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bzf);
        // A fresh map for each case, so the figure is again the first one and gets the name
        // Figur1.
        forms::Map& map = openMap({header()});
        map.Bzf = c.bzf;
        map.SX = c.sx;
        map.SY = c.sy;
        map.Lesezeichen = doc::rsMapData.Bookmark();
        frameAt(map, QRect(10, 5, 30, 20), 0, QStringLiteral("Neu"));
        mapview::Make_Figur();
        const QStringList r = rows();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[1], c.expected);
    }
}

// Two tags that must leave the rows alone: "Old" has nothing to store, and "Change" with this
// circle as the active row does not touch it either.
TEST_F(FigureEditing, OldFrameAndForeignChangeWriteNothing)
{
    forms::Map& map = openMap({header(), figureRow(QStringLiteral("Kreis9"), QStringLiteral("Kreis"), 10, 10, 30, 30, 23)});
    doc::rsMapData.MoveLast();
    map.Lesezeichen = doc::rsMapData.Bookmark();
    // The whole list is compared afterwards, so an added row would show as well as an altered one.
    const QStringList before = rows();
    frameAt(map, QRect(100, 100, 50, 50), 0, QStringLiteral("Old"));
    mapview::Make_Figur();
    EXPECT_EQ(rows(), before);
    frameAt(map, QRect(100, 100, 50, 50), 0, QStringLiteral("Change"));
    mapview::Make_Figur();
    EXPECT_EQ(rows(), before);
    // Even without a write the frame is taken off the map, and the user is not bothered with a
    // message.
    EXPECT_TRUE(map.lblShape->isHidden());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FigureEditing, FailureAsksAndCancelEndsWithoutWriting)
{
    forms::Map& map = openMap({header(), figureRow(QStringLiteral("Figur1"), QStringLiteral("Kreis"), 10, 10, 30, 30, 23)});
    const QStringList before = rows();
    // A bookmark that no row has makes the move to the active row fail, which drives Make_Figur
    // into its error question.
    map.Lesezeichen = QStringLiteral("no-such-row");
    frameAt(map, QRect(20, 20, 40, 40), 3, QStringLiteral("Change"));
    // The answer has to be queued before the call, because the message box is shown and answered
    // inside it.
    testenv::host().answerMessage(ui::vbCancel);
    mapview::Make_Figur();
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // The text puts the error number first, then a carriage return (13) and the description.
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Error:  3159") + QChar(13) +
                                                       QStringLiteral("Kein gültiges Lesezeichen."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler"));
    EXPECT_TRUE(map.lblShape->isHidden());
}

// --- changing the active figure ------------------------------------------------

TEST_F(FigureEditing, DraggedFrameChangesTheActiveFigure)
{
    nextMapSql << pointTable(QStringLiteral("Figur1"));
    // Typ 121 is a marked square: kind 21 with 100 on top.
    forms::Map& map = openMap({header(), figureRow(QStringLiteral("Figur1"), QStringLiteral("Quadrat"), 10, 10, 30, 30, 121)});
    map.Bzf = 2;
    map.SX = 0;
    map.SY = 0;
    doc::rsMapData.MoveLast();
    // At Bzf 2 with the origin at 0 the corner (10, 10) is stored as (20, 20). The frame is 40 by
    // 25, so the square takes 25 and is stored as 50 by 50. Make_Figur does the opposite with a
    // new circle, which grows to its longer side.
    frameAt(map, QRect(10, 10, 40, 25), 1, QStringLiteral("Change"));
    entries::Set_Figur();
    // The marked square keeps its kind as a bare 21; the shorter side wins.
    EXPECT_EQ(rows()[1], QStringLiteral("Figur1|Quadrat|F 2|20|20|50|50|21"));
    // The table began with the marker alone; more than one row means that the hatch of "F 2" was
    // computed for the new size.
    EXPECT_GT(pointsInFile(QStringLiteral("Figur1")).size(), 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// Set_Figur refuses an entry that is neither a figure nor a grid square. A text is tried with the
// figure window closed and a line with it open, because the refusal must hold both ways.
TEST_F(FigureEditing, OnlyFiguresAndGridSquaresChange)
{
    struct Case {
        bool windowOpen;
        Row row;
    };
    const Case cases[] = {
        {false, text(QStringLiteral("Text"), QStringLiteral("Hallo"), 5, 5)},
        {true, {QStringLiteral("Linie1"), QStringLiteral("Weg"), QStringLiteral("Arial"), -1, 0, 15, -1, 0, 0, 1, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowOpen);
        // Messages left from the pass before would spoil the count of exactly one.
        testenv::host().reset();
        nextMapSql << pointTableSql(QStringLiteral("Linie1"), {{10, 10}, {50, 40}});
        forms::Map& map = openMap({header(), c.row});
        doc::rsMapData.MoveLast();
        frameAt(map, QRect(10, 10, 40, 25), 0, QStringLiteral("Old"));
        if (c.windowOpen)
            ::frmFigur->show();
        // Taken after the window is shown, so the comparison covers Set_Figur alone.
        const QStringList before = rows();
        testenv::host().answerMessage(ui::vbOK);
        entries::Set_Figur();
        EXPECT_EQ(rows(), before);
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Keine aktive Figur"));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Error"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
        // After the refusal the main window must not take the figure window for open, also in the
        // case where the test had just shown it.
        EXPECT_FALSE(frmMDI->Figurfrm());
    }
}

TEST_F(FigureEditing, GridSquareBecomesAFigureAndDropsOnlyItsOwnTable)
{
    struct Case {
        QString label;
        bool labelTableStays;
    };
    // The label is used as a table name when the square gives up its table. "Feld7" names a real
    // point table, which has to go. "MapData" is the name of the entry table itself, and dropping
    // that would lose all entries.
    const Case cases[] = {{QStringLiteral("Feld7"), false}, {QStringLiteral("MapData"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.label));
        testenv::host().reset();
        // The entry table already exists in the file, so no point table of that name is made.
        if (c.label != QLatin1String("MapData"))
            nextMapSql << pointTable(c.label);
        forms::Map& map = openMap({header(), gridSquare(c.label, 20, 20, 40, 40)});
        doc::rsMapData.MoveLast();
        map.lblShape->Tag = QStringLiteral("Old");
        ::frmFigur->show();
        ::frmFigur->Checkbox_MouseUp(2, 1, 0, 0, 0);
        // Kind 2 gives Typ 22. The square's place and size are kept, and the row moves from its
        // label to a figure name with a table of its own.
        EXPECT_EQ(rows()[1], QStringLiteral("Figur1|Ellipse|F 2|20|20|40|40|22"));
        EXPECT_TRUE(tableInFile(QStringLiteral("Figur1")));
        EXPECT_EQ(tableInFile(c.label), c.labelTableStays);
        EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Planquadrat ändern"));
        EXPECT_EQ(rows("count(*)").size(), 1);
        ::frmFigur.unload();
    }
}

// --- the figure window -------------------------------------------------------

TEST_F(FigureEditing, KindRowsAndFrameFitting)
{
    // The values stand on both sides of each limit: 599 is still row 0 and 600 is row 1, then 929
    // and 930, 1299 and 1300. An offset of one in a comparison would show here.
    const std::pair<int, int> rowsByY[] = {{0, 0}, {599, 0}, {600, 1}, {929, 1}, {930, 2}, {1299, 2}, {1300, 3}, {1800, 3}};
    for (const auto& [y, kind] : rowsByY)
        EXPECT_EQ(entries::figureKindRow(y), kind) << y;
    struct Fit {
        int kind, w, h, w2, h2;
    };
    // Rectangle and ellipse are widened to twice their height when the sides are nearly equal (100
    // by 90 becomes 180 by 90) and kept when they differ clearly (100 by 70). Square and circle
    // take the shorter side, whichever one it is.
    const Fit fits[] = {{0, 100, 90, 180, 90}, {0, 100, 70, 100, 70}, {2, 100, 90, 180, 90},
                        {1, 100, 70, 70, 70},  {1, 70, 100, 70, 70},  {3, 100, 70, 70, 70}};
    for (const Fit& f : fits) {
        // fitFrameToKind changes both values in place, so it works on copies and the table keeps
        // the input for the failure text.
        int w = f.w, h = f.h;
        entries::fitFrameToKind(f.kind, w, h);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(f.w2, f.h2)) << f.kind << " " << f.w << "x" << f.h;
    }
}

TEST_F(FigureEditing, SizeBoxesShowTheFrameInMillimetres)
{
    forms::Map& map = openMap({header(), figureRow(QStringLiteral("Figur1"), QStringLiteral("Kreis"), 10, 10, 38, 38, 23)});
    doc::rsMapData.MoveLast();
    // 38 pixels at 96 dpi are 38 * 25.4 / 96 = 10.05 mm, shown with one decimal as 10,1.
    frameAt(map, QRect(10, 10, 38, 38), 3, QStringLiteral("Old"));
    map.lblShape->show();
    ::frmFigur->show();
    EXPECT_EQ(::frmFigur->windowTitle(), QStringLiteral("Figur korrigieren"));
    EXPECT_TRUE(::frmFigur->Checkbox[3]->isChecked());
    EXPECT_EQ(::frmFigur->txtLaenge->text(), QStringLiteral("10,1"));
    EXPECT_EQ(::frmFigur->txtBreite->text(), QStringLiteral("10,1"));
}

TEST_F(FigureEditing, AFrameValueThatIsNoColourOpensTheWindowWithoutAFrameColour)
{
    // The redraw's last entry was a scale bar: its frame field holds a length.
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Eins"), 100, 100)});
    doc::rsMapData.MoveLast();
    map.Lesezeichen = doc::rsMapData.Bookmark();
    map.lblShape->Tag = QStringLiteral("Neu");
    // A frame code is the width times 100 plus the colour. 472 would be width 4 and colour 72,
    // which is no index into the 16 colours, so nRA has to become -1.
    entries::nFarbeRA = 472;
    // Opening the window may add nothing to what the host has shown, such as an error message
    // about the colour.
    const qsizetype before = testenv::host().shown().size();
    ::frmFigur->show();
    EXPECT_EQ(testenv::host().shown().size(), before);
    EXPECT_EQ(entries::nRA, -1);
}

TEST_F(FigureEditing, NewFigureFromTheWindowIsWrittenOnceThenChanged)
{
    forms::Map& map = openMap({header()});
    map.Lesezeichen = doc::rsMapData.Bookmark();
    map.Line1->setVisible(true);
    // The cross marks the clicked point; the new figure takes it as its corner, since there is no
    // frame on the map yet.
    map.XCross = 100;
    map.YCross = 80;
    map.lblShape->Tag = QStringLiteral("Neu");
    map.lblShape->hide();
    ::frmFigur->show();
    // The tag "Neu" gives the window the title for drawing; with "Old" it is the one for
    // correcting.
    EXPECT_EQ(::frmFigur->windowTitle(), QStringLiteral("Figur zeichnen"));
    EXPECT_TRUE(::frmFigur->btnFarb->isHidden());
    EXPECT_EQ(::frmFigur->lblInfo->text(), QStringLiteral("Bitte wählen Sie oben eine Figur aus."));
    EXPECT_EQ(::frmFigur->txtBreite->text(), QStringLiteral("10"));
    ::frmFigur->Checkbox_MouseUp(3, 1, 0, 0, 0);
    // 10 mm at 96 dpi: 38 pixels, at the click.
    EXPECT_EQ(rows(), (QStringList{rows()[0], QStringLiteral("Figur1|Kreis|F 1|100|80|38|38|23")}));
    EXPECT_TRUE(tableInFile(QStringLiteral("Figur1")));
    ::frmFigur->Checkbox_MouseUp(0, 1, 0, 0, 0);
    // The second choice finds the figure already stored and changes that row, so there are still
    // two. The circle's 38 by 38 is too even for a rectangle and is widened to 2 * 38 = 76.
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1], QStringLiteral("Figur1|Rechteck|F 1|100|80|76|38|20"));
}

TEST_F(FigureEditing, HalfMillimetresRoundToTheEvenNeighbour)
{
    // 12.5 mm goes to 12, and 12 * 96 / 25.4 = 45.4 gives 45 pixels. 13.5 goes to 14, which is
    // 52.9 and gives 53. Rounding halves up would make the first one 13 mm and 49 pixels.
    const std::pair<const char*, int> cases[] = {{"12,5", 45}, {"13,5", 53}};
    for (const auto& [typed, pixels] : cases) {
        forms::Map& map = openMap({header()});
        map.lblShape->Tag = QStringLiteral("Neu");
        // With the frame hidden the size comes from the text box and not from a frame on the map.
        map.lblShape->hide();
        ::frmFigur->show();
        ::frmFigur->Checkbox[0]->setChecked(true);
        ::frmFigur->txtBreite->setText(QString::fromLatin1(typed));
        entries::Set_Figur();
        EXPECT_EQ(map.Shape->width(), pixels) << typed;
        ::frmFigur.unload();
    }
}

TEST_F(FigureEditing, HeaderRowCurrentTakesTheLastEntrysColours)
{
    nextMapSql << pointTable(QStringLiteral("Figur1"));
    // Frame code 305 stands for width 3 and colour 5, the two values checked below.
    forms::Map& map = openMap({header(), figureRow(QStringLiteral("Figur1"), QStringLiteral("Kreis"), 10, 10, 30, 30, 23, 305)});
    // The header row is no entry, so showing the window has to move on to the last entry; the
    // final check reads the recordset's new position.
    doc::rsMapData.MoveFirst();
    map.lblShape->Tag = QStringLiteral("Old");
    ::frmFigur->show();
    EXPECT_EQ(entries::nRA, 5);
    EXPECT_EQ(map.surface().DrawWidth(), 3);
    EXPECT_EQ(doc::rsMapData.Fields("ID").Value().toString(), QStringLiteral("Figur1"));
}

// A duplicate is made after the activation's redraw has walked on to the
// rows after the figure: it still takes the figure's own colours and its
// whole frame code, and shows the same outline.
TEST_F(FigureEditing, ADuplicatedFigureKeepsItsColoursAndFrame)
{
    entries::setStandardPalette();
    nextMapSql << pointTable(QStringLiteral("Figur1"));
    // Black on blue with a yellow frame 3 pixels wide.
    forms::Map& map = openMap({header(),
                               {QStringLiteral("Figur1"), QStringLiteral("Rechteck"), QStringLiteral("F 2"), 0, 0, 9, 314, 100,
                                100, 80, 50, 20},
                               text(QStringLiteral("Text"), QStringLiteral("Hallo"), 300, 300)});
    // Made active as a press on it does.
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    // The activation of the sub window must be handled before the figure is made active, or it
    // could still arrive in the middle of the steps below.
    QCoreApplication::processEvents();
    // Bookmarks are row numbers as text: the header is "1" and the figure "2".
    map.Lesezeichen = QStringLiteral("2");
    doc::rsMapData.setBookmark(map.Lesezeichen);
    entries::Activate_Rect();
    ASSERT_EQ(doc::rsMapData.Fields("ID").Value().toString(), QStringLiteral("Figur1"));
    ASSERT_FALSE(map.lblShape->isHidden());
    // A redraw, as scrolling makes it, walks on to the text after the figure.
    mapview::Redraw_Map();
    // The recordset now stands on the text, so the duplicate has to find the figure through the
    // map's own bookmark.
    frmMDI->mnuEintrDupl_Click();
    const QStringList r = rowsInFile(entryDbPath(), "\"ID\", \"VG\", \"HG\", \"RA\", \"Xmap\", \"Ymap\"");
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1], QStringLiteral("Figur1|0|9|314|100|100"));
    // The copy lies 30 pixels up and to the left, and its RA is the full 314, not the colour 14
    // alone.
    EXPECT_EQ(r[3], QStringLiteral("Figur2|0|9|314|70|70"));
    // The copy is framed in yellow as the figure is.
    mapview::Redraw_Map();
    const QImage shown = map.surface().screenImage();
    // Counts the yellow pixels of a box, both borders included. The alpha byte is set first so
    // that the comparison rests on the colour alone.
    const auto yellowIn = [&shown](const QRect& box) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += (shown.pixel(x, y) | 0xff000000u) == qRgb(255, 255, 0) ? 1 : 0;
        return n;
    };
    // The frame is 3 pixels wide, so even a part of one side gives more than 40 pixels; the limit
    // leaves room for the exact shape of the corners.
    const int frame = yellowIn(QRect(95, 95, 90, 60));
    EXPECT_GT(frame, 40);
    // Its box (left of and above the figure) holds the same frame.
    EXPECT_GE(yellowIn(QRect(65, 65, 35, 35)), 40);
}
