// Dragging the map window's controls with the pointer: the text box and a
// marked group moved by the pointer's travel, a hidden entry chosen in the
// table moved as a shown one, a waiting text stored first,
// the reference point dragged from a Ctrl press, the drop dispatch on the
// map and its error box, and every way of cancelling a drag.
#include "InPlaceFixture.h"
#include "entries/Activation.h"
#include "entries/GotoEntry.h"
#include "entries/LineAreaWindows.h"
#include "entries/TextEntry.h"
#include "exchange/NotePad.h"
#include "exchange/frmClipboard.h"
#include "exchange/NoteText.h"
#include "analysis/PopulationWindows.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/EntryRegions.h"
#include "platform/dao/DataControl.h"
#include "platform/ui/Clipboard.h"
#include "support/TestEnv.h"
#include "support/VertexEditorFixture.h"
#include "table/Tbl.h"

#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace inplace;

namespace {

// Xmap|Ymap of a row.
QString place(int row)
{
    return field(row, "\"Xmap\"||'|'||\"Ymap\"");
}

QString at(int x, int y)
{
    return QString::number(x) + u'|' + QString::number(y);
}

using DragDrop = InPlace;

}  // namespace

// --- drops ---------------------------------------------------------------

TEST_F(DragDrop, TheBoxMovesByThePointersTravelWhereverItWasGrabbed)
{
    for (const QPoint grab : {QPoint(2, 3), QPoint(25, 9)}) {
        SCOPED_TRACE(grab.x());
        forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
        press(map, 202, 102, 0, true);  // activates the text
        ASSERT_FALSE(map.Text2->isHidden());
        const QPoint box = map.Text2->pos();
        const QSize size = map.Text2->size();
        pressAt(map, box + grab);
        EXPECT_TRUE(map.Text2->isHidden());
        EXPECT_TRUE(map.drag().active());
        EXPECT_EQ(QWidget::mouseGrabber(), &map);
        EXPECT_EQ(frmMDI->InfoBar->Tag, QStringLiteral("Dg"));

        // The outline of the box's size follows the pointer.
        moveTo(map, box + grab + QPoint(30, 20));
        EXPECT_EQ(map.drag().outline(), QRect(box + QPoint(30, 20), size));
        // Drawn over the screen only: what the window shows differs from its
        // screen image along the outline's left edge.
        const QRect r = map.drag().outline();
        const QImage shown = map.grab().toImage();
        const QImage screen = map.surface().screenImage();
        int drawn = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            drawn += (shown.pixel(r.left(), y) | 0xff000000u) != (screen.pixel(r.left(), y) | 0xff000000u);
        EXPECT_GT(drawn, 2);

        releaseAt(map, box + grab + QPoint(40, 25));
        EXPECT_FALSE(map.drag().active());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_TRUE(map.drag().outline().isEmpty());
        EXPECT_EQ(map.Text2->pos(), box + QPoint(40, 25));
        EXPECT_FALSE(map.Text2->isHidden());
        EXPECT_TRUE(map.Text2->isEnabled());
        // The entry from its own place, by the same travel.
        EXPECT_EQ(place(1), at(240, 125));
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

TEST_F(DragDrop, AWaitingTextIsStoredFirstAtItsOldPlace)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 400, 300)});
    // A new text typed into the box, not stored yet.
    map.Text2->Tag = QStringLiteral("Neu");
    entries::Text_Eintrag(70, 60);
    QTest::keyClicks(map.Text2, QStringLiteral(" Drossel "));
    ASSERT_EQ(map.Text2->Tag, QStringLiteral("Neu"));
    ASSERT_EQ(rows().size(), 2);
    pressAt(map, QPoint(75, 65));
    ASSERT_TRUE(map.drag().active());
    releaseAt(map, QPoint(115, 45));
    ASSERT_EQ(rows().size(), 3);
    EXPECT_EQ(rows().last().trimmed(), QStringLiteral("Drossel"));
    EXPECT_EQ(ui::clipboardText(), QStringLiteral("Drossel"));
    // Stored at the box's corner, then moved by the travel with its box.
    EXPECT_EQ(place(2), at(110, 40));
    EXPECT_EQ(map.Text2->pos(), QPoint(110, 40));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Text2"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(DragDrop, AMarkedGroupMovesByThePointersTravel)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Zwei"), 300, 160, 200),
                               text(QStringLiteral("Text3"), QStringLiteral("Drei"), 500, 400)});
    press(map, 302, 162, 0, true);
    ASSERT_FALSE(map.Text2->isHidden());
    const QPoint grabbed = map.Text2->pos() + QPoint(4, 4);
    pressAt(map, grabbed);
    ASSERT_TRUE(map.drag().active());
    // The box became the frame around the group.
    EXPECT_GT(map.drag().outline().width(), 100);
    releaseAt(map, grabbed + QPoint(-30, 15));
    EXPECT_EQ(place(1), at(170, 115));
    EXPECT_EQ(place(2), at(270, 175));
    EXPECT_EQ(place(3), at(500, 400));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(DragDrop, TheReferencePointIsDraggedFromACtrlPress)
{
    forms::Map& map = mapWith({});
    newText(map, 50, 40);
    QTest::keyClicks(map.Text2, QStringLiteral("Amsel"));
    pressAt(map, QPoint(300, 200), Qt::ControlModifier);
    EXPECT_EQ(field(1, "\"Xline\"||'|'||\"Yline\""), at(300, 200));
    ASSERT_TRUE(map.drag().active());
    EXPECT_EQ(map.drag().source(), map.imgRfLine);
    EXPECT_FALSE(map.Text2->isHidden());
    moveTo(map, QPoint(330, 230));
    mapview::Delete_Regions();
    // Held 3 pixels off the foot: its corner still ends 8 up and left of the release.
    releaseAt(map, QPoint(353, 263));
    EXPECT_EQ(field(1, "\"Xline\"||'|'||\"Yline\""), at(353, 263));
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(345, 255));
    EXPECT_FALSE(map.imgRfLine->isHidden());
    EXPECT_GT(mapview::regionCount(), 0);  // redrawn
    EXPECT_FALSE(map.Text2->isHidden());

    // Let go over the text box: the box only hides.
    press(map, 600, 500);  // closes the box
    newText(map, 80, 100);
    QTest::keyClicks(map.Text2, QStringLiteral("Meise"));
    pressAt(map, QPoint(400, 300), Qt::ControlModifier);
    ASSERT_TRUE(map.drag().active());
    releaseAt(map, map.Text2->pos() + QPoint(3, 3));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(field(2, "\"Xline\"||'|'||\"Yline\""), at(400, 300));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(DragDrop, AClickOnTheFootPointMarkerLeavesItAndADragMovesItByThePointersTravel)
{
    Row row = text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 200, 60);
    row[9] = 100;  // the foot point
    row[10] = 50;
    const struct {
        QPoint grab;  // in the marker, 14 x 14 with its corner 8 up and left of the foot
        QPoint travel;
        QPoint foot;
    } cases[] = {
        {{0, 0}, {0, 0}, {100, 50}},     {{13, 13}, {0, 0}, {100, 50}},  {{7, 2}, {0, 0}, {100, 50}},
        {{0, 0}, {20, 10}, {120, 60}},   {{13, 4}, {-30, 25}, {70, 75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("grab %1,%2 travel %3,%4")
                         .arg(c.grab.x()).arg(c.grab.y()).arg(c.travel.x()).arg(c.travel.y()).toStdString());
        forms::Map& map = mapWith({row});
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        entries::Activate_Rect();
        ASSERT_FALSE(map.imgRfLine->isHidden());
        ASSERT_EQ(map.imgRfLine->pos(), QPoint(92, 42));
        const QPoint held = map.imgRfLine->pos() + c.grab;
        pressAt(map, held);
        ASSERT_TRUE(map.drag().active());
        if (!c.travel.isNull())
            moveTo(map, held + c.travel / 2);
        releaseAt(map, held + c.travel);
        EXPECT_FALSE(map.drag().active());
        EXPECT_EQ(field(1, "\"Xline\"||'|'||\"Yline\""), at(c.foot.x(), c.foot.y()));
        EXPECT_EQ(map.imgRfLine->pos(), c.foot - QPoint(8, 8));
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

TEST_F(DragDrop, TheReferencePointWithTheVertexEditorOpenMovesTheVertex)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    forms::frmFlKord& editor = vertexeditor::openOn(entryDbPath(), {QStringLiteral("1, 2"), QStringLiteral("3, 4")}, 0);
    ASSERT_TRUE(frmMDI->FlchKord());
    map.Lesezeichen = QStringLiteral("2");
    // Held 3 right of and 5 below its corner; the editor's marker stands for its middle.
    map.footGrab = QPointF(3, 5);
    mapview::Delete_Regions();
    map.Form_DragDrop(map.imgRfLine, 120, 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(vertexeditor::vertices(editor), (QStringList{at(124, 92), QStringLiteral("3|4")}));
    EXPECT_EQ(field(1, "\"Xline\""), QStringLiteral("0"));
    // The editor marks the written vertex: the map redrawn, the marker on it.
    EXPECT_GT(mapview::regionCount(), 0);
    EXPECT_FALSE(map.imgRfLine->isHidden());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The vertex found on the map first, then another row chosen in the editor's
// grid: the marker stands on that row's vertex, and dragging it moves that
// vertex, not the one found before.
TEST_F(DragDrop, TheMarkerDraggedAfterAGridRowMovesTheVertexItMarks)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    forms::frmFlKord& editor = vertexeditor::openOn(entryDbPath(), {QStringLiteral("100, 100"), QStringLiteral("300, 200")}, 0);
    map.Lesezeichen = QStringLiteral("2");
    editor.Repos = true;
    QTableView* grid = editor.TblPoly->view();
    QCoreApplication::processEvents();
    const QModelIndex second = grid->model()->index(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    QCoreApplication::processEvents();
    ASSERT_FALSE(map.imgRfLine->isHidden());
    const QPoint marker = map.imgRfLine->geometry().center();
    EXPECT_LE((marker - QPoint(300, 200)).manhattanLength(), 2);
    map.footGrab = QPointF(map.imgRfLine->width() / 2.0, map.imgRfLine->height() / 2.0);
    mapview::Delete_Regions();
    map.Form_DragDrop(map.imgRfLine, 340, 230);
    QCoreApplication::processEvents();
    EXPECT_EQ(vertexeditor::vertices(editor), (QStringList{QStringLiteral("100|100"), at(340, 230)}));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(DragDrop, AnUnknownSourceOnlyRedraws)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
    const QStringList before = rows("*");
    map.Text2->Tag = QStringLiteral("Change");
    mapview::Delete_Regions();
    map.Form_DragDrop(map.lblPLQ, 100, 100);
    EXPECT_GT(mapview::regionCount(), 0);
    EXPECT_EQ(rows("*"), before);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Change"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(DragDrop, AFailingStoreReportsOnceAndTheCommonEndStillRuns)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Zwei"), 300, 100)});
    // A handle let go while the active row has gone: storing the frame
    // reports the failure in its own box, and the row is no figure.
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    doc::rsMapData.Delete();
    const QStringList before = rows("*");
    map.lblShape->setGeometry(100, 50, 40, 20);
    map.lblShape->setEnabled(false);
    map.HandleNr = 4;
    mapview::Delete_Regions();
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    map.Form_DragDrop(map.lblHandle[4], 150, 80);
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(testenv::host().shown()[0].text.startsWith(QStringLiteral("Error:  3167, ")));
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Keine aktive Figur"));
    EXPECT_TRUE(map.lblShape->isEnabled());
    EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Change"));
    EXPECT_EQ(rows("*"), before);
    EXPECT_GT(mapview::regionCount(), 0);  // the common end redrew
}

