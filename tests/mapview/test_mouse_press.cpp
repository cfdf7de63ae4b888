// The map window's press, release, click and double click: the click mark
// on the empty map, the hit test over the entries' regions and what a hit
// does (activation, marking, distance point, foot point), the common end
// and the press's error routine, marking entries in the file, where a
// waiting text is stored, and the release's order of tests.
#include "MapFixture.h"
#include "RedrawFixture.h"
#include "analysis/Distance.h"
#include "analysis/MeasureWindows.h"
#include "document/EntryDatabase.h"
#include "entries/FontCode.h"
#include "entries/LinesAreas.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarButtons.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "common/LineControl.h"
#include "mapview/MapCoords.h"
#include "mapview/MouseSteps.h"
#include "mapview/RedrawState.h"
#include "mapview/TextStore.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MousePointer.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QTest>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// A map whose rows 2 … are these entries (row 1 is the header), drawn at
// 100 %, unscrolled.
forms::Map& mapWith(const QVector<Row>& entries)
{
    QVector<Row> rows{header()};
    rows += entries;
    // The map of the header's size, so closing it asks nothing about sizes.
    forms::Map& map = openMap(rows, QSize(1000, 750));
    map.NeuSize = true;
    return map;
}

// A press as the window system delivers it; `overEntry` is what the last
// movement left as the pointer (the hand over an entry).
void press(forms::Map& map, float x, float y, int button = 1, int shift = 0, bool overEntry = true)
{
    ui::setMousePointer(&map, overEntry ? ui::vbCustom : ui::vbDefault);
    map.Form_MouseDown(button, shift, x, y);
}

// A region over a window box for the row with the bookmark, on top of all
// others, as the redraw leaves one.
void regionAt(int x, int y, int w, int h, const QString& bookmark)
{
    mapview::nBoxX = x;
    mapview::nBoxY = y;
    mapview::nBoxBreite = w;
    mapview::nBoxHoehe = h;
    mapview::Make_EntryRegion(QStringLiteral("Entry"), bookmark);
}

// The Typ of each row in the file, header first.
QStringList typsInFile()
{
    return rowsInFile(entryDbPath(), "\"Typ\"");
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

}  // namespace

// --- the empty map: the click mark --------------------------------------

TEST(MousePress, BesideEveryEntryTheClickMarkMarksTheInsertionPoint)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300)});
    struct Case {
        float bzf;
        float x, y;
        int xCross, yCross;
        float arm;  // window pixels from the press point
    };
    const Case cases[] = {
        {1.0f, 50, 60, 50, 60, 10},
        {0.5f, 50, 60, 50, 60, 20},  // 200 %: 10 map pixels are 20 window pixels
        {10.0f, 50, 60, 50, 60, 1},  // 10 %: one window pixel
        {1.0f, 10.5f, 20.5f, 10, 20, 10},  // halves to the even neighbour
        {1.0f, 11.5f, 21.5f, 12, 22, 10},
    };
    for (const Case& c : cases) {
        map.Bzf = c.bzf;
        map.HScroller->setEnabled(false);
        map.VScroller->setEnabled(false);
        mainwindow::setToolbarTag(QStringLiteral("Text"));
        press(map, c.x, c.y, 1, 0, false);
        EXPECT_EQ(map.XCross, c.xCross) << c.x;
        EXPECT_EQ(map.YCross, c.yCross) << c.y;
        EXPECT_FLOAT_EQ(map.XDrag, c.x);
        ASSERT_TRUE(map.Line2->isVisible());
        ASSERT_TRUE(map.Line1->isVisible());
        EXPECT_EQ(map.Line2->BorderColor, QColor(255, 0, 0));
        EXPECT_FLOAT_EQ(map.Line2->X1, c.x - c.arm);
        EXPECT_FLOAT_EQ(map.Line2->X2, c.x + c.arm);
        EXPECT_FLOAT_EQ(map.Line2->Y1, c.y);
        EXPECT_FLOAT_EQ(map.Line1->Y1, c.y + c.arm);
        EXPECT_FLOAT_EQ(map.Line1->Y2, c.y - c.arm);
        EXPECT_FLOAT_EQ(map.Line1->X1, c.x);
        EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
        EXPECT_TRUE(map.HScroller->isEnabled());
        EXPECT_TRUE(map.VScroller->isEnabled());
        // The common end: nothing pending in the text box, the default pointer.
        EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
        EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(MousePress, TheNextPressHidesTheClickMarkAndAHitLeavesTheInsertionPoint)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300)});
    press(map, 50, 60, 1, 0, false);
    ASSERT_TRUE(map.Line1->isVisible());
    press(map, 402, 302);
    EXPECT_FALSE(map.Line1->isVisible());
    EXPECT_FALSE(map.Line2->isVisible());
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_EQ(map.XCross, 50);
    EXPECT_EQ(map.YCross, 60);
    EXPECT_FLOAT_EQ(map.XDrag, 402);
}

