// Fitting the map and table windows into the main window, showing and
// hiding the table, and the tool-window column.
#include "document/EntryDatabase.h"
#include "document/ToolWindows.h"
#include "mapview/RedrawFixture.h"
#include "entries/ColourWindow.h"
#include "entries/LineStyleWindow.h"
#include "entries/WidthWindow.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/ui/FormGeometry.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

const QSize kMainSize(1400, 1000);

QRect frameOf(QWidget* form)
{
    return ui::formFrame(form)->geometry();
}

QSize areaSize()
{
    return frmMDI->mdiArea->viewport()->size();
}

// A main window of fixed size with an open map of the given picture size
// and the table window in the given state.
forms::Map& openMap(QSize picture, int tableState = ui::vbNormal)
{
    frmMDI->resize(kMainSize);
    frmMDI->show();
    QApplication::processEvents();
    forms::Map& map = *Map;
    QImage image(picture, QImage::Format_RGB888);
    image.fill(Qt::white);
    map.MapClip[0].setPicture(image);
    map.kn = 0;
    map.Bzf = 1;
    redrawfixture::openEntryTable({redrawfixture::header()});
    Tbl->showInMainWindow();
    ui::setWindowState(Tbl.get(), tableState);
    ui::setWindowState(&map, ui::vbNormal);
    map.show();
    map.twipMapHo = 0;  // not yet computed: the fitting asks for it
    frmMDI->Karte = true;
    QApplication::processEvents();
    return map;
}

// The map window's border around its inner area, in pixels.
QSize border(forms::Map& map)
{
    return frameOf(&map).size() - map.size();
}

// The table button where the normal layout puts it.
ui::ToolbarButton* tableButton()
{
    ui::ToolbarButton& button = frmMDI->Toolbar1->Buttons(2);
    button.setKey(QStringLiteral("Tbl"));
    return &button;
}

TEST(WindowArrangement, WithoutAMapNothingMoves)
{
    forms::Map& map = openMap(QSize(300, 200));
    frmMDI->Karte = false;
    ui::formFrame(&map)->setGeometry(30, 20, 250, 150);
    Fenster_Einpassen();
    EXPECT_EQ(frameOf(&map), QRect(30, 20, 250, 150));
}

// The table window docked below the map window, which is as high as the
// picture and as wide as the client area.
TEST(WindowArrangement, TheTableDocksBelowAPictureOfModestHeight)
{
    ui::ToolbarButton* button = tableButton();
    forms::Map& map = openMap(QSize(600, 400));
    ui::formFrame(&map)->move(40, 0);
    Fenster_Einpassen();
    const QSize area = areaSize();
    const QRect m = frameOf(&map);
    EXPECT_EQ(m.x(), 0);
    EXPECT_EQ(m.width(), area.width());
    EXPECT_EQ(m.height(), 400 + border(map).height());
    EXPECT_EQ(frameOf(Tbl.get()), QRect(0, m.height(), area.width(), area.height() - m.height()));
    EXPECT_EQ(button->Tag(), QStringLiteral("On"));
    EXPECT_EQ(button->Value(), 1);
}

TEST(WindowArrangement, ATallPictureLeavesAQuarterToTheTable)
{
    forms::Map& map = openMap(QSize(600, 2000));
    Fenster_Einpassen();
    const QSize area = areaSize();
    const int mapHeight = int(std::lround(0.75 * area.height()));
    EXPECT_EQ(frameOf(&map), QRect(0, frameOf(&map).y(), area.width(), mapHeight));
    EXPECT_EQ(frameOf(Tbl.get()), QRect(0, mapHeight, area.width(), area.height() - mapHeight));
}

// With the table minimised the map window is at most as large as its
// picture and as the client area.
TEST(WindowArrangement, WithTheTableMinimisedTheMapFitsItsPicture)
{
    struct Case {
        QSize picture;
        bool widthIsPicture, heightIsPicture;
    };
    for (const Case& c : {Case{QSize(300, 200), true, true}, Case{QSize(3000, 200), false, true},
                          Case{QSize(300, 3000), true, false}}) {
        ui::ToolbarButton* button = tableButton();
        forms::Map& map = openMap(c.picture, ui::vbMinimized);
        Fenster_Einpassen();
        const QSize area = areaSize();
        const QRect m = frameOf(&map);
        EXPECT_EQ(m.x(), 0);
        const QSize fit = c.picture + border(map);
        if (c.widthIsPicture && c.heightIsPicture) {
            EXPECT_EQ(m.size(), fit);
        } else if (c.widthIsPicture) {
            // The view rebuild may add the room of the scroll bar it shows.
            // The table's icon keeps its row at the bottom.
            EXPECT_EQ(m.height(), ui::heightAboveIcons(frmMDI->mdiArea, &map));
            EXPECT_LT(m.height(), area.height());
            EXPECT_GE(m.width(), fit.width());
            EXPECT_LT(m.width(), area.width());
        } else {
            EXPECT_EQ(m.width(), area.width());
            EXPECT_GE(m.height(), fit.height());
            EXPECT_LT(m.height(), area.height());
        }
        EXPECT_EQ(Tbl->TblWinState, -1);
        EXPECT_EQ(button->Tag(), QStringLiteral("Off"));
        EXPECT_EQ(button->Value(), 0);
    }
}

