/*
 * Checks how a chosen zoom turns into a picture and a view. The zoom is a divisor, Bzf: 2 shows
 * the map at 50%, 0.5 at 200%. Menu items and Set_Zoom set it, tick the matching item, write the
 * main window's caption and rebuild the view, while ReduceMap called directly only picks or builds
 * the picture in MapClip. Slot 0 is the map itself, 1 its half, 2 its quarter, and 3 takes the
 * other reductions, with its factor noted in Tag. The tests work on the shared main window and
 * map, so each that needs a map opens its own first.
 */
#include "MapFixture.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/ui/MousePointer.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mapfixture;

namespace {

// The order is relied on: the caption test compares by position, and checkedItems returns its
// names in this sequence.
QList<QAction*> zoomItems()
{
    forms::frmMDI& m = *frmMDI;
    return {m.mnuZoom10, m.mnuZoom25,     m.mnuZoom50,    m.mnuZoom75, m.mnuZoom100,
            m.mnuZoom200, m.mnuZoomBreite, m.mnuZoomHoehe, m.mnuZoomFak};
}

// The names of the checked zoom items.
QStringList checkedItems()
{
    // Returning the whole list lets a test compare it with a one-name list, which fails both when
    // the right item is unticked and when a second one stays ticked.
    QStringList names;
    for (QAction* item : zoomItems())
        if (item->isChecked())
            names << item->objectName();
    return names;
}

TEST(ZoomMenu, ItemsCaptionsAndStartState)
{
    // Same order as zoomItems. The loop below runs over the items and indexes this list, so an
    // item added there needs its caption here at the same place.
    const QStringList captions = {QStringLiteral("10%"),     QStringLiteral("25%"),   QStringLiteral("50%"),
                                  QStringLiteral("75%"),     QStringLiteral("100%"),  QStringLiteral("200%"),
                                  QStringLiteral("&Breite"), QStringLiteral("&Höhe"), QStringLiteral("&Faktor")};
    const QList<QAction*> items = zoomItems();
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->text(), captions[i]);
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuZoom100")});
    EXPECT_FALSE(frmMDI->mnuZoom->isEnabled());
    EXPECT_EQ(frmMDI->mnuBildHell->text(), QStringLiteral("fein"));
    EXPECT_EQ(frmMDI->mnuBildDunkel->text(), QStringLiteral("grob"));
    EXPECT_TRUE(frmMDI->mnuBildDunkel->isChecked());
}

TEST(ZoomMenu, FiftyPercentBuildsLevelOneAndWritesTheCaption)
{
    // The odd sizes show the rounding: halving drops the last pixel, so 1001 x 801 gives 500 x
    // 400, and halving that gives 250 x 200. Asking for 50% builds the quarter along with the
    // half.
    forms::Map& map = openMap(blockMap(1001, 801, 50));
    mapview::Update_MapView();
    frmMDI->mnuZoom50->trigger();
    EXPECT_FLOAT_EQ(map.Bzf, 2.0f);
    EXPECT_EQ(map.kn, 1);
    EXPECT_EQ(map.MapClip[1].size(), QSize(500, 400));
    EXPECT_EQ(map.MapClip[2].size(), QSize(250, 200));
    EXPECT_EQ(map.MapClip[1].Tag, QStringLiteral("1"));
    EXPECT_EQ(map.MapClip[2].Tag, QStringLiteral("1"));
    EXPECT_EQ(frmMDI->windowTitle(), QStringLiteral("VELKOR:  50%"));
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuZoom50")});
    // The size is in twips, 15 to the pixel: 500 pixels make 7500. The bracket adds the window's
    // frame, taken as outer minus inner width, so the picture fits inside without scroll bars.
    EXPECT_EQ(map.twipMapBr, 500 * 15 + (ui::formWidth(&map) - ui::innerWidthTwips(&map)));
    EXPECT_EQ(map.twipMapHo, 400 * 15 + (ui::formHeight(&map) - ui::innerHeightTwips(&map)));
    EXPECT_EQ(map.ScrBrX, 0);
    EXPECT_EQ(map.ScrBrY, 0);
    EXPECT_EQ(map.ViewBr, 500);
    EXPECT_EQ(map.ViewHo, 400);
    // The wait hint lasts as long as the zoom: the bar shows again what it showed.
    EXPECT_NE(frmMDI->InfoBar->panelText(1), QStringLiteral("Karte wird gezoomt"));
    EXPECT_NE(frmMDI->InfoBar->panelText(2), QStringLiteral("Bitte warten."));
    EXPECT_NE(frmMDI->InfoBar->Tag, QStringLiteral("Zm"));
    EXPECT_TRUE(frmMDI->mnuBildHell->isEnabled());
}