TEST(MousePress, TheClickMarkIsPaintedOverTheMap)
{
    forms::Map& map = mapWith({});
    press(map, 100, 100, 1, 0, false);
    const QImage shown = map.grab().toImage();
    EXPECT_EQ(shown.pixelColor(95, 100), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(100, 120), QColor(255, 255, 255));
    press(map, 300, 300, 1, 0, false);
    const QImage after = map.grab().toImage();
    EXPECT_EQ(after.pixelColor(95, 100), QColor(255, 255, 255));
}

// --- the hit test --------------------------------------------------------

TEST(MousePress, TheTopmostEntryUnderAnEntryPointerIsActivated)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Unten"), 100, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Oben"), 104, 102)});
    frmMDI->mnuObjVisNo->setEnabled(true);
    press(map, 110, 106);
    // The later row lies on top.
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("3"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("3"));
    EXPECT_EQ(::Tbl->Data1->recordset().Bookmark(), QStringLiteral("3"));
    // Activated: the menus of the entry enabled, the text toolbar, the box.
    EXPECT_TRUE(frmMDI->mnuObjVisNo->Enabled());
    EXPECT_TRUE(frmMDI->mnuObjActNo->Enabled());
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Text"));
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    EXPECT_FALSE(map.Line1->isVisible());

    // The same point while the pointer is not the hand: the empty map (once
    // the box is closed, which a press beside it would do first).
    map.Text2->hide();
    mapview::Redraw_Map();
    frmMDI->mnuObjVisNo->setEnabled(true);
    press(map, 110, 106, 1, 0, false);
    EXPECT_EQ(map.XCross, 110);
    EXPECT_TRUE(map.Line1->isVisible());
    EXPECT_GT(mapview::regionCount(), 0);
    // The press start disabled the entry items; nothing enabled them again.
    EXPECT_FALSE(frmMDI->mnuObjVisNo->Enabled());
}

TEST(MousePress, APressThatActivatesTheWindowStillFindsTheEntryUnderTheMouse)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 100, 100)});
    // The window becomes active under the press; its rebuild redraws and
    // leaves the default pointer. Over an entry the pointer is the hand again.
    QCursor::setPos(map.mapToGlobal(QPoint(106, 104)));
    ui::setMousePointer(&map, ui::vbDefault);
    map.Form_Activate();
    EXPECT_EQ(ui::mousePointer(&map), ui::vbCustom);
    map.Form_MouseDown(1, 0, 106, 104);
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    // Beside every entry it stays the default pointer.
    QCursor::setPos(map.mapToGlobal(QPoint(500, 400)));
    ui::setMousePointer(&map, ui::vbDefault);
    map.Form_Activate();
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
}

TEST(MousePress, ATextWithItsFootInsideItsBoxIsTakenAsTheText)
{
    Row withFoot = text(QStringLiteral("Text1"), QStringLiteral("Beschriftung"), 100, 100);
    withFoot[9] = 106;  // Xline, Yline: the foot inside the box
    withFoot[10] = 104;
    forms::Map& map = mapWith({withFoot});
    press(map, 106, 104);
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    // Activated as a text (a press on the foot would not open the box); the
    // activation itself shows the foot's marker.
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    EXPECT_FALSE(map.Text2->isHidden());
}

