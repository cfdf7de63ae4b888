#include "MapFixture.h"
#include "mapview/ViewRebuild.h"
#include "support/TestEnv.h"

#include <QResizeEvent>
#include <gtest/gtest.h>

using namespace mapfixture;

namespace {

// The main window's full resize handling ends by clearing the map window's
// tag; a tag that survives shows that it did not run.
const QString kUntouched = QStringLiteral("untouched");

forms::Map& openWithMap()
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    frmMDI->Karte = true;
    mapview::Update_MapView();
    return map;
}

TEST(MainResize, GuardedResizeIsIgnored)
{
    forms::Map& map = openWithMap();
    map.Tag = kUntouched;
    frmMDI->DocWinstate = 2;
    frmMDI->resize(frmMDI->width() - 40, frmMDI->height() - 30);
    frmMDI->DocWinstate = 0;
    EXPECT_EQ(map.Tag, kUntouched);
    EXPECT_TRUE(map.NeuSize);
}

TEST(MainResize, AnUnguardedResizeFitsAndRedraws)
{
    forms::Map& map = openWithMap();
    map.Tag = kUntouched;
    frmMDI->resize(frmMDI->width() - 40, frmMDI->height() - 30);
    EXPECT_TRUE(map.Tag.isEmpty());
}

TEST(MainResize, WithoutNeuSizeOnlyNeuSizeIsSet)
{
    forms::Map& map = openWithMap();
    map.Tag = kUntouched;
    map.NeuSize = false;
    frmMDI->resize(frmMDI->width() - 40, frmMDI->height() - 30);
    EXPECT_TRUE(map.NeuSize);
    EXPECT_EQ(map.Tag, kUntouched);
}

TEST(MainResize, WithoutAMapNothingHappens)
{
    forms::Map& map = openWithMap();
    frmMDI->Karte = false;
    map.Tag = kUntouched;
    map.NeuSize = false;
    frmMDI->resize(frmMDI->width() - 40, frmMDI->height() - 30);
    EXPECT_FALSE(map.NeuSize);
}

// A maximised main window made normal by the view rebuild: the window
// system reports the state and size changes only after the rebuild has
// lifted the guard. They are still the rebuild's own.
TEST(MainResize, LateReportsOfGuardedChangesStartNothing)
{
    forms::Map& map = openWithMap();
    frmMDI->showMaximized();
    QApplication::processEvents();
    map.Bzf = 0.75f;
    mapview::Update_MapView();
    ASSERT_EQ(ui::WindowState(frmMDI.get()), ui::vbNormal);
    map.Tag = kUntouched;
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(map.Tag, kUntouched);
    EXPECT_EQ(ui::formHeight(frmMDI.get()), ui::screenHeightTwips(frmMDI.get()));

    // A later size change of the user's is handled again.
    frmMDI->resize(frmMDI->width() - 50, frmMDI->height() - 50);
    EXPECT_TRUE(map.Tag.isEmpty());
}

TEST(MainResize, AReportedSizeOfTheGuardArrivingLateIsSwallowedOnce)
{
    forms::Map& map = openWithMap();
    const QSize before = frmMDI->size();
    frmMDI->DocWinstate = 2;
    frmMDI->resize(before - QSize(40, 30));
    frmMDI->DocWinstate = 0;
    map.Tag = kUntouched;
    // The window system reports the guarded size again after the guard.
    QResizeEvent late(before - QSize(40, 30), before);
    QApplication::sendEvent(frmMDI.get(), &late);
    EXPECT_EQ(map.Tag, kUntouched);
}

}  // namespace