TEST(ZoomMenu, ScrollBarsAppearWhenTheWindowIsSmallerThanThePicture)
{
    // At 50% the picture is 500 x 400, but a window 450 high has less than 400 left inside. Only
    // the height falls short, so only the vertical bar appears; its 20 pixels are added to the
    // width, 500 + 20 = 520, and take nothing from the picture.
    forms::Map& map = openMap(blockMap(1001, 801, 50), QSize(700, 450));
    frmMDI->mnuZoom50->trigger();
    EXPECT_LT(map.height(), 400);
    EXPECT_EQ(map.ScrBrY, 20);
    EXPECT_TRUE(map.VScroller->isVisible());
    EXPECT_EQ(map.ScrBrX, 0);
    EXPECT_FALSE(map.HScroller->isVisible());
    EXPECT_EQ(map.ViewBr, 500) << "the window gains room for the vertical bar";
    EXPECT_EQ(map.width(), 520);
}

TEST(ZoomMenu, SeventyFivePercentTicksItsItem)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    frmMDI->mnuZoom75->trigger();
    // 100 / 75 is 1.3333334. Slot 3 notes it as a whole number of hundredths, 133, and 600 x 400
    // divided by it gives 450 x 300.
    EXPECT_FLOAT_EQ(map.Bzf, 1.3333334f);
    EXPECT_EQ(map.kn, 3);
    EXPECT_EQ(map.MapClip[3].Tag, QStringLiteral("133"));
    EXPECT_EQ(map.MapClip[3].size(), QSize(450, 300));
    EXPECT_EQ(frmMDI->windowTitle(), QStringLiteral("VELKOR:  75%"));
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuZoom75")});
}

TEST(ZoomMenu, EachPercentageTicksItsOwnItem)
{
    forms::Map& map = openMap(blockMap(800, 600, 50));
    struct Case {
        QAction* item;
        float zoom;
        QString caption;
    };
    const forms::frmMDI& m = *frmMDI;
    // One map stays open through all the cases, so each step also proves that the previous item
    // lost its tick. 100% has to come last, because the checks after the loop expect that zoom.
    for (const Case& c : {Case{m.mnuZoom10, 10, QStringLiteral("VELKOR:  10%")},
                          {m.mnuZoom25, 4, QStringLiteral("VELKOR:  25%")},
                          {m.mnuZoom200, 0.5f, QStringLiteral("VELKOR:  200%")},
                          {m.mnuZoom100, 1, QStringLiteral("VELKOR:  100%")}}) {
        c.item->trigger();
        EXPECT_FLOAT_EQ(map.Bzf, c.zoom);
        EXPECT_EQ(frmMDI->windowTitle(), c.caption);
        EXPECT_EQ(checkedItems(), QStringList{c.item->objectName()});
    }
    EXPECT_EQ(map.kn, 0);
    EXPECT_FALSE(frmMDI->mnuBildHell->isEnabled()) << "fein and grob are off at 100 %";
    EXPECT_FALSE(frmMDI->mnuBildDunkel->isEnabled());
}