// --- cancelling ------------------------------------------------------------

namespace {

enum class Cancel { Esc, ScrollBar, LostGrab };

// Ends the drag in progress without a drop.
void cancelBy(forms::Map& map, Cancel how, QPoint pointer)
{
    switch (how) {
    case Cancel::Esc:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &map, Qt::Key_Escape);
        releaseAt(map, pointer);  // the button let go afterwards
        break;
    case Cancel::ScrollBar:
        ASSERT_FALSE(map.HScroller->isHidden());
        releaseAt(map, map.HScroller->geometry().center());
        break;
    case Cancel::LostGrab: {
        QWidget thief;
        thief.resize(50, 50);
        thief.show();
        thief.grabMouse();
        moveTo(map, pointer + QPoint(5, 5));
        // The button is let go over the other window.
        QTest::mouseRelease(thief.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        thief.releaseMouse();
        break;
    }
    }
}

}  // namespace

TEST_F(DragDrop, CancelledDragsLeaveEveryRowAndTheBoxAsTheyWere)
{
    for (const bool group : {false, true}) {
        for (const Cancel how : {Cancel::Esc, Cancel::ScrollBar, Cancel::LostGrab}) {
            SCOPED_TRACE(int(how) + (group ? 10 : 0));
            forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100, group ? 100 : 0),
                                       text(QStringLiteral("Text2"), QStringLiteral("Zwei"), 300, 160, group ? 200 : 0)},
                                      QSize(3000, 2400));
            press(map, 302, 162, 0, true);
            ASSERT_FALSE(map.Text2->isHidden());
            QTest::keyClick(map.Text2, Qt::Key_S);  // a waiting change
            const QStringList before = rows("*");
            const QRect box = map.Text2->geometry();
            const QString text = boxText(map);
            ASSERT_EQ(map.Text2->Tag, QStringLiteral("Change"));

            pressAt(map, box.topLeft() + QPoint(3, 3));
            ASSERT_TRUE(map.drag().active());
            EXPECT_EQ(map.Text2->geometry() != box, group);  // the group's frame
            moveTo(map, box.topLeft() + QPoint(60, 40));
            cancelBy(map, how, box.topLeft() + QPoint(60, 40));
            EXPECT_FALSE(map.drag().active());
            EXPECT_NE(QWidget::mouseGrabber(), &map);
            EXPECT_TRUE(map.drag().outline().isEmpty());
            EXPECT_EQ(rows("*"), before);
            EXPECT_EQ(map.Text2->geometry(), box);
            EXPECT_FALSE(map.Text2->isHidden());
            EXPECT_EQ(boxText(map), text);
            EXPECT_EQ(map.Text2->Tag, QStringLiteral("Change"));
            EXPECT_TRUE(testenv::host().messages().isEmpty());
        }
    }
}