TEST(MousePress, AFootRegionPutsTheReferencePointOnTheFoot)
{
    Row withFoot = text(QStringLiteral("Text1"), QStringLiteral("Eins"), 100, 100);
    withFoot[9] = 300;
    withFoot[10] = 250;
    forms::Map& map = mapWith({withFoot});
    map.DrawBreite = 0;
    mapview::Delete_Regions();
    mapview::Add_EntryRegion(gdi::Region::ellipse(295, 245, 305, 255), QStringLiteral("2"),
                             mapview::RegionKindFoot);
    press(map, 300, 250);
    EXPECT_FALSE(map.imgRfLine->isHidden());
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(292, 242));
    EXPECT_EQ(map.DrawBreite, 1);
    EXPECT_EQ(map.surface().DrawMode(), 13);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Text"));
    EXPECT_TRUE(map.KeyPreview);
}

TEST(MousePress, ShiftAloneMarksAndShiftWithCtrlActivates)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 100, 100)});
    map.Text2->Tag = QStringLiteral("Neu");
    press(map, 104, 104, 1, 1);
    EXPECT_EQ(typsInFile(), (QStringList{QStringLiteral("-2"), QStringLiteral("200")}));
    EXPECT_TRUE(map.Text2->isHidden());
    // The marking enters the common end at its fourth step.
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    EXPECT_EQ(frmMDI->InfoBar->Tag, QString());

    press(map, 104, 104, 1, 3);
    EXPECT_EQ(typsInFile(), (QStringList{QStringLiteral("-2"), QStringLiteral("200")}));
    EXPECT_FALSE(map.Text2->isHidden());
}

// Two texts marked by Shift and a press each: "zuordnen" and "gruppieren"
// stay open to the marked entries, whatever the press's common end lays out.
TEST(MousePress, MarkedTextsCanBeAssignedAndGrouped)
{
    forms::Map& map = mapWith({text(QStringLiteral("TextA"), QStringLiteral("Eins"), 100, 100),
                               text(QStringLiteral("TextB"), QStringLiteral("Zwei"), 300, 100)});
    press(map, 104, 104, 1, 1);
    press(map, 304, 104, 1, 1);
    ASSERT_EQ(typsInFile(), (QStringList{QStringLiteral("-2"), QStringLiteral("100"), QStringLiteral("200")}));
    EXPECT_TRUE(frmMDI->mnuAdd->Enabled());
    EXPECT_TRUE(frmMDI->mnuAdFlche->Enabled());
    EXPECT_TRUE(frmMDI->mnuAdGroup->Enabled());
    QAction* group = mainwindow::toolbarButton(QStringLiteral("Gruppe"));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isVisible());
    EXPECT_TRUE(group->isEnabled());
}

TEST(MousePress, WithTheDistanceWindowOpenAPressPicksADistancePoint)
{
    // A text with a foot, a figure (its second corner) and a line (its
    // position; Xline is its width).
    Row withFoot = text(QStringLiteral("Text1"), QStringLiteral("Eins"), 100, 100);
    withFoot[9] = 150;
    withFoot[10] = 160;
    const Row figure{QStringLiteral("Figur1"), QString(), QStringLiteral("F 1"), 0, 0, 15, 0, 300, 310, 40, 30, 20};
    const Row line{QStringLiteral("Linie1"), QString(), QStringLiteral("Arial"), 0, 0, 15, 0, 500, 510, 3, 1, 4};
    nextMapSql = {pointTableSql(QStringLiteral("Linie1"), {{500, 510}, {560, 510}})};
    forms::Map& map = mapWith({withFoot, figure, line});
    ::frmDistanz->optPolygon->setChecked(true);  // a path keeps every point
    ASSERT_TRUE(frmMDI->DistanzShow());
    mapview::Delete_Regions();
    regionAt(0, 0, 20, 20, QStringLiteral("2"));
    regionAt(30, 0, 20, 20, QStringLiteral("3"));
    regionAt(60, 0, 20, 20, QStringLiteral("4"));
    press(map, 5, 5, 1, 1);  // Shift held: still no mark
    mapview::Delete_Regions();
    regionAt(30, 0, 20, 20, QStringLiteral("3"));
    regionAt(60, 0, 20, 20, QStringLiteral("4"));
    press(map, 35, 5);
    mapview::Delete_Regions();
    regionAt(60, 0, 20, 20, QStringLiteral("4"));
    press(map, 65, 5);
    ASSERT_EQ(analysis::arrDistanzPunkte.size(), 3u);
    EXPECT_EQ(analysis::arrDistanzPunkte[0], QPoint(150, 160));
    EXPECT_EQ(analysis::arrDistanzPunkte[1], QPoint(40, 30));
    EXPECT_EQ(analysis::arrDistanzPunkte[2], QPoint(500, 510));
    EXPECT_EQ(typsInFile(), (QStringList{QStringLiteral("-2"), QStringLiteral("0"), QStringLiteral("20"),
                                         QStringLiteral("4")}));
    EXPECT_TRUE(map.Text2->isHidden());
}