TEST(SetZoom, TheSameFactorOnlyTidiesAndMarks)
{
    forms::Map& map = openMap(blockMap(800, 600, 50));
    mapview::Set_Zoom(2);
    // The caption, the visible Text2, the width of -1 and the cleared ticks are planted marks. The
    // second Set_Zoom(2) must leave the caption and the -1 alone, yet hide Text2 and tick the 50%
    // item again.
    frmMDI->setWindowTitle(QStringLiteral("unchanged"));
    map.Text2->show();
    map.ViewBr = -1;
    mapview::Uncheck_ZoomMenus();
    mapview::Set_Zoom(2);
    EXPECT_EQ(frmMDI->windowTitle(), QStringLiteral("unchanged"));
    EXPECT_EQ(map.ViewBr, -1) << "no view rebuild";
    EXPECT_FALSE(map.Text2->isVisible());
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuZoom50")});
}

TEST(SetZoom, APercentageWithoutItemLeavesAllUnmarked)
{
    forms::Map& map = openMap(blockMap(800, 600, 50));
    // The factor is about 2.70, which the caption rounds back to 37%. No item stands for it, so
    // the tick from before must go without a new one.
    mapview::Set_Zoom(100.0f / 37.0f);
    EXPECT_EQ(frmMDI->windowTitle(), QStringLiteral("VELKOR:  37%"));
    EXPECT_TRUE(checkedItems().isEmpty());
    EXPECT_EQ(map.kn, 3);
}

TEST(ZoomMenu, BreiteFitsTheMapToTheWindowWidth)
{
    // The map is much wider than high, so the width decides the factor. The main window is first
    // widened to the whole screen; the picture then gets its inner width in pixels less 8, with
    // one pixel allowed for rounding.
    forms::Map& map = openMap(blockMap(2000, 600, 50));
    frmMDI->mnuZoomBreite->trigger();
    EXPECT_EQ(ui::formWidth(frmMDI.get()), ui::screenWidthTwips(frmMDI.get()));
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuZoomBreite")});
    EXPECT_GT(map.Bzf, 1.0f);
    EXPECT_EQ(map.kn, 3);
    // The picture is as wide as the window was inside when the factor was taken.
    EXPECT_NEAR(map.MapClip[3].Width(), ui::innerWidthTwips(frmMDI->mdiArea) / 15 - 8, 1);
    EXPECT_EQ(map.ScrBrX, 0);

    // The first call changed the window and the picture. A second must not count those changes in
    // again, or the map would shrink or grow with each click.
    const float first = map.Bzf;
    frmMDI->mnuZoomBreite->trigger();
    EXPECT_FLOAT_EQ(map.Bzf, first) << "twice gives the same factor";
}

TEST(ZoomMenu, HoeheFitsTheMapToTheWindowHeight)
{
    forms::Map& map = openMap(blockMap(600, 3000, 50));
    // Fitting the height must leave this width alone, whereas fitting the width stretches the main
    // window to the screen.
    const int mainWidth = ui::formWidth(frmMDI.get());
    frmMDI->mnuZoomHoehe->trigger();
    EXPECT_EQ(ui::formWidth(frmMDI.get()), mainWidth) << "the main window keeps its width";
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuZoomHoehe")});
    EXPECT_GT(map.Bzf, 1.0f);
    EXPECT_NEAR(map.MapClip[3].Height(), ui::innerHeightTwips(frmMDI->mdiArea) / 15 - 28, 1);
    EXPECT_EQ(map.ScrBrY, 0);
}