TEST(WindowArrangement, AMaximisedTableOnlyPressesTheButton)
{
    ui::ToolbarButton* button = tableButton();
    forms::Map& map = openMap(QSize(300, 200), ui::vbMaximized);
    ui::formFrame(&map)->setGeometry(50, 0, 250, 150);
    Fenster_Einpassen();
    EXPECT_EQ(frameOf(&map), QRect(0, 0, 250, 150));
    EXPECT_EQ(button->Tag(), QStringLiteral("On"));
    EXPECT_EQ(button->Value(), 1);
}

TEST(WindowArrangement, HidingTheTableShrinksTheMapToItsPicture)
{
    ui::ToolbarButton* button = tableButton();
    forms::Map& map = openMap(QSize(300, 200));
    Fenster_Einpassen();
    Tabelle_EinAus(QStringLiteral("Off"));
    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
    EXPECT_EQ(Tbl->TblWinState, 1);
    EXPECT_FALSE(Tbl->Data1Visible());
    EXPECT_EQ(frmMDI->mnuDBGridOn->text(), QStringLiteral("&Einblenden"));
    EXPECT_EQ(button->ToolTipText(), QStringLiteral("Tabelle der Karteneinträge    einblenden"));
    EXPECT_EQ(button->Value(), 0);
    EXPECT_EQ(map.width(), 300);
    // 5 twips more than the picture: a third of a pixel, rounded away.
    EXPECT_EQ(map.height(), 200);

    Tabelle_EinAus(QStringLiteral("On"));
    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbNormal);
    EXPECT_EQ(Tbl->TblWinState, 0);
    EXPECT_TRUE(Tbl->Data1Visible());
    EXPECT_EQ(frmMDI->mnuDBGridOn->text(), QStringLiteral("&Ausblenden"));
    EXPECT_EQ(button->ToolTipText(), QStringLiteral("Tabelle der Karteneinträge    ausblenden "));
    EXPECT_EQ(button->Value(), 1);
    // Restored, the table docks below the map again.
    const QRect m = frameOf(&map);
    EXPECT_EQ(m.width(), areaSize().width());
    EXPECT_EQ(frameOf(Tbl.get()).y(), m.height());
}

// The table window is docked where it can be seen: below the map, as wide as
// the client area, down to its bottom edge.
void expectDockedBelowTheMap(forms::Map& map)
{
    const QRect area(QPoint(0, 0), areaSize());
    const QRect m = frameOf(&map);
    const QRect t = frameOf(Tbl.get());
    EXPECT_TRUE(ui::formFrame(Tbl.get())->isVisible());
    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbNormal);
    EXPECT_TRUE(area.contains(t)) << t.x() << "," << t.y() << " " << t.width() << "x" << t.height();
    EXPECT_EQ(t, QRect(0, m.height(), area.width(), area.height() - m.height()));
}

// "Tabelle > Ein-/ Ausblenden" (F4) and "Fenster > einpassen" (F2), used
// from the keyboard: each command leaves the windows where they can be seen.
TEST(WindowArrangement, TheMenuCommandsShowHideAndFitTheTable)
{
    forms::Map& map = openMap(QSize(600, 400));
    Fenster_Einpassen();
    mainwindow::Set_MapMenus(true);
    QApplication::setActiveWindow(&*frmMDI);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*frmMDI));
    const auto press = [](Qt::Key key) {
        QTest::keyClick(frmMDI.get(), key);
        QApplication::processEvents();
    };

    press(Qt::Key_F4);
    EXPECT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
    EXPECT_EQ(Tbl->TblWinState, 1);
    EXPECT_EQ(frmMDI->mnuDBGridOn->text(), QStringLiteral("&Einblenden"));

    press(Qt::Key_F4);
    EXPECT_EQ(frmMDI->mnuDBGridOn->text(), QStringLiteral("&Ausblenden"));
    expectDockedBelowTheMap(map);

    // Moved and shrunk by hand, then fitted again.
    ui::formFrame(Tbl.get())->setGeometry(120, 30, 200, 90);
    ui::formFrame(&map)->move(60, 40);
    press(Qt::Key_F2);
    EXPECT_EQ(frameOf(&map).topLeft(), QPoint(0, frameOf(&map).y()));
    expectDockedBelowTheMap(map);
}

