// The window menu: side by side, one above the other, overlapping, and F2.
#include "exchange/NotePad.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/WindowMenu.h"
#include "mainwindow/frmMDI.h"
#include "mapview/RedrawFixture.h"
#include "platform/ui/FormGeometry.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Measures the frame around the form, not the form itself, so the result can be compared directly
// with area().
QRect frameOf(QWidget* form)
{
    return ui::formFrame(form)->geometry();
}

QRect area()
{
    return frmMDI->mdiArea->viewport()->rect();
}

// Map, table (shown) and one text window.
QList<QWidget*> openThreeWindows()
{
    forms::Map& map = openMap({header()}, QSize(400, 300));
    // openMap leaves the table minimised, so it is restored only after the map is open; the shares
    // of one third below count on three shown windows.
    ui::setWindowState(Tbl.get(), ui::vbNormal);
    forms::frmNotePad& text = exchange::arrNotePad(1);
    text.show();
    QApplication::processEvents();
    return {&map, Tbl.get(), &text};
}

// Walks from the item up through its parents, enabling and showing each, so that the trigger does
// not depend on the state the menus are in. The events are processed before returning, so callers
// can read the new frames at once.
void choose(ui::MenuItem* item)
{
    for (ui::MenuItem* i = item; i; i = i->parentItem()) {
        i->setEnabled(true);
        i->setVisible(true);
    }
    item->trigger();
    QApplication::processEvents();
}

}  // namespace

TEST(WindowMenu, TilesGiveEqualSharesAndASecondPassChangesNothing)
{
    const QList<QWidget*> windows = openThreeWindows();
    const QRect room = area();
    const struct {
        ui::MenuItem* item;
        // True where the windows share the width and each takes the full height; false for the
        // reverse.
        bool columns;
    } cases[] = {{frmMDI->mnuWTileV, true}, {frmMDI->mnuWTileH, false}};
    for (const auto& c : cases) {
        choose(c.item);
        int covered = 0;
        QList<QRect> shares;
        for (QWidget* w : windows)
            shares << frameOf(w);
        for (const QRect& r : shares) {
            if (c.columns) {
                EXPECT_EQ(r.height(), room.height());
                // One pixel of tolerance takes up the remainder of the division: for a width of
                // 1000 the share is 333, so 333, 333 and 334 pass here and still add up to 1000
                // below.
                EXPECT_LE(std::abs(r.width() - room.width() / 3), 1);
                covered += r.width();
            } else {
                EXPECT_EQ(r.width(), room.width());
                EXPECT_LE(std::abs(r.height() - room.height() / 3), 1);
                covered += r.height();
            }
        }
        EXPECT_EQ(covered, c.columns ? room.width() : room.height());
        // Once more: the same places.
        choose(c.item);
        for (int i = 0; i < windows.size(); ++i)
            EXPECT_EQ(frameOf(windows[i]), shares[i]) << i;
    }
    choose(frmMDI->mnuWCascade);
    EXPECT_NE(frameOf(windows[0]).topLeft(), frameOf(windows[1]).topLeft());
}

// The whole area above the row of the minimised windows' icons.
TEST(WindowMenu, TheMapWindowAloneGetsTheWholeArea)
{
    forms::Map& map = openMap({header()}, QSize(400, 300));
    for (ui::MenuItem* item : {frmMDI->mnuWTileV, frmMDI->mnuWTileH, frmMDI->mnuWCascade}) {
        choose(item);
        QRect room = area();
        // openMap has minimised the table, so the row its icon lies in is taken off the expected
        // height.
        room.setHeight(ui::heightAboveIcons(frmMDI->mdiArea));
        EXPECT_EQ(frameOf(&map), room);
    }
}

TEST(WindowMenu, F2FitsWithTheMenusClosed)
{
    forms::Map& map = openMap({header()}, QSize(400, 300));
    frmMDI->mnuWindow->setEnabled(true);
    // A known place away from the corner, so that a key press without effect fails both checks
    // below.
    ui::formFrame(&map)->setGeometry(40, 30, 200, 150);
    QApplication::setActiveWindow(&*frmMDI);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*frmMDI));
    QTest::keyClick(frmMDI.get(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_NE(frameOf(&map), QRect(40, 30, 200, 150));
    EXPECT_EQ(frameOf(&map).topLeft(), QPoint(0, 0));
}

// A large map with the table minimised: every arrangement leaves the map
// window the whole area or its cascade place, never a bare title bar.
TEST(WindowMenu, ALargeMapWithTheTableMinimisedKeepsItsRoom)
{
    for (ui::MenuItem* item : {frmMDI->mnuWCascade, frmMDI->mnuWTileV, frmMDI->mnuWTileH}) {
        // Opened anew for each command, so that no arrangement starts from the result of the one
        // before.
        forms::Map& map = openMap({header()}, QSize(4000, 2000));
        Tabelle_EinAus(QStringLiteral("Off"));
        QApplication::processEvents();
        ASSERT_EQ(ui::WindowState(Tbl.get()), ui::vbMinimized);
        choose(item);
        const QRect m = frameOf(&map);
        EXPECT_TRUE(area().contains(m)) << item->objectName().toStdString();
        // Three quarters leaves room for the cascade's offset: in an area 800 high the map must
        // keep at least 600.
        EXPECT_GE(m.height(), area().height() * 3 / 4) << item->objectName().toStdString();
        EXPECT_GE(m.width(), area().width() * 3 / 4) << item->objectName().toStdString();
        EXPECT_FALSE(map.isMinimized());
    }
}
