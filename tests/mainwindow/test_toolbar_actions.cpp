// The toolbar's release: both hit tests against their edge cases, and the
// actions of the keys on an open map, by the handler and by real mouse
// events on the buttons.
#include "document/EntryDatabase.h"
#include "entries/ColourWindow.h"
#include "entries/EntryCommands.h"
#include "entries/LineAreaWindows.h"
#include "entries/frmDigi.h"
#include "entries/LinesAreas.h"
#include "entries/WidthWindow.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "support/MenuWatch.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace redrawfixture;
using mainwindow::ButtonBox;

namespace {

ui::Toolbar& bar()
{
    return *frmMDI->Toolbar1;
}

// A release at the middle of the button with this key.
void click(const QString& key, int button = 1)
{
    ui::ToolbarButton& b = bar().Buttons(key);
    bar().sync();
    QApplication::processEvents();  // the toolbar lays its shown buttons out
    mainwindow::Toolbar1_MouseUp(button, 0, float(b.Left() + b.Width() / 2.0), float(b.Top() + b.Height() / 2.0));
}


forms::Map& openThree()
{
    // The picture as large as the header says, so closing asks nothing.
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50),
                               text(QStringLiteral("Text2"), QStringLiteral("Drossel"), 200, 120),
                               text(QStringLiteral("Text3"), QStringLiteral("Meise"), 300, 200)},
                              QSize(1000, 750));
    // The map window is the active child, as when the user works in it.
    frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ui::formFrame(&map)));
    QApplication::processEvents();
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    return map;
}

// The text layout for the active entry.
void editText(forms::Map& map, const QString& id)
{
    selectEntry(map, id);
    mainwindow::Set_Toolbar(true, 1);
}

QString panel(int i)
{
    return frmMDI->InfoBar->panelText(i);
}

}  // namespace