// Shown while it lay outside the visible area (the main window's area has no
// scroll bars), the table is docked below the map again.
TEST(WindowArrangement, ATableShownFromBelowTheVisibleAreaIsDocked)
{
    forms::Map& map = openMap(QSize(600, 400));
    Fenster_Einpassen();
    ui::formFrame(Tbl.get())->move(0, areaSize().height() + 300);
    Tabelle_EinAus(QStringLiteral("On"));
    expectDockedBelowTheMap(map);
}

// Restoring the minimised table window from its icon shows the table.
TEST(WindowArrangement, RestoringTheTablesIconDocksIt)
{
    forms::Map& map = openMap(QSize(600, 400));
    Fenster_Einpassen();
    Tabelle_EinAus(QStringLiteral("Off"));
    ASSERT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
    ui::formFrame(Tbl.get())->showNormal();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(Tbl->TblWinState, 0);
    EXPECT_EQ(frmMDI->mnuDBGridOn->text(), QStringLiteral("&Ausblenden"));
    expectDockedBelowTheMap(map);
}

// --- the tool-window column ---------------------------------------------------

struct ToolWindows {
    QWidget colour, style, width;
    ToolWindows()
    {
        colour.resize(200, 150);
        style.resize(180, 100);
        width.resize(160, 80);
        for (QWidget* w : {&colour, &style, &width})
            w->show();
        doc::registerToolWindow(doc::ToolWindow::frmFarb, [this] { return &colour; });
        doc::registerToolWindow(doc::ToolWindow::frmLnStil, [this] { return &style; });
        doc::registerToolWindow(doc::ToolWindow::frmDrawBreite, [this] { return &width; });
    }
    ~ToolWindows()
    {
        for (auto w : {doc::ToolWindow::frmFarb, doc::ToolWindow::frmLnStil, doc::ToolWindow::frmDrawBreite})
            doc::registerToolWindow(w, [] { return nullptr; });
    }
};

// The bottom of the main window's head (title and menu bar) on the screen,
// in twips, where the column starts.
int headBottomTwips()
{
    const QWidget* bar = frmMDI->menuWidget();
    return int(std::lround(bar->mapToGlobal(QPoint(0, bar->height())).y() * ui::twipsPerPixelY(frmMDI.get())));
}

// Every window of the column lies on the screen, below the main window's head.
void expectOnScreenBelowTheHead(std::initializer_list<const QWidget*> windows)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QWidget* bar = frmMDI->menuWidget();
    const int head = bar->mapToGlobal(QPoint(0, bar->height())).y();
    for (const QWidget* w : windows) {
        const QRect outer = w->frameGeometry();
        EXPECT_TRUE(screen.contains(outer)) << outer.x() << "," << outer.y();
        EXPECT_GE(outer.top(), head);
    }
}