TEST(ReduceMap, ThreeThenOneAndAHalfShowsAPictureBuiltForOneAndAHalf)
{
    forms::Map& map = openMap(blockMap(1001, 801, 50));
    // Setting Bzf by hand and calling ReduceMap goes past Set_Zoom, so the picture is tested
    // without a view rebuild.
    map.Bzf = 3;
    map.ReduceMap();
    EXPECT_EQ(map.kn, 3);
    EXPECT_EQ(map.MapClip[3].Tag, QStringLiteral("300"));
    // The half, 500 x 400, is divided by the remaining 1.5: 333.3 and 266.7 round to 333 and 267.
    // Starting from the full map would give 334 for the width.
    EXPECT_EQ(map.MapClip[3].size(), QSize(333, 267)) << "from level 1 at 1.5";
    // No view rebuild between: the original's shortcut would keep the level above.
    map.Bzf = 1.5f;
    map.ReduceMap();
    EXPECT_EQ(map.MapClip[3].Tag, QStringLiteral("150"));
    EXPECT_EQ(map.MapClip[3].size(), QSize(667, 534)) << "from level 0 at 1.5";

    // The same two factors by the usual road, where the view's width must follow the new picture
    // too.
    mapview::Set_Zoom(3);
    mapview::Set_Zoom(1.5f);
    EXPECT_EQ(map.MapClip[3].size(), QSize(667, 534));
    EXPECT_EQ(map.ViewBr, 667);
}

TEST(ReduceMap, FactorsTwoAndFourScaleNothingOnceTheHalvesExist)
{
    forms::Map& map = openMap(blockMap(1001, 801, 50));
    map.Bzf = 2;
    map.ReduceMap();
    // Qt gives an image a new cache key when its contents are replaced or altered, so an equal key
    // later proves that the picture was kept, not built again at the same size.
    const qint64 half = map.MapClip[1].Picture().cacheKey();
    const qint64 quarter = map.MapClip[2].Picture().cacheKey();
    map.Bzf = 4;
    // With the tag cleared and "x" in the panel, any wait hint written by ReduceMap would show.
    frmMDI->InfoBar->Tag.clear();
    frmMDI->InfoBar->setPanelText(1, QStringLiteral("x"));
    map.ReduceMap();
    EXPECT_EQ(map.kn, 2);
    EXPECT_EQ(map.MapClip[1].Picture().cacheKey(), half);
    EXPECT_EQ(map.MapClip[2].Picture().cacheKey(), quarter);
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("x")) << "no hint when nothing is scaled";
    EXPECT_EQ(map.twipMapBr, 250 * 15 + (ui::formWidth(&map) - ui::innerWidthTwips(&map)));
}

TEST(ReduceMap, OneAndAHalfTwiceScalesOnce)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    map.Bzf = 1.5f;
    map.ReduceMap();
    const qint64 key = map.MapClip[3].Picture().cacheKey();
    map.ReduceMap();
    EXPECT_EQ(map.MapClip[3].Picture().cacheKey(), key);
}

TEST(ReduceMap, TenPercentIsBuiltFromTheQuarter)
{
    forms::Map& map = openMap(blockMap(4000, 2000, 100));
    map.Bzf = 10;
    map.ReduceMap();
    EXPECT_EQ(map.kn, 3);
    EXPECT_EQ(map.MapClip[2].size(), QSize(1000, 500));
    // The quarter, 1000 x 500, is divided by the remaining 10 / 4 = 2.5.
    EXPECT_EQ(map.MapClip[3].size(), QSize(400, 200));
}

TEST(ReduceMap, UpToOneUsesTheMapImage)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    for (const float zoom : {0.5f, 1.0f}) {
        // A value left over from a reduced zoom, so the 0 expected below must come from ReduceMap
        // itself.
        map.kn = 3;
        map.Bzf = zoom;
        map.ReduceMap();
        EXPECT_EQ(map.kn, 0);
        EXPECT_FLOAT_EQ(map.Bzm, zoom);
        EXPECT_TRUE(map.MapClip[1].isEmpty()) << "nothing built";
        EXPECT_EQ(ui::screenMousePointer(), ui::vbDefault);
        // The size stays that of the unscaled map, 600 pixels, at 0.5 as well: no enlarged picture
        // is built for 200%.
        EXPECT_EQ(map.twipMapBr, 600 * 15 + (ui::formWidth(&map) - ui::innerWidthTwips(&map)));
    }
}