TEST_F(DragDrop, TheBoxOverTheMainWindowsBackgroundAsksToDeleteItsEntry)
{
    forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100),
                               text(QStringLiteral("Text2"), QStringLiteral("Zwei"), 300, 160)});
    // Free background right of the map's window.
    const QRect frame = mapfixture::frameOf(map)->geometry();
    const QPoint free(frame.right() + 100, frame.top() + 100);
    ASSERT_LT(free.x(), frmMDI->mdiArea->viewport()->width());
    const QPoint background = frmMDI->mdiArea->viewport()->mapTo(frmMDI.get(), free);
    const auto overBackground = [&] { QTest::mouseMove(frmMDI->windowHandle(), background); };

    const QString question = QStringLiteral("\n Dieser Eintrag wurde über den Rand der Anwendung "
                                            "hinausbewegt.\n  Soll er gelöscht werden?");
    for (const int answer : {ui::vbNo, ui::vbYes}) {
        press(map, 600, 350);  // closes the box
        press(map, 302, 162, 0, true);
        ASSERT_FALSE(map.Text2->isHidden());
        // A stored text leaves the box shown under the rest tag.
        QTest::keyClick(map.Text2, Qt::Key_S);
        map.Form_Click();
        ASSERT_EQ(map.Text2->Tag, QStringLiteral("Text2"));
        ASSERT_FALSE(map.Text2->isHidden());
        const QStringList before = rows("*");
        const QRect box = map.Text2->geometry();
        const QString eintrag = field(2, "\"Eintrag\"");

        pressAt(map, box.topLeft() + QPoint(3, 3));
        ASSERT_TRUE(map.drag().active());
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        overBackground();
        ASSERT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().lastMessage()->text, eintrag + question);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneintrag"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
        EXPECT_FALSE(map.drag().active());
        releaseAt(map, map.mapFrom(frmMDI.get(), background));
        EXPECT_NE(QWidget::mouseGrabber(), &map);
        if (answer == ui::vbNo) {
            EXPECT_EQ(rows("*"), before);
            EXPECT_EQ(map.Text2->geometry(), box);
            EXPECT_FALSE(map.Text2->isHidden());
            EXPECT_EQ(map.Text2->Tag, QStringLiteral("Text2"));
        } else {
            EXPECT_EQ(rows(), (QStringList{QString(), QStringLiteral("Eins")}));
            EXPECT_TRUE(map.Text2->isHidden());
            EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
        }
    }
    EXPECT_EQ(testenv::host().messages().size(), 1);
}