TEST(ToolbarHitTests, ReleaseFollowsTheEdges)
{
    // A row: 1 [0,100], 2 [100,200], 3 hidden, 4 [300,400]; a second row
    // below from top 60 (5 and 6) for the wrapped toolbar.
    const QList<ButtonBox> row = {{true, 0, 0, 100, 50}, {true, 100, 0, 100, 50}, {false, 200, 0, 100, 50},
                                  {true, 300, 0, 100, 50}};
    QList<ButtonBox> wrapped = row;
    wrapped.append({true, 0, 60, 100, 50});
    wrapped.append({true, 100, 60, 100, 50});
    const QList<ButtonBox> column = {{true, 0, 0, 100, 50}, {true, 0, 50, 100, 50}, {true, 0, 120, 100, 50}};
    // A column expanded by its extension button: 4 and 5 in a second column
    // from left 110.
    QList<ButtonBox> expanded = column;
    expanded.append({true, 110, 0, 100, 50});
    expanded.append({true, 110, 50, 100, 50});
    const struct {
        const char* what;
        const QList<ButtonBox>* boxes;
        int align;
        double x, y;
        int hit;
    } cases[] = {
        {"left edge of 2 misses it, 1's right edge hits", &row, 1, 100, 10, 1},
        {"right edge of 2 hits", &row, 1, 200, 10, 2},
        {"inside 4, bottom row", &row, 2, 350, 10, 4},
        {"gap of a hidden button", &row, 1, 250, 10, 0},
        {"behind the last button", &row, 1, 450, 10, 0},
        {"left edge of the first button", &row, 1, 0, 10, 0},
        {"above every top", &row, 1, 50, -1, 0},
        {"wrapped: the upper row", &wrapped, 1, 150, 10, 2},
        {"wrapped: the lower row", &wrapped, 1, 150, 70, 6},
        {"column: y alone, far to the right", &column, 3, 5000, 60, 2},
        {"column at the right: top edge of 2 misses", &column, 4, 50, 50, 1},
        {"column: gap between 2 and 3", &column, 3, 50, 110, 0},
        {"expanded: the first column", &expanded, 3, 50, 20, 1},
        {"expanded: the first column, below the second's last", &expanded, 3, 50, 130, 3},
        {"expanded: the second column", &expanded, 3, 150, 70, 5},
        {"expanded: below the second column's last", &expanded, 3, 150, 130, 0},
        {"expanded at the right: the first column", &expanded, 4, 50, 70, 2},
        {"not docked", &row, 0, 150, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::releaseHit(*c.boxes, c.align, c.x, c.y), c.hit) << c.what;
}

TEST(ToolbarHitTests, MoveTakesTheLastLeadingEdgeBeforeTheMouse)
{
    const QList<ButtonBox> row = {{true, 0, 0, 100, 50}, {true, 100, 0, 100, 50}, {false, 200, 0, 100, 50},
                                  {true, 300, 0, 100, 50}};
    const QList<ButtonBox> column = {{true, 0, 0, 100, 50}, {true, 0, 50, 100, 50}};
    // Wrapped or expanded: a second row (3, 4) and a second column (3, 4).
    QList<ButtonBox> rows = row;
    rows.append({true, 0, 60, 100, 50});
    rows.append({true, 100, 60, 100, 50});
    QList<ButtonBox> columns = column;
    columns.append({true, 110, 0, 100, 50});
    columns.append({true, 110, 50, 100, 50});
    const struct {
        const char* what;
        const QList<ButtonBox>* boxes;
        bool vertical;
        double x, y;
        int hit;
    } cases[] = {
        {"right of the last button: the last", &row, false, 9000, 10, 4},
        {"in the hidden button's gap: the one before", &row, false, 250, 10, 2},
        {"exactly on the first left edge: none", &row, false, 0, 10, 0},
        {"left of everything: none", &row, false, -5, 10, 0},
        {"far below the only row: its button", &row, false, 150, 9000, 2},
        {"two rows: the upper one", &rows, false, 150, 10, 2},
        {"two rows: the lower one", &rows, false, 150, 70, 6},
        {"two columns: the first one", &columns, true, 50, 70, 2},
        {"two columns: the second one", &columns, true, 150, 20, 3},
        {"vertical: by top edges", &column, true, 9000, 60, 2},
        {"vertical: on the first top edge", &column, true, 50, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::moveHit(*c.boxes, c.vertical, c.x, c.y), c.hit) << c.what;
    // The orientation follows the width comparison alone.
    EXPECT_FALSE(mainwindow::hintsVertical(1000, 1000));
    EXPECT_TRUE(mainwindow::hintsVertical(999, 1000));
}

TEST(ToolbarClicks, TableButtonShowsAndHidesTheTable)
{
    openThree();
    ASSERT_EQ(bar().Buttons(QStringLiteral("Tbl")).Tag(), QStringLiteral("Off"));
    click(QStringLiteral("Tbl"));
    EXPECT_NE(ui::WindowState(Tbl.get()), ui::vbMinimized);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("On"));
    EXPECT_EQ(bar().Buttons(QStringLiteral("Tbl")).Tag(), QStringLiteral("On"));
    click(QStringLiteral("Tbl"));
    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
    EXPECT_EQ(bar().Buttons(QStringLiteral("Tbl")).Tag(), QStringLiteral("Off"));
}

// "Ein" (hidden entries) and "Aktiv" (inactive ones) pop up their submenu
// without the item for the current entry; afterwards that item is as it was:
// without an active entry it stays off.
TEST(ToolbarClicks, TheShowAndActivatePopupsLeaveTheCurrentEntrysItemAsItWas)
{
    const struct {
        const char* key;
        const char* tag;
        ui::MenuItem* forms::frmMDI::* item;
    } cases[] = {{"Vis", "Ein", &forms::frmMDI::mnuObjVisNo}, {"Akt", "Nak", &forms::frmMDI::mnuObjActNo}};
    for (const auto& c : cases) {
        for (const bool enabled : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (enabled ? " on" : " off"));
            openThree();
            ui::ToolbarButton& b = bar().Buttons(QString::fromLatin1(c.key));
            b.setTag(QString::fromLatin1(c.tag));
            b.setVisible(true);
            ui::MenuItem* item = (*frmMDI).*(c.item);
            item->setEnabled(enabled);
            testenv::host().dismissPopup();
            click(QString::fromLatin1(c.key));
            ASSERT_EQ(testenv::host().popups().size(), 1);
            EXPECT_EQ(item->Enabled(), enabled);
            testenv::host().reset();
        }
    }
}