// --- the common end and the error routine -----------------------------

TEST(MousePress, AnActiveRowDeletedMeanwhileGivesWayToTheLastRowSilently)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 100, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Zwei"), 300, 100),
                               text(QStringLiteral("Text3"), QStringLiteral("Drei"), 500, 100)});
    dao::Recordset rs = doc::rsMapData;
    rs.setBookmark(QStringLiteral("3"));
    map.Lesezeichen = QStringLiteral("3");
    rs.Delete();
    press(map, 50, 400, 1, 0, false);
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("4"));
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("4"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(MousePress, ErrorRoutinePassesOverRepairsOrAsks)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 100, 100)});
    using Left = mapview::PressSteps::Left;
    const auto fail = [](int number) {
        return [number] { throw vb::VbError(number, QStringLiteral("Beschreibung")); };
    };
    // 13 (and 9, and below 1): no message, the next statement runs.
    for (int n : {13, 9, 0}) {
        mapview::PressSteps steps;
        bool next = false;
        EXPECT_TRUE(steps(fail(n)));
        EXPECT_TRUE(steps([&] { next = true; }));
        EXPECT_TRUE(next);
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // 3167: on at the common end's fourth step, silently.
    {
        mapview::PressSteps steps;
        EXPECT_FALSE(steps(fail(3167)));
        EXPECT_EQ(steps.left, Left::CommonEndStep4);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
    // 2001: the font's name and what to do, then the question; No goes on.
    {
        entries::strSchrift = QStringLiteral("Frakturix");
        testenv::host().answerMessage(ui::vbNo);
        mapview::PressSteps steps;
        EXPECT_TRUE(steps(fail(2001)));
        const ui::TestUiHost::Shown* shown = testenv::host().lastMessage();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->text.startsWith(QStringLiteral("Frakturix\nDiese Schriftart ist auf diesem Computer nicht "
                                                          "vorhanden.")));
        EXPECT_TRUE(shown->text.endsWith(QStringLiteral("\r\n\n Wollen Sie die Karte entladen?\n  Wenn Sie abbrechen "
                                                        "wählen,\n  wird VELKOR beendet.")));
        EXPECT_EQ(shown->title, QStringLiteral("Programmfehler  2090 beim Lesen der Tabelle."));
        EXPECT_EQ(shown->style, ui::vbYesNoCancel + ui::vbExclamation + ui::vbDefaultButton2);
    }
    // 91: the table reopened and the map redrawn before the question; Yes
    // closes the map once the event is over.
    {
        mapview::Delete_Regions();
        int regionsAtQuestion = -1;
        Observe observe([&] { regionsAtQuestion = mapview::regionCount(); });
        testenv::host().answerMessage(ui::vbYes);
        mapview::PressSteps steps;
        EXPECT_FALSE(steps(fail(91)));
        EXPECT_EQ(steps.left, Left::Ended);
        EXPECT_GT(regionsAtQuestion, 0);
        EXPECT_TRUE(::Map.loaded());
        QCoreApplication::processEvents();
        EXPECT_FALSE(::Map.loaded());
    }
    (void)map;
}

// --- marking entries -----------------------------------------------------