// Every road that starts a new text while a picture is the active entry:
// the box alone shows the new entry, and after a key typed into another
// window a drag of the box moves the new row by the pointer's travel, a
// move the undo item names.
TEST_F(DragDrop, ANewTextStartedOverAnActivePictureIsWhatTheDragMoves)
{
    enum class Road { Menu, MenuTyped, TextWindow, Clipboard };
    for (const Road road : {Road::Menu, Road::MenuTyped, Road::Clipboard}) {
        SCOPED_TRACE(int(road));
        forms::Map& map = mapWith({text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100)});
        // The picture entry before: its control over the map.
        map.imgBild->setGeometry(14, 7, 600, 400);
        map.imgBild->Tag = QStringLiteral("Old");
        map.imgBild->show();
        map.XCross = 300;
        map.YCross = 150;
        if (road == Road::TextWindow) {
            exchange::NewTextWindow();
            forms::frmNotePad* window = exchange::currentNotePad();
            ASSERT_NE(window, nullptr);
            window->Text1->setPlainText(QStringLiteral("Amsel"));
            QTextCursor all = window->Text1->textCursor();
            all.select(QTextCursor::Document);
            window->Text1->setTextCursor(all);
        }
        if (road == Road::Clipboard) {
            ::frmClipboard->showText(QStringLiteral("Amsel"));
            ::frmClipboard->btnInsert_Click();
        } else {
            frmMDI->mnuTextEintrag->trigger();
        }
        if (road == Road::MenuTyped)
            QTest::keyClicks(map.Text2, QStringLiteral("Fink"));
        ASSERT_EQ(rows().size(), 3);
        ASSERT_FALSE(map.Text2->isHidden());
        EXPECT_TRUE(map.imgBild->isHidden());
        // Another window takes the keyboard and a key.
        frmMDI->mnuPopParm->trigger();
        QTest::keyClick(::frmPopOptions.get(), Qt::Key_A);
        const QStringList was = place(2).split(u'|');
        const QPoint box = map.Text2->pos();
        pressAt(map, box + QPoint(3, 3));
        ASSERT_TRUE(map.drag().active());
        moveTo(map, box + QPoint(27, 9));
        releaseAt(map, box + QPoint(52, 16));
        EXPECT_EQ(place(2), at(was[0].toInt() + 49, was[1].toInt() + 13));
        EXPECT_EQ(rows().size(), 3);
        EXPECT_EQ(frmMDI->mnuReset->text(), QStringLiteral("Rückgängig: Verschieben"));
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ::frmPopOptions.unload();
        ::frmClipboard.unload();
        for (forms::frmNotePad* w : exchange::textWindows())
            w->close();
    }
}