TEST(ToolbarClicks, MagnifierSwitchesOnAndOffAndTheRightButtonOpensTheZoomMenu)
{
    forms::Map& map = openThree();
    ASSERT_GT(mapview::regionCount(), 0);
    ui::ToolbarButton& lupe = bar().Buttons(QStringLiteral("Lupe"));
    click(QStringLiteral("Lupe"));
    EXPECT_EQ(lupe.Tag(), QStringLiteral("ein"));
    EXPECT_EQ(lupe.Value(), 1);
    EXPECT_TRUE(map.Lupe);
    EXPECT_EQ(ui::mousePointer(frmMDI.get()), ui::vbCustom);
    EXPECT_EQ(ui::mousePointer(&bar()), ui::vbCustom);
    EXPECT_EQ(mapview::regionCount(), 0);

    // The right button pops up the zoom menu and keeps the state.
    testenv::host().dismissPopup();
    click(QStringLiteral("Lupe"), 2);
    ASSERT_EQ(testenv::host().popups().size(), 1);
    EXPECT_EQ(testenv::host().popups()[0].menu, QStringLiteral("mnuZoom"));
    EXPECT_EQ(lupe.Tag(), QStringLiteral("ein"));
    EXPECT_TRUE(map.Lupe);

    frmMDI->InfoBar->setPanelText(1, QStringLiteral("Lupe an"));
    click(QStringLiteral("Lupe"), 4);
    EXPECT_EQ(lupe.Tag(), QStringLiteral("aus"));
    EXPECT_EQ(lupe.Value(), 0);
    EXPECT_FALSE(map.Lupe);
    EXPECT_EQ(ui::mousePointer(frmMDI.get()), ui::vbDefault);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(panel(i), QString()) << i;
    // Redrawn: the entries have their regions again.
    EXPECT_EQ(mapview::regionCount(), 3);
}