TEST(MarkObj, MarksAreTogglesInTypCheckedInTheFile)
{
    nextMapSql = {pointTableSql(QStringLiteral("Flaeche1"), {{10, 10}, {60, 10}, {60, 40}}),
                  pointTableSql(QStringLiteral("Linie1"), {{10, 10}, {60, 10}})};
    forms::Map& map = mapWith({text(QStringLiteral("TextA"), QStringLiteral("A"), 100, 100),
                               text(QStringLiteral("TextB"), QStringLiteral("B"), 300, 100),
                               {QStringLiteral("Flaeche1"), QString(), QStringLiteral("Arial"), 0, 0, 15, 0, 10, 10, 1, 1, 40},
                               {QStringLiteral("Linie1"), QString(), QStringLiteral("Arial"), 0, 0, 15, 0, 10, 10, 1, 1, 4}});
    dao::Recordset rs = doc::rsMapData;
    const auto mark = [&](const char* bookmark) {
        rs.setBookmark(QString::fromLatin1(bookmark));
        ::Tbl->Tag = QStringLiteral("Clean");
        mapview::Delete_Regions();
        map.Mark_Obj();
        EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
        EXPECT_GT(mapview::regionCount(), 0);  // redrawn
        EXPECT_EQ(map.Lesezeichen, QString::fromLatin1(bookmark));
    };
    const auto typs = [](std::initializer_list<const char*> list) {
        QStringList out{QStringLiteral("-2")};
        for (const char* t : list)
            out << QString::fromLatin1(t);
        return out;
    };
    // The buttons for aligning marked entries.
    const auto alignShown = [] {
        QAction* button = mainwindow::toolbarButton(QStringLiteral("links"));
        return button && button->isVisible();
    };
    mark("2");  // A
    EXPECT_EQ(typsInFile(), typs({"200", "0", "40", "4"}));
    EXPECT_FALSE(alignShown());  // one mark: nothing to align yet
    EXPECT_TRUE(frmMDI->mnuAdGroup->Enabled());
    mark("3");  // B
    EXPECT_EQ(typsInFile(), typs({"100", "200", "40", "4"}));
    EXPECT_TRUE(alignShown());
    EXPECT_EQ(mapview::nMarkedCount, 2);
    mark("3");  // B again: no row is the last marked one
    EXPECT_EQ(typsInFile(), typs({"100", "0", "40", "4"}));
    mark("2");
    EXPECT_EQ(typsInFile(), typs({"0", "0", "40", "4"}));
    EXPECT_EQ(mapview::nMarkedCount, 0);
    mark("4");  // an area with smoothed corners
    EXPECT_EQ(typsInFile(), typs({"0", "0", "240", "4"}));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    rs.setBookmark(QStringLiteral("5"));
    testenv::host().answerMessage(ui::vbOK);
    map.Mark_Obj();
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Ein Polygon kann nicht markiert werden.")});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral(" markieren"));
    EXPECT_EQ(typsInFile(), typs({"0", "0", "240", "4"}));
}

TEST(MarkObj, AHiddenEntryAndTheHeaderRowAreRefused)
{
    forms::Map& map = mapWith({{QString(QStringLiteral("Plan")) + QChar(31), QStringLiteral("A1"), QStringLiteral("Arial"), 0, 0,
                                15, 0, 10, 10, 50, 50, -16}});
    dao::Recordset rs = doc::rsMapData;
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    rs.setBookmark(QStringLiteral("2"));
    map.Mark_Obj();
    rs.MoveFirst();
    map.Mark_Obj();
    EXPECT_EQ(typsInFile(), (QStringList{QStringLiteral("-2"), QStringLiteral("-16")}));
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{QStringLiteral("Ein ausgeblendeter Eintrag kann nicht markiert werden."),
                           QStringLiteral("Die erste Zeile der Tabelle beschreibt die Karte und kann nicht markiert "
                                          "werden.")}));
    EXPECT_EQ(mapview::nMarkedCount, 0);
}