// A client area wider than 16-bit twips allow (over 2184 pixels): the column's
// edge is still computed, 1000 twips left of the right edge; on a screen
// narrower than the main window the column is kept on the screen.
TEST(WindowArrangement, ToolWindowsStackInAColumnOnAWideScreen)
{
    frmMDI->resize(3000, 900);
    frmMDI->move(0, 0);
    frmMDI->show();
    QApplication::processEvents();
    ToolWindows tools;
    // The three windows open; the registered stand-ins are what is placed.
    ::frmFarb.get();
    // Without a line in a table the line-style window says so, twice, and stays.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    ::frmLnStil.get();
    ::frmDrawBreite.get();
    Set_ToolWindowPos();
    const int clientWidth = ui::innerWidthTwips(frmMDI->mdiArea);
    ASSERT_GT(clientWidth, 32767);
    EXPECT_EQ(toolColumnLeft(), clientWidth - ui::formWidth(&tools.colour) - 1000);
    EXPECT_NEAR(ui::formTop(&tools.colour), headBottomTwips(), 15);
    EXPECT_EQ(ui::formTop(&tools.style), ui::formTop(&tools.colour) + ui::formHeight(&tools.colour));
    EXPECT_EQ(ui::formTop(&tools.width), ui::formTop(&tools.style) + ui::formHeight(&tools.style));
    expectOnScreenBelowTheHead({&tools.colour, &tools.style, &tools.width});
    for (QWidget* w : {&tools.colour, &tools.style, &tools.width})
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The colour window never loaded: the column stands where it would beside
// it at its opening width, so the width window is whole on the screen.
TEST(WindowArrangement, WithoutTheColourWindowTheColumnKeepsItsPlace)
{
    frmMDI->resize(kMainSize);
    frmMDI->move(0, 0);
    frmMDI->show();
    ToolWindows tools;
    doc::registerToolWindow(doc::ToolWindow::frmFarb, [] { return nullptr; });
    ::frmDrawBreite.get();
    Set_ToolWindowPos();
    const int clientWidth = ui::innerWidthTwips(frmMDI->mdiArea);
    EXPECT_EQ(toolColumnLeft(), clientWidth - forms::frmFarb::kDesignWidthTwips - 1000);
    EXPECT_LT(ui::formLeft(&tools.width) + ui::formWidth(&tools.width), clientWidth);
    expectOnScreenBelowTheHead({&tools.width});
}

TEST(WindowArrangement, ALoneLineWidthWindowGoesToTheColumnsTop)
{
    frmMDI->resize(kMainSize);
    frmMDI->move(0, 0);
    frmMDI->show();
    ToolWindows tools;
    ::frmDrawBreite.get();
    tools.width.move(10, 300);
    Set_ToolWindowPos();
    EXPECT_NEAR(ui::formTop(&tools.width), headBottomTwips(), 15);
    expectOnScreenBelowTheHead({&tools.width});
    EXPECT_TRUE(tools.width.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(tools.colour.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace

// The user minimises the table window by its title button: the map window
// takes the freed height above the table's icon, which does not cover the
// map's lower edge (its horizontal scroll bar).
TEST(WindowArrangement, MinimisingTheTableByItsButtonGivesTheMapTheRoom)
{
    for (const QSize picture : {QSize(3000, 3000), QSize(3000, 850)}) {
        forms::Map& map = openMap(picture);
        Fenster_Einpassen();
        QApplication::processEvents();
        const int before = frameOf(&map).height();
        ASSERT_LT(before, areaSize().height());
        QWidget* tableFrame = ui::formFrame(Tbl.get());
        tableFrame->setWindowState(tableFrame->windowState() | Qt::WindowMinimized);
        QApplication::processEvents();
        QApplication::processEvents();
        const QRect m = frameOf(&map);
        const int fit = std::min(ui::heightAboveIcons(frmMDI->mdiArea, &map), picture.height() + border(map).height());
        EXPECT_GE(m.height(), fit - 1) << picture.height();
        EXPECT_GT(m.height(), before) << picture.height();
        // What shows at the map window's lower edge is the map window.
        const QPoint lowerEdge(m.center().x(), m.bottom() - 5);
        QWidget* seen = frmMDI->mdiArea->viewport()->childAt(lowerEdge);
        EXPECT_TRUE(seen && (seen == ui::formFrame(&map) || ui::formFrame(&map)->isAncestorOf(seen)))
            << picture.height() << " " << (seen ? seen->metaObject()->className() : "nothing");
        tableFrame->setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
    }
}

// However the table goes to its icon (the command that hides it, as the
// opening of a map does, or the user's title button), what shows along the
// map window's lower edge is the map window: its horizontal scroll bar, arrows
// included, is never under an icon.
TEST(WindowArrangement, NoIconCoversTheMapsLowerEdge)
{
    const struct {
        const char* road;
        std::function<void()> hide;
    } roads[] = {
        {"command", [] { Tabelle_EinAus(QStringLiteral("Off")); }},
        // The opening of a map hides the table, then binds it afresh.
        {"opening",
         [] {
             Tabelle_EinAus(QStringLiteral("Off"));
             doc::Close_Tabelle(0);
             doc::Open_Tabelle(0);
         }},
        {"title button",
         [] {
             QWidget* frame = ui::formFrame(Tbl.get());
             frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
         }},
    };
    for (const auto& road : roads) {
        forms::Map& map = openMap(QSize(3000, 3000));
        Fenster_Einpassen();
        QApplication::processEvents();
        road.hide();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // The main window then takes its final size, as it does at start.
        frmMDI->resize(kMainSize + QSize(100, 60));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QRect m = frameOf(&map);
        int covered = 0;
        for (int x = m.left() + 4; x < m.right() - 4; x += 10) {
            QWidget* seen = frmMDI->mdiArea->viewport()->childAt(QPoint(x, m.bottom() - 5));
            if (!seen || !(seen == ui::formFrame(&map) || ui::formFrame(&map)->isAncestorOf(seen)))
                ++covered;
        }
        EXPECT_EQ(covered, 0) << road.road;
        Tabelle_EinAus(QStringLiteral("On"));
        QApplication::processEvents();
    }
}