// Qt's own menu of toolbars (one ticked "Toolbar1", whose unticking hides
// the toolbar) answers no right click on the menu bar or the toolbar.
TEST(ToolbarClicks, NoToolbarMenuOfQtsOwnOnARightClick)
{
    openThree();
    forms::frmMDI& main = *frmMDI;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QMenuBar* menus = main.menuBar();
    const QPoint places[] = {menus->mapTo(&main, QPoint(menus->width() - 5, menus->height() / 2)),
                             bar().mapTo(&main, QPoint(bar().width() - 5, bar().height() / 2))};
    for (const QPoint& at : places) {
        testenv::MenuWatch watch;
        QTest::mouseClick(main.windowHandle(), Qt::RightButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(bar().isVisible());
}

TEST(ToolbarClicks, RightButtonSendsToTheFrontAndTheBack)
{
    forms::Map& map = openThree();
    editText(map, QStringLiteral("Text1"));
    click(QStringLiteral("vor"), 2);
    EXPECT_EQ(idsInFile(entryDbPath()).mid(1),
              (QStringList{QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Text1")}));
    editText(map, QStringLiteral("Text1"));
    click(QStringLiteral("back"), 2);
    EXPECT_EQ(idsInFile(entryDbPath()).mid(1),
              (QStringList{QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3")}));
    // The left button: one layer.
    editText(map, QStringLiteral("Text1"));
    click(QStringLiteral("vor"));
    EXPECT_EQ(idsInFile(entryDbPath()).mid(1),
              (QStringList{QStringLiteral("Text2"), QStringLiteral("Text1"), QStringLiteral("Text3")}));
}

TEST(ToolbarClicks, OkStoresANewTextOnlyForItsTags)
{
    const struct {
        const char* tag;
        bool stored;
    } cases[] = {{"Neu", true}, {"Change", true}, {"Old", false}, {"Text2", false}};
    // Also with a vertex correction open, which "Ok" ends: its end redraws
    // the map and puts the box away, after the text is stored.
    for (const bool correcting : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(correcting ? "vertex correction open" : "alone");
        forms::Map& map = openThree();
        editText(map, QStringLiteral("Text2"));
        ui::setClipboardText(QStringLiteral("vorher"));
        const int before = int(rowsInFile(entryDbPath()).size());
        map.Text2->setPlainText(QStringLiteral("  Wald  "));
        map.Text2->Tag = QString::fromLatin1(c.tag);
        map.Text2->show();
        if (correcting)
            frmFlKord->show();
        ASSERT_EQ(bar().Buttons(1).Key(), QStringLiteral("Ok"));
        ASSERT_FALSE(map.Text2->isHidden());
        click(QStringLiteral("Ok"));
        const QStringList texts = rowsInFile(entryDbPath(), "\"Eintrag\"");
        EXPECT_EQ(ui::clipboardText(), c.stored ? QStringLiteral("Wald") : QStringLiteral("vorher")) << c.tag;
        if (c.tag == QLatin1String("Neu")) {
            EXPECT_EQ(int(texts.size()), before + 1);
            EXPECT_TRUE(texts.last().contains(QStringLiteral("Wald"))) << texts.last().toStdString();
        } else if (c.stored) {
            EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Wald"))) << c.tag;
        } else {
            EXPECT_EQ(int(texts.size()), before) << c.tag;
            EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("Wald"))) << c.tag;
        }
        EXPECT_TRUE(map.Text2->isHidden()) << c.tag;
        EXPECT_FALSE(frmFlKord.loaded()) << c.tag;
        // The normal layout again.
        EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm")) << c.tag;
        EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Map")) << c.tag;
        frmMDI->Karte = false;
        ui::unloadAllForms(ui::vbFormCode, true);
    }
}

// "Ok", and loading another table while an entry is edited, end the editing
// mode: the text layout, its status-bar caption and the colour and width
// windows, whose clicks would change the next current entry, go.
TEST(ToolbarClicks, OkAndATableLoadEndTheEditingModeWithItsToolWindows)
{
    const QString other = testenv::tempDir() + QStringLiteral("/Andere.MDB");
    for (bool load : {false, true}) {
        SCOPED_TRACE(load ? "load" : "Ok");
        forms::Map& map = openThree();
        editText(map, QStringLiteral("Text2"));
        map.Text2->Tag = QStringLiteral("Old");
        map.Text2->show();
        ::frmFarb->show();
        ::frmDrawBreite->show();
        ASSERT_EQ(panel(2), QStringLiteral("Drossel bearbeiten"));
        if (load) {
            makeEntryDb(other, {header(), text(QStringLiteral("Text1"), QStringLiteral("Brücke"), 80, 80)});
            testenv::host().answerFile(other).answerMessage(ui::vbOK);
            frmMDI->mnuTableLoad_Click();
            QCoreApplication::processEvents();
            ASSERT_EQ(rowsInFile(entryDbPath(), "\"Eintrag\"").mid(1), QStringList{QStringLiteral("Brücke")});
            // The map's own entries were kept beside it, and the message said so.
            ASSERT_EQ(testenv::host().messages().size(), 1);
            EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("Die bisherigen Einträge der Karte")));
            testenv::host().reset();
        } else {
            click(QStringLiteral("Ok"));
        }
        EXPECT_TRUE(map.Text2->isHidden());
        EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
        EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Map"));
        EXPECT_EQ(panel(1) + panel(2) + panel(3), QString());
        EXPECT_FALSE(::frmFarb.loaded());
        EXPECT_FALSE(::frmDrawBreite.loaded());
        EXPECT_FALSE(frmMDI->Farbfrm());
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        frmMDI->Karte = false;
        ui::unloadAllForms(ui::vbFormCode, true);
    }
}

// An undo may take away the entry being edited (a paste undone): its box and
// the editing mode go, so that "Ok" stores nothing into another row.
TEST(ToolbarClicks, AnUndoEndsTheEditingModeOfAnEntryItTookAway)
{
    forms::Map& map = openThree();
    const QStringList before = rowsInFile(entryDbPath());
    int snapshot = 0;
    entries::Move_Eintrag(snapshot);
    dao::Recordset& rs = doc::rsMapData;
    rs.AddNew();
    const Row pasted = text(QStringLiteral("Text4"), QStringLiteral("Drossel"), 230, 150);
    for (int i = 0; i < int(pasted.size()); ++i)
        rs.Fields(i) = pasted[i];
    rs.Update();
    editText(map, QStringLiteral("Text4"));
    map.Text2->setPlainText(QStringLiteral("Hütte"));
    map.Text2->Tag = QStringLiteral("Change");
    map.Text2->show();

    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuReset_Click();
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    if (bar().Buttons(1).Key() == QLatin1String("Ok"))
        click(QStringLiteral("Ok"));
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    frmMDI->Karte = false;
}

TEST(ToolbarClicks, DeactivateShowsWhatGoesThenPausesAndDeactivates)
{
    forms::Map& map = openThree();
    editText(map, QStringLiteral("Text2"));
    ui::ToolbarButton& akt = bar().Buttons(QStringLiteral("Akt"));
    ASSERT_EQ(akt.Tag(), QStringLiteral("Akt"));
    struct {
        int mainPointer = -1, mapPointer = -1, image = -1;
        QString p1, p2, p3;
    } during;
    // What the status bar's panels last painted: no events run during the
    // pause, so only a paint before it shows the texts while it lasts.
    struct PaintedTexts : QObject {
        QStringList texts{QString(), QString(), QString()};
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                for (int i = 0; i < 3; ++i)
                    if (watched == frmMDI->InfoBar->panel(i + 1))
                        texts[i] = frmMDI->InfoBar->panelText(i + 1);
            return false;
        }
    } painted;
    for (int i = 1; i <= 3; ++i)
        frmMDI->InfoBar->panel(i)->installEventFilter(&painted);
    QStringList paintedDuring;
    const auto pause = mainwindow::aktPause;
    mainwindow::aktPause = [&] {
        during = {ui::mousePointer(frmMDI.get()), ui::mousePointer(&map), akt.Image(), panel(1), panel(2), panel(3)};
        paintedDuring = painted.texts;
    };
    click(QStringLiteral("Akt"));
    mainwindow::aktPause = pause;
    for (int i = 1; i <= 3; ++i)
        frmMDI->InfoBar->panel(i)->removeEventFilter(&painted);
    EXPECT_EQ(paintedDuring, (QStringList{QStringLiteral("Text2"), QStringLiteral("Drossel"), QStringLiteral("deaktiviert")}));
    EXPECT_EQ(during.mainPointer, ui::vbHourglass);
    EXPECT_EQ(during.mapPointer, ui::vbHourglass);
    EXPECT_EQ(during.image, 42);
    EXPECT_EQ(during.p1, QStringLiteral("Text2"));
    EXPECT_EQ(during.p2, QStringLiteral("Drossel"));
    EXPECT_EQ(during.p3, QStringLiteral("deaktiviert"));
    // "mnuObjActNo" ran: it rebuilds the normal layout (the inactive mark
    // itself comes with the entry lists of the table window).
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Map"));
    EXPECT_EQ(ui::mousePointer(frmMDI.get()), ui::vbDefault);
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
}

// A button shown a moment ago has no place in the bar until the bar lays
// it out: a release on the first button must not land on it.
TEST(ToolbarClicks, AButtonNotYetLaidOutTakesNoRelease)
{
    openThree();
    ui::ToolbarButton& last = bar().Buttons(bar().count());
    last.setVisible(false);
    bar().sync();
    QApplication::processEvents();
    ui::ToolbarButton& first = bar().Buttons(1);
    const double x = first.Left() + first.Width() / 2.0, y = first.Top() + first.Height() / 2.0;
    last.setVisible(true);
    QList<ButtonBox> boxes = mainwindow::toolbarBoxes();
    EXPECT_EQ(mainwindow::releaseHit(boxes, bar().Align(), x, y), 1);
    // Laid out, it takes the releases on its own place.
    QApplication::processEvents();
    boxes = mainwindow::toolbarBoxes();
    ASSERT_TRUE(boxes.last().visible);
    EXPECT_EQ(mainwindow::releaseHit(boxes, bar().Align(), boxes.last().left + boxes.last().width / 2,
                                     boxes.last().top + boxes.last().height / 2),
              bar().count());
    EXPECT_EQ(mainwindow::releaseHit(boxes, bar().Align(), x, y), 1);
}

TEST(ToolbarClicks, FigureTablesAndSeparatorsRunNothing)
{
    openThree();
    const QStringList before = rowsInFile(entryDbPath());
    // A separator of the normal layout.
    ASSERT_EQ(bar().Buttons(6).Style(), ui::ToolbarButton::tbrSeparator);
    bar().sync();
    ui::ToolbarButton& sep = bar().Buttons(6);
    mainwindow::Toolbar1_MouseUp(1, 0, float(sep.Left() + sep.Width() / 2.0), float(sep.Top() + 20));
    // "PKorr" and "FlCalc" on a figure's table.
    entries::strPunkttabelle = QStringLiteral("Figur3");
    for (const char* key : {"PKorr", "FlCalc"}) {
        ui::ToolbarButton& b = bar().Buttons(7);
        b.setKey(QString::fromLatin1(key));
        click(QString::fromLatin1(key));
        b.setKey(QStringLiteral("Linie"));
    }
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    EXPECT_FALSE(frmFlKord.loaded());
}

TEST(ToolbarClicks, AFailingStepShowsTheToolbarBoxAndCancelLeavesTheClick)
{
    // No map window: the first step that needs it fails.
    frmMDI->show();
    QApplication::processEvents();
    mainwindow::Set_Toolbar(false, 0);
    ui::ToolbarButton& b = bar().Buttons(QStringLiteral("Akt"));
    b.setTag(QStringLiteral("Akt"));
    b.setVisible(true);
    testenv::host().answerMessage(ui::vbCancel);
    click(QStringLiteral("Akt"));
    const auto shown = testenv::host().shown(ui::TestUiHost::Kind::Message);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("\nWerkzeugleiste"))) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].title, QStringLiteral("Programmfehler  463"));
    EXPECT_EQ(shown[0].style, ui::vbOKCancel + ui::vbInformation);
    // Cancel: the later steps (the image, the pointers back) did not run.
    EXPECT_EQ(ui::mousePointer(frmMDI.get()), ui::vbHourglass);
    EXPECT_NE(b.Image(), 42);
    EXPECT_FALSE(Map.loaded());
}