// What the window shows matches the map at every zoom, in both qualities.
struct ProbeCase {
    float zoom;
    bool fine;
};

class Probes : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Probes, ShownPictureMatchesTheMap)
{
    const ProbeCase c = GetParam();
    forms::Map& map = openMap(blockMap(2000, 1600, 100), QSize(1000, 800));
    // Set ahead of Set_Zoom, so that the picture is already built in the quality under test.
    frmMDI->Hell = c.fine;
    mapview::Set_Zoom(c.zoom);
    mapview::Update_MapView();  // Set_Zoom rebuilds only when the zoom changes
    int checked = 0;
    // The probes sit in the middle of the 100-pixel blocks. Even at 10%, where a block is 10
    // pixels wide, they keep about 5 pixels from the next colour, so blending at the edges does
    // not disturb the exact comparison.
    for (int my = 50; my < 1600; my += 100) {
        for (int mx = 50; mx < 2000; mx += 100) {
            const QPoint w = windowPointOf(map, mx, my);
            if (w.x() < 0 || w.y() < 0 || w.x() >= map.ViewBr || w.y() >= map.ViewHo)
                continue;
            EXPECT_EQ(shownAt(map, w.x(), w.y()), blockColour(mx, my, 100)) << "map " << mx << "," << my;
            ++checked;
        }
    }
    // Guards against a run that skips every point and passes. The fewest blocks are in view at
    // 200%, where the window covers at most about 500 x 400 of the map, some 20 centres.
    EXPECT_GT(checked, 8);
}

INSTANTIATE_TEST_SUITE_P(EveryZoom, Probes,
                         ::testing::Values(ProbeCase{0.5f, true}, ProbeCase{0.5f, false}, ProbeCase{1, true},
                                           ProbeCase{1, false}, ProbeCase{100.0f / 75.0f, true},
                                           ProbeCase{100.0f / 75.0f, false}, ProbeCase{1.5f, true},
                                           ProbeCase{2, true}, ProbeCase{2, false}, ProbeCase{3, true},
                                           ProbeCase{4, true}, ProbeCase{4, false}, ProbeCase{10, true},
                                           ProbeCase{10, false}));

TEST(WideMap, AMapOverThe16BitLimitOpensZoomsAndFits)
{
    // 33000 columns exceed 32767, the largest signed 16-bit number. The last 100 columns are red
    // on green, so the probe at column 32990 finds red only if the far right end is really shown.
    QImage wide(33000, 300, QImage::Format_RGB888);
    wide.fill(qRgb(20, 120, 40));
    for (int y = 0; y < 300; ++y)
        for (int x = 32900; x < 33000; ++x)
            wide.setPixel(x, y, qRgb(200, 30, 30));
    forms::Map& map = openMap(wide, QSize(1000, 800));
    mapview::Update_MapView();
    EXPECT_EQ(map.ScrBrX, 20);
    map.HScroller->setValue(100);
    mapview::Update_MapView();
    EXPECT_EQ(map.MapClip[0].ClipX, 33000 - map.MapClip[0].ClipWidth);
    EXPECT_EQ(map.SX + map.MapClip[0].ClipWidth, 33000);
    const QPoint end = windowPointOf(map, 32990, 150);
    EXPECT_EQ(shownAt(map, end.x(), end.y()), qRgb(200, 30, 30));

    frmMDI->mnuZoom200->trigger();
    EXPECT_GT(map.SX, 32000);
    frmMDI->mnuZoom10->trigger();
    EXPECT_EQ(map.MapClip[3].Width(), 3300);
    frmMDI->mnuZoomBreite->trigger();
    EXPECT_EQ(map.ScrBrX, 0);
    // No step may have raised a message box, for instance about the map's size.
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

}  // namespace