// Without a current row (its entry was just deleted) the active entry is
// toggled, and only it: a failed read of the gone row must not have its Typ
// written into another row. The header row is never marked.
TEST(MarkObj, WithoutACurrentRowTheActiveEntryAloneIsToggled)
{
    const struct {
        const char* active;
        QStringList typs;
        QStringList messages;
    } cases[] = {
        {"1", {QStringLiteral("-2"), QStringLiteral("0")},
         {QStringLiteral("Die erste Zeile der Tabelle beschreibt die Karte und kann nicht markiert werden.")}},
        {"3", {QStringLiteral("-2"), QStringLiteral("200")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        forms::Map& map = mapWith({text(QStringLiteral("TextA"), QStringLiteral("A"), 100, 100),
                                   text(QStringLiteral("TextB"), QStringLiteral("B"), 300, 100)});
        dao::Recordset rs = doc::rsMapData;
        rs.setBookmark(QStringLiteral("2"));
        rs.Delete();
        map.Lesezeichen = QString::fromLatin1(c.active);
        testenv::host().answerMessage(ui::vbOK);
        map.Mark_Obj();
        EXPECT_EQ(typsInFile(), c.typs);
        EXPECT_EQ(testenv::host().messages(), c.messages);
        EXPECT_EQ(mapview::nMarkedCount, c.messages.isEmpty() ? 1 : 0);
        testenv::host().reset();
    }
}

// Marking toggles the mark of a shown entry of any kind and state and keeps
// its kind; a hidden one (a hidden Typ 0 is -100) is refused and unchanged.
TEST(MarkObj, EveryKindInEveryStateTogglesItsMarkOrIsRefusedWhenHidden)
{
    for (int kind : {0, 1, 2, 3, 7, 9}) {
        const struct {
            int stored, after;
        } cases[] = {{kind, kind + 200}, {kind + 100, kind}, {kind + 200, kind}, {kind == 0 ? -100 : -kind, 0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.stored);
            forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300, c.stored)});
            const bool hidden = c.stored < 0;
            if (hidden)
                testenv::host().answerMessage(ui::vbOK);
            doc::rsMapData.setBookmark(QStringLiteral("2"));
            map.Mark_Obj();
            EXPECT_EQ(typsInFile(), (QStringList{QStringLiteral("-2"), QString::number(hidden ? c.stored : c.after)}));
            EXPECT_EQ(testenv::host().messages(),
                      hidden ? QStringList{QStringLiteral("Ein ausgeblendeter Eintrag kann nicht markiert werden.")}
                             : QStringList{});
            testenv::host().reset();
        }
    }
}

// --- where a waiting text is stored -------------------------------------

// The header row describes the map. A box left shown with a changed text
// while the active entry became the first row (a reopened table makes it
// so) stores nothing there: the header keeps its paths and sizes.
TEST(TextStore, ABoxStandingForTheHeaderRowWritesNothingIntoIt)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    const QStringList before = rowsInFile(entryDbPath(), "*");
    map.Text2->setPlainText(QStringLiteral("Zwei"));
    map.Text2->Tag = QStringLiteral("Change");
    map.Text2->show();
    map.Lesezeichen = QStringLiteral("1");
    doc::rsMapData.setBookmark(QStringLiteral("1"));
    mapview::Store_WaitingText();
    EXPECT_EQ(rowsInFile(entryDbPath(), "*"), before);
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_FALSE(mapview::textWaiting());
    EXPECT_EQ(testenv::host().messages(), QStringList());
}

TEST(TextStore, ANewTextAtItsBoxAChangedOneAtItsOwnPosition)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    map.Lesezeichen = QStringLiteral("2");
    map.Text2->move(196, 96);  // activation puts the box up and left of the entry
    map.Text2->Tag = QStringLiteral("Neu");
    EXPECT_EQ(mapview::Text_StorePoint(), QPoint(196, 96));
    map.Text2->Tag = QStringLiteral("Change");
    for (float bzf : {1.0f, 2.0f}) {
        map.Bzf = bzf;
        for (int store = 0; store < 3; ++store) {
            const QPoint at = mapview::Text_StorePoint();
            ASSERT_TRUE(mapview::Get_MapKoord(at.x(), at.y()));
            EXPECT_EQ(mapview::nMapX, 200) << bzf;
            EXPECT_EQ(mapview::nMapY, 100) << bzf;
        }
    }
}