TEST(ToolbarClicks, MapButtonWithoutAMapOpensTheMapMenu)
{
    frmMDI->show();
    QApplication::processEvents();
    mainwindow::Set_Toolbar(false, 0);
    click(QStringLiteral("Map"));
    EXPECT_EQ(frmMDI->menuBar()->activeAction(), frmMDI->mnuKarte);
    EXPECT_FALSE(Map.loaded());
}

TEST(ToolbarClicks, RealReleasesAreHandledOnceAndTheButtonsOwnClickRunsNothing)
{
    forms::Map& map = openThree();
    editText(map, QStringLiteral("Text1"));
    bar().sync();
    QApplication::processEvents();
    QWidget* vor = bar().Buttons(QStringLiteral("vor")).widget();
    QTest::mouseClick(vor, Qt::LeftButton);
    EXPECT_EQ(idsInFile(entryDbPath()).mid(1),
              (QStringList{QStringLiteral("Text2"), QStringLiteral("Text1"), QStringLiteral("Text3")}));
    editText(map, QStringLiteral("Text1"));
    bar().sync();
    QApplication::processEvents();
    vor = bar().Buttons(QStringLiteral("vor")).widget();
    QTest::mouseClick(vor, Qt::RightButton);
    EXPECT_EQ(idsInFile(entryDbPath()).mid(1),
              (QStringList{QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Text1")}));
    // The button's own click signal runs nothing.
    const QStringList before = idsInFile(entryDbPath());
    Q_EMIT bar().ButtonClick(bar().Buttons(QStringLiteral("vor")).Index());
    EXPECT_EQ(idsInFile(entryDbPath()), before);
}

// The buttons act on the release before their own handling of it: "Text"
// makes its place a separator of the text layout meanwhile, "Digi" opens the
// digitiser. Neither keeps a pressed look: "Digi" is drawn up while its
// window opens, "Text" is up when the stored text brings the normal layout.
TEST(ToolbarClicks, NoButtonKeepsAPressedLookAfterItsAction)
{
    forms::Map& map = openThree();
    bar().sync();
    QApplication::processEvents();
    auto* digi = qobject_cast<QToolButton*>(bar().Buttons(QStringLiteral("Fd")).widget());
    ASSERT_TRUE(digi && digi->isVisible());
    QTest::mouseMove(digi);
    QTest::mousePress(digi, Qt::LeftButton);
    ASSERT_TRUE(digi->isDown());
    const QImage pressed = digi->grab().toImage();
    // What the button shows when the digitiser's window opens.
    struct AtShow : QObject {
        QToolButton* button;
        QImage shown;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched == ::frmDigi.get())
                shown = button->grab().toImage();
            return false;
        }
    } atShow;
    atShow.button = digi;
    qApp->installEventFilter(&atShow);
    QTest::mouseRelease(digi, Qt::LeftButton);
    qApp->removeEventFilter(&atShow);
    ASSERT_FALSE(atShow.shown.isNull());
    EXPECT_NE(atShow.shown, pressed);
    EXPECT_FALSE(digi->isDown());
    ::frmDigi.unload();

    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    bar().sync();
    QApplication::processEvents();
    auto* text = qobject_cast<QToolButton*>(bar().Buttons(QStringLiteral("Text")).widget());
    ASSERT_TRUE(text && text->isVisible());
    QTest::mouseClick(text, Qt::LeftButton);
    ASSERT_EQ(bar().Buttons(1).Key(), QStringLiteral("Ok"));
    map.Text2->setPlainText(QStringLiteral("Wald"));
    click(QStringLiteral("Ok"));
    bar().sync();
    QApplication::processEvents();
    ASSERT_EQ(bar().Buttons(QStringLiteral("Text")).widget(), text);
    EXPECT_FALSE(text->isDown());
    EXPECT_TRUE(rowsInFile(entryDbPath(), "\"Eintrag\"").join(u'|').contains(QStringLiteral("Wald")));
}

namespace {

// Each row's text and Typ, read from the file.
QStringList textsAndKinds()
{
    return rowsInFile(entryDbPath(), "\"Eintrag\", \"Typ\"");
}

// The rows (text and Typ) not among those of before, joined by " / ".
QString addedRows(const QStringList& before)
{
    QStringList added = textsAndKinds();
    for (const QString& row : before)
        added.removeOne(row);
    return added.join(QStringLiteral(" / "));
}

// A new text by the map's pop-up at this place (twips).
void newTextByPopup(forms::Map& map, float x, float y)
{
    map.Form_MouseDown(2, 0, x, y);
    testenv::host().choosePopup(QStringLiteral("mnuTextEintrag"));
    map.Form_MouseUp(2, 0, x, y);
    testenv::host().reset();
}

}  // namespace

// A toolbar too short for the text layout shows the rest in further columns
// (at a side) or rows (at the top) once its extension button is pressed. A
// new text, placed by the map's pop-up or by "Text", typed and stored by a
// press on "Ok" there, is one unmarked row holding exactly what was typed.
TEST(ToolbarClicks, OkInAnExpandedToolbarStoresTheTypedText)
{
    const struct {
        const char* what;
        int align;
        QSize window;
        bool popup;
    } cases[] = {
        {"at the left, by the pop-up", 3, {700, 330}, true},
        {"at the left, by \"Text\"", 3, {700, 330}, false},
        {"at the right, by the pop-up", 4, {700, 330}, true},
        {"at the top, by the pop-up", 1, {330, 700}, true},
    };
    const QSize mainSize = frmMDI->size();
    // A map smaller than the window, so that the window's new size leaves it
    // as it is.
    Row small = header();
    small[7] = 300;
    small[8] = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::Map& map = openMap({small, text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50)}, QSize(300, 200));
        frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ui::formFrame(&map)));
        frmMDI->setToolbarAlign(c.align);
        frmMDI->resize(c.window);
        mainwindow::setToolbarTag(QString());
        mainwindow::Set_Toolbar(true, 0);
        bar().sync();
        QApplication::processEvents();
        // The bar shows a button it has no room for once its extension
        // button is pressed.
        const auto shown = [](const char* key) {
            QWidget* button = bar().Buttons(QLatin1String(key)).widget();
            auto* more = bar().findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            if (!button->isVisible() && more && more->isVisible()) {
                QTest::mouseClick(more, Qt::LeftButton);
                // The bar grows in steps (animated).
                (void)QTest::qWaitFor([button] { return button->isVisible(); }, 2000);
            }
            return button->isVisible() ? button : nullptr;
        };
        const QStringList before = textsAndKinds();
        if (c.popup) {
            newTextByPopup(map, 1800, 1350);
        } else {
            map.Form_MouseDown(1, 0, 1800, 1350);
            map.Form_MouseUp(1, 0, 1800, 1350);
            QWidget* text = shown("Text");
            ASSERT_TRUE(text);
            QTest::mouseClick(text, Qt::LeftButton);
        }
        bar().sync();
        QApplication::processEvents();
        ASSERT_FALSE(map.Text2->isHidden());
        ASSERT_EQ(bar().Buttons(1).Key(), QStringLiteral("Ok"));
        // "Mark", far down the text layout, in another line than "Ok".
        QWidget* mark = shown("Mark");
        ASSERT_TRUE(mark);
        QWidget* ok = shown("Ok");
        ASSERT_TRUE(ok);
        ASSERT_NE(c.align == 1 ? mark->y() : mark->x(), c.align == 1 ? ok->y() : ok->x());
        QTest::keyClicks(map.Text2, QStringLiteral("Wald"));
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(addedRows(before), QStringLiteral("Wald|0"));
        EXPECT_TRUE(map.Text2->isHidden());
        frmMDI->Karte = false;
        ui::unloadAllForms(ui::vbFormCode, true);
    }
    frmMDI->setToolbarAlign(1);
    frmMDI->resize(mainSize);
}