// A hidden entry chosen in the table shows its control; a drag of it moves
// the entry by the pointer's travel and leaves it hidden, whatever its kind,
// and the move can be undone.
TEST_F(DragDrop, AHiddenEntryChosenInTheTableMovesByThePointersTravel)
{
    struct Case {
        const char* name;
        Row row;
        int column;  // where the drag begins inside the control
    };
    const Case cases[] = {
        {"picture", {QStringLiteral("Bild1"), QStringLiteral("Bild.bmp"), QStringLiteral("-"), 0, 0, 15, 0, 300, 200, 0, 0, -5}, 6},
        {"figure", {QStringLiteral("Figur1"), QStringLiteral("Teich"), QStringLiteral("F 1"), 10, 12, 14, 0, 500, 300, 80, 60, -20}, 10},
        {"text", text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100, -100), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(40, 30, QImage::Format_RGB888);
        picture.fill(qRgb(0, 128, 255));
        const QString folder = testenv::tempDir();
        ASSERT_TRUE(picture.save(folder + QStringLiteral("/Bild.bmp")));
        nextMapFolder = folder;
        forms::Map& map = mapWith({c.row});
        // The row chosen in the table.
        selectEntry(map, c.row[0].toString());
        entries::Goto_Eintrag();
        QWidget* control = nullptr;
        for (QWidget* w : {static_cast<QWidget*>(map.imgBild), static_cast<QWidget*>(map.lblShape),
                           static_cast<QWidget*>(map.Text2)})
            if (!w->isHidden())
                control = w;
        ASSERT_NE(control, nullptr);
        const QStringList was = place(1).split(u'|');
        const QPoint from = control->pos() + QPoint(c.column, 4);
        pressAt(map, from);
        ASSERT_TRUE(map.drag().active());
        moveTo(map, from + QPoint(20, 8));
        releaseAt(map, from + QPoint(37, 21));
        EXPECT_EQ(place(1), at(was[0].toInt() + 37, was[1].toInt() + 21));
        EXPECT_EQ(field(1, "\"Typ\""), c.row[11].toString());
        EXPECT_EQ(rows().size(), 2);
        EXPECT_EQ(frmMDI->mnuReset->text(), QStringLiteral("Rückgängig: Verschieben"));
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

// A control left over another row made active without its activation (the
// box of a text, the picture, the frame of a figure while the active row is
// of another kind) is taken away by the press instead of being dragged: its
// drop would have written the other row.
TEST_F(DragDrop, APressOnAControlLeftFromAnotherEntryTakesItAwayAndMovesNothing)
{
    const Row rowsOfMap[] = {
        {QStringLiteral("Bild1"), QStringLiteral("Bild.bmp"), QStringLiteral("-"), 0, 0, 15, 0, 300, 200, 0, 0, 5},
        {QStringLiteral("Figur1"), QStringLiteral("Teich"), QStringLiteral("F 1"), 10, 12, 14, 0, 500, 300, 80, 60, 20},
        text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100),
    };
    for (int shown = 0; shown < 3; ++shown) {
        SCOPED_TRACE(shown);
        QImage picture(40, 30, QImage::Format_RGB888);
        picture.fill(qRgb(0, 128, 255));
        const QString folder = testenv::tempDir();
        ASSERT_TRUE(picture.save(folder + QStringLiteral("/Bild.bmp")));
        nextMapFolder = folder;
        forms::Map& map = mapWith({rowsOfMap[0], rowsOfMap[1], rowsOfMap[2]});
        selectEntry(map, rowsOfMap[shown][0].toString());
        entries::Goto_Eintrag();
        QWidget* control = shown == 0 ? static_cast<QWidget*>(map.imgBild)
                           : shown == 1 ? static_cast<QWidget*>(map.lblShape)
                                        : static_cast<QWidget*>(map.Text2);
        ASSERT_FALSE(control->isHidden());
        // Another kind's row becomes the active entry, the control left.
        selectEntry(map, rowsOfMap[shown == 0 ? 2 : 0][0].toString());
        const QStringList before = rows("\"Xmap\"||'|'||\"Ymap\"");
        const QPoint from = control->pos() + QPoint(6, 4);
        pressAt(map, from);
        EXPECT_FALSE(map.drag().active());
        moveTo(map, from + QPoint(20, 8));
        releaseAt(map, from + QPoint(37, 21));
        EXPECT_TRUE(control->isHidden());
        EXPECT_EQ(rows("\"Xmap\"||'|'||\"Ymap\""), before);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}