TEST(TextStore, ClickAndRightReleaseStoreAWaitingText)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    map.Lesezeichen = QStringLiteral("2");  // the box's entry, not the header
    map.Text2->show();
    struct Case {
        const char* tag;
        const char* text;
        bool stored;
    };
    const Case cases[] = {
        {"Change", " Zwei ", true}, {"Neu", "Drei", true}, {"Neu", "   ", false},
        {"Old", "Vier", false},     {"Text2", "Fünf", false},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        map.Text2->setPlainText(QString::fromUtf8(c.text));
        map.Text2->Tag = QString::fromLatin1(c.tag);
        map.Form_Click();
        EXPECT_EQ(clipboardText(), c.stored ? QString::fromUtf8(c.text) : QStringLiteral("vorher")) << c.tag;
        EXPECT_FALSE(map.Text2->isHidden());
    }
    EXPECT_EQ(frmMDI->HelpContextID, 20);
    // F1 after a click opens the program's own manual.
    EXPECT_EQ(vb::App::HelpFile(), help::mainHelpFile());

    // The right release confirms as Enter with a modifier does: the text
    // trimmed on the clipboard, the box hidden with nothing pending.
    map.Text2->setPlainText(QStringLiteral(" Sechs "));
    map.Text2->Tag = QStringLiteral("Change");
    frmMDI->PolyDraw = -1;
    map.Form_MouseUp(2, 0, 50, 50);
    EXPECT_EQ(clipboardText(), QStringLiteral("Sechs"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Text2"));
    EXPECT_EQ(frmMDI->mnuObjItem->Caption(), QStringLiteral("Objekt erstellen"));
}

// --- the release, click and double click ---------------------------------

TEST(MouseRelease, TheFirstRightReleaseAfterStartOpensTheInsertPopup)
{
    forms::Map& map = mapWith({});
    testenv::host().dismissPopup();
    map.Form_MouseUp(2, 0, 90, 90);
    EXPECT_EQ(testenv::host().popups().size(), 1);
    EXPECT_EQ(frmMDI->PolyDraw, -1);
}

TEST(MouseRelease, OrderOfTests)
{
    forms::Map& map = mapWith({});
    // Magnifier on: only the drag count.
    map.Lupe = true;
    map.nDragMoves = 3;
    map.XCross = 7;
    map.Form_MouseUp(1, 1, 30, 40);
    EXPECT_EQ(map.nDragMoves, 0);
    EXPECT_EQ(map.XCross, 7);
    map.Lupe = false;
    // Shift with the left button: the insertion point only.
    map.Form_MouseUp(1, 1, 30.5f, 41.5f);
    EXPECT_EQ(map.XCross, 30);
    EXPECT_EQ(map.YCross, 42);
    // Shift with the right button: a picture there (the file dialog, cancelled); no pop-up.
    testenv::host().cancelFile();
    map.Form_MouseUp(2, 1, 60, 70);
    EXPECT_EQ(map.XCross, 60);
    ASSERT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), 1);
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File)[0].title, QStringLiteral("Bildsymbol in die Karte laden"));
    EXPECT_EQ(map.imgBild->pos(), QPoint(60, 70));
    EXPECT_EQ(frmMDI->mnuObjItem->Caption(), QStringLiteral("Objekt erstellen"));
    // A left release changes nothing more.
    map.Form_MouseUp(1, 0, 90, 90);
    EXPECT_EQ(map.XCross, 60);
    // The right release of the press that finished a drawing.
    frmMDI->PolyDraw = 0;
    map.Form_MouseUp(2, 0, 90, 90);
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_EQ(frmMDI->mnuObjItem->Caption(), QStringLiteral("Objekt erstellen"));
    // Right release on the empty map: the insert pop-up and the text toolbar.
    testenv::host().dismissPopup();
    map.Form_MouseUp(2, 0, 90, 90);
    EXPECT_EQ(frmMDI->mnuObjItem->Caption(), QStringLiteral("Objekt einfügen"));
    ASSERT_EQ(testenv::host().popups().size(), 1);
    EXPECT_EQ(testenv::host().popups()[0].at, QCursor::pos());
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Text"));
    // Grid-square wizard with the corners picked on the map.
    ::frmRaster->optMap->setChecked(true);
    ::frmRaster->Tag = QStringLiteral("1");
    map.Form_MouseUp(1, 0, 120, 130);
    EXPECT_EQ(::frmRaster->Tag, QStringLiteral("New"));
    EXPECT_EQ(::frmRaster->X_End, 120);
    EXPECT_EQ(::frmRaster->Y_End, 130);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(MouseRelease, QtEventsGiveReleaseClickAndDoubleClick)
{
    forms::Map& map = mapWith({});
    frmMDI->HelpContextID = 0;
    QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    EXPECT_EQ(frmMDI->HelpContextID, 20);  // the click
    EXPECT_EQ(map.XCross, 50);

    // A double click while the active entry is no line or area only leaves
    // the vertex mode.
    frmMDI->HelpContextID = 0;
    map.PolyAkt = true;
    QTest::mouseDClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(80, 90));
    EXPECT_FALSE(map.PolyAkt);
}