// "Mark" (the toolbar's key or the menu item) while a new text's typing
// waits in the box: the typing is the entry's text, stored, then marked.
TEST(ToolbarClicks, MarkStoresTheTypingWaitingInTheBoxFirst)
{
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "the menu item" : "the toolbar's key");
        forms::Map& map = openThree();
        const QStringList before = textsAndKinds();
        newTextByPopup(map, 1800, 1350);
        ASSERT_FALSE(map.Text2->isHidden());
        QTest::keyClicks(map.Text2, QStringLiteral("Wald"));
        if (menu)
            frmMDI->mnuMark->runCommand();
        else
            click(QStringLiteral("Mark"));
        EXPECT_EQ(addedRows(before), QStringLiteral("Wald|200"));
        EXPECT_TRUE(map.Text2->isHidden());
        frmMDI->Karte = false;
        ui::unloadAllForms(ui::vbFormCode, true);
    }
}

// The main window resized while a new text is typed: the map window's view
// is rebuilt, which takes the box away. The typing is stored first and the
// text's editing mode ends with the box.
TEST(ToolbarClicks, AResizeWhileTypingStoresTheTypedText)
{
    forms::Map& map = openThree();
    const QStringList before = textsAndKinds();
    newTextByPopup(map, 1800, 1350);
    ASSERT_FALSE(map.Text2->isHidden());
    QTest::keyClicks(map.Text2, QStringLiteral("Wald"));
    const QSize mainSize = frmMDI->size();
    const QSize mapSize = map.size();
    frmMDI->resize(700, 400);
    QApplication::processEvents();
    ASSERT_NE(map.size(), mapSize);
    EXPECT_EQ(addedRows(before), QStringLiteral("Wald|0"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Map"));
    frmMDI->resize(mainSize);
}
