/*
 * Checks how the map window is sized, scrolled, zoomed and painted when Update_MapView rebuilds
 * it. Typically a test opens a picture of coloured squares, sets zoom, scroll bars, tag or window
 * state, runs the rebuild and reads back sizes, clip values or single shown pixels. blockColour
 * gives the colour expected at a map pixel, so a shown colour tells which part of the picture
 * reached the window. Bzf counts map pixels per window pixel: 2 halves the picture, 0.5 doubles
 * it. Scroll units come out of a rebuild, so tests that move the bars rebuild before and after.
 */
#include "MapFixture.h"
#include "RedrawFixture.h"
#include "mapview/Redraw.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Image.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/ui/MousePointer.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QScreen>
#include <gtest/gtest.h>

using namespace mapfixture;

namespace {

TEST(ViewRebuild, APictureThatFitsShowsNoScrollBars)
{
    forms::Map& map = openMap(blockMap(1001, 801, 50));
    mapview::Update_MapView();
    EXPECT_EQ(map.ScrBrX, 0);
    EXPECT_EQ(map.ScrBrY, 0);
    EXPECT_FALSE(map.HScroller->isVisible());
    EXPECT_FALSE(map.VScroller->isVisible());
    EXPECT_EQ(map.ViewBr, 1001);
    EXPECT_EQ(map.ViewHo, 801);
    EXPECT_EQ(map.size(), QSize(1001, 801)) << "the window takes the picture's size";
    EXPECT_EQ(frameOf(map)->pos(), QPoint(0, 0));
    // NeuSize marks a rebuild that ran to its end; it stays false for a window that is left alone.
    EXPECT_TRUE(map.NeuSize);
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    EXPECT_EQ(ui::screenMousePointer(), ui::vbDefault);
}

TEST(ViewRebuild, APictureLargerThanTheMainWindowGetsBothBars)
{
    forms::Map& map = openMap(blockMap(2000, 1600, 100), QSize(1000, 800));
    mapview::Update_MapView();
    EXPECT_EQ(map.ScrBrX, 20);
    EXPECT_EQ(map.ScrBrY, 20);
    EXPECT_TRUE(map.HScroller->isVisible());
    EXPECT_TRUE(map.VScroller->isVisible());
    // Each bar takes a strip of 20 pixels, so the picture area is the window less 20 both ways,
    // and the corner where the two bars would meet belongs to neither.
    EXPECT_EQ(map.ViewBr, map.width() - 20);
    EXPECT_EQ(map.ViewHo, map.height() - 20);
    const gdi::PictureClip& level = map.MapClip[0];
    EXPECT_EQ(level.ClipWidth, map.width() - 20);
    EXPECT_EQ(level.ClipHeight, map.height() - 20);
    EXPECT_EQ(map.HScroller->geometry(), QRect(0, map.height() - 20, map.width() - 20, 20));
    EXPECT_EQ(map.VScroller->geometry(), QRect(map.width() - 20, 0, 20, map.height() - 20));
    // A bar runs from 0 to 100, so one step moves the clip by a hundredth of the hidden width.
    // With a clip 980 wide that would be (2000 - 980) / 100 = 10.2 map pixels.
    EXPECT_FLOAT_EQ(map.Xunit, float(2000 - level.ClipWidth) / 100.0f);
}

TEST(ViewRebuild, ScrollPositionHundredShowsTheFarEdge)
{
    forms::Map& map = openMap(blockMap(2000, 1600, 100), QSize(1000, 800));
    // The first rebuild works out the scroll units for this window size; the second one turns the
    // bar values into a clip origin.
    mapview::Update_MapView();
    map.HScroller->setValue(100);
    map.VScroller->setValue(100);
    mapview::Update_MapView();
    const gdi::PictureClip& level = map.MapClip[0];
    EXPECT_EQ(level.ClipX, 2000 - level.ClipWidth);
    EXPECT_EQ(level.ClipY, 1600 - level.ClipHeight);
    EXPECT_EQ(map.SX, level.ClipX);
    // Pixels count from 0, so (1999, 1599) is the last one of the picture. Reading its colour
    // shows that the far corner is really painted, not only that the clip numbers add up.
    const QPoint last = windowPointOf(map, 1999, 1599);
    EXPECT_EQ(shownAt(map, last.x(), last.y()), blockColour(1999, 1599, 100));
}

TEST(ViewRebuild, ZoomZeroIsTakenAsHundredPercent)
{
    forms::Map& map = openMap(blockMap(300, 200, 50));
    // The window size is the picture size divided by Bzf, so zero has no usable meaning and the
    // rebuild replaces it with 1 in the field itself.
    map.Bzf = 0;
    mapview::Update_MapView();
    EXPECT_FLOAT_EQ(map.Bzf, 1.0f);
    EXPECT_FLOAT_EQ(map.Bzm, 1.0f);
}

TEST(ViewRebuild, BelowOneTheMapImageItselfIsStretched)
{
    forms::Map& map = openMap(blockMap(300, 200, 50));
    // A leftover level number from an earlier reduction: enlarging must go back to level 0, the
    // map image, whatever kn held before.
    map.kn = 2;
    map.Bzf = 0.5f;
    mapview::Update_MapView();
    EXPECT_EQ(map.kn, 0);
    EXPECT_FLOAT_EQ(map.Bzm, 0.5f);
    // 300 / 0.5 = 600 and 200 / 0.5 = 400: the view is measured in window pixels, not map pixels.
    EXPECT_EQ(map.ViewBr, 600);
    EXPECT_EQ(map.ViewHo, 400);
}

TEST(ViewRebuild, DisabledOrMinimisedWindowsAreLeftAlone)
{
    forms::Map& map = openMap(blockMap(300, 200, 50));
    map.setEnabled(false);
    mapview::Update_MapView();
    // ViewBr is still 0 because no rebuild has filled it in yet, which makes it a witness that the
    // call did nothing.
    EXPECT_EQ(map.ViewBr, 0);
    EXPECT_FALSE(map.NeuSize);
    // Enabled again, so that being minimised is the only thing left that can hold the rebuild
    // back.
    map.setEnabled(true);
    frameOf(map)->showMinimized();
    mapview::Update_MapView();
    EXPECT_EQ(map.ViewBr, 0);
    EXPECT_EQ(ui::screenMousePointer(), ui::vbDefault);
}

TEST(ViewRebuild, WithTheTableShownTheMapTakesAtMostThreeQuartersOfTheHeight)
{
    forms::Map& map = openMap(blockMap(2000, 1600, 100), QSize(1000, 800));
    forms::Tbl& table = *Tbl;
    frameOf(map)->resize(900, 700);  // as the window fitting leaves it
    mapview::Update_MapView();
    const int mainHeight = ui::innerHeightTwips(frmMDI->mdiArea);
    // Twips are fractions of a pixel, 15 to one pixel at 96 dpi, so the tolerance allows for
    // rounding the three quarters to whole pixels.
    EXPECT_NEAR(ui::formHeight(&map), 0.75 * mainHeight, 15);
    // The table starts where the map ends, so the two windows neither overlap nor leave a gap.
    EXPECT_EQ(ui::formTop(&table), ui::formHeight(&map));
}

TEST(ViewRebuild, AMaximisedMainWindowBecomesScreenSizedAtAnOddZoom)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    frmMDI->showMaximized();
    // The window system reports the new state through events; without handling them the rebuild
    // could still see the old one.
    QApplication::processEvents();
    // 0.75 is neither a whole reduction nor 1, and it is this kind of zoom that takes the main
    // window out of the maximised state.
    map.Bzf = 0.75f;
    mapview::Update_MapView();
    EXPECT_EQ(ui::WindowState(frmMDI.get()), ui::vbNormal);
    EXPECT_EQ(ui::formLeft(frmMDI.get()), 0);
    EXPECT_EQ(ui::formTop(frmMDI.get()), 0);
    EXPECT_EQ(ui::formWidth(frmMDI.get()), ui::screenWidthTwips(frmMDI.get()));
    EXPECT_EQ(ui::formHeight(frmMDI.get()), ui::screenHeightTwips(frmMDI.get()));
    EXPECT_EQ(frmMDI->DocWinstate, 0);
}

// Zooming to 75 % or 200 % (as the menu commands do) on a maximised main
// window: the main window covers the screen, the map window lies in its
// client area and the map window's scroll bars inside it.
TEST(ViewRebuild, ZoomFromTheMenuLeavesTheMainWindowScreenSizedWithTheBarsInside)
{
    forms::Map& map = openMap(blockMap(3000, 2000, 50));
    map.Tag = QStringLiteral("Map");
    mapview::Update_MapView();
    // As map pixels per window pixel, 100/75 = 1.33 is the 75 % view and 0.5 the 200 % view.
    for (float zoom : {100.0f / 75.0f, 0.5f}) {
        // Maximised anew in each pass, because the zoom before it leaves the main window in its
        // normal state at screen size.
        frmMDI->showMaximized();
        QApplication::processEvents();
        mapview::Set_Zoom(zoom);
        QApplication::processEvents();
        const std::string item = std::to_string(zoom);
        const QRect screen = frmMDI->screen()->geometry();
        EXPECT_EQ(frmMDI->frameGeometry(), screen) << item;
        EXPECT_EQ(ui::formWidth(frmMDI.get()), ui::screenWidthTwips(frmMDI.get()));
        EXPECT_EQ(ui::formHeight(frmMDI.get()), ui::screenHeightTwips(frmMDI.get()));
        const QRect area = frmMDI->mdiArea->viewport()->rect();
        EXPECT_TRUE(area.contains(frameOf(map)->geometry())) << item;
        for (QScrollBar* bar : {map.HScroller, map.VScroller}) {
            // A hidden bar is skipped, as its geometry need not have been brought up to date.
            if (!bar->isHidden()) {
                EXPECT_TRUE(map.rect().contains(bar->geometry())) << item;
            }
        }
        // The picture is 3000 / 1.33 = 2250 window pixels wide at the first zoom and 6000 at the
        // second, so the horizontal bar is needed in both passes. This also keeps the loop above
        // from passing with both bars hidden.
        EXPECT_FALSE(map.HScroller->isHidden());
    }
}

TEST(ViewRebuild, AMaximisedMainWindowStaysAtAWholeZoom)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    frmMDI->showMaximized();
    QApplication::processEvents();
    map.Bzf = 2;
    // Bzf is set directly here and not through Set_Zoom, so the reduced picture is made by hand
    // before the rebuild shows it.
    map.ReduceMap();
    mapview::Update_MapView();
    EXPECT_EQ(ui::WindowState(frmMDI.get()), ui::vbMaximized);
}

// Any tag but "MDI" becomes "Map" when the rebuild resizes the window.
TEST(ViewRebuild, TheEntryRedrawRunsOnlyForTheTagMap)
{
    forms::Map& map = openMap(blockMap(600, 400, 50));
    redrawfixture::openEntryTable(
        {redrawfixture::header(), redrawfixture::text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    frmMDI->Karte = true;
    // The order matters: "Map" leaves one hit region behind, so a count of 0 after "MDI" also
    // proves that the rebuild freed it.
    for (const QString& tag : {QStringLiteral("Map"), QStringLiteral("MDI")}) {
        map.Tag = tag;
        mapview::Update_MapView();
        // The rebuild frees the hit regions; only the entry redraw makes them again.
        EXPECT_EQ(map.RcNr, tag == QLatin1String("Map") ? 1 : 0) << tag.toStdString();
    }
}

// The scroll offset is the map pixel at the top-left corner of the shown part.
TEST(ScrollOffset, IsTheClipOriginInMapPixels)
{
    struct Case {
        int clip;
        float zoom;
        int offset;
    };
    // Above 1 the clip lies in the reduced picture and is multiplied by the zoom; at 1 or below it
    // is already in map pixels. Halves round to the even number: 3 × 2.5 = 7.5 gives 8, but 1 ×
    // 2.5 = 2.5 gives 2. The last case lies beyond the range of a signed 16-bit number.
    for (const Case c : {Case{37, 2, 74}, {37, 0.5f, 37}, {37, 1, 37}, {3, 2.5f, 8}, {1, 2.5f, 2}, {100, 4, 400},
                         {33000, 0.5f, 33000}}) {
        EXPECT_EQ(mapview::scrollOffset(c.clip, c.zoom), c.offset) << c.clip << " at " << c.zoom;
    }
}

struct ScrolledCase {
    float zoom;
    bool fine;
};

class ScrolledView : public ::testing::TestWithParam<ScrolledCase> {};

// Scrolled to the middle, the window shows the map pixel (window × Bzf + SX).
TEST_P(ScrolledView, WindowToMapConversionHitsThePicture)
{
    const ScrolledCase c = GetParam();
    // Even at zoom 2 the picture measures 1200 by 1000 window pixels, more than the main window,
    // so there is something to scroll at both zooms.
    forms::Map& map = openMap(blockMap(2400, 2000, 40), QSize(1000, 800));
    frmMDI->Hell = c.fine;
    mapview::Set_Zoom(c.zoom);
    map.HScroller->setValue(50);
    map.VScroller->setValue(50);
    mapview::Update_MapView();  // with the scroll units of the new zoom
    mapview::Update_MapView();
    ASSERT_TRUE(map.HScroller->isVisible());
    // With an offset of 0 the conversion would look right even if SX and SY were left out of it.
    ASSERT_GT(map.SX, 0);
    ASSERT_GT(map.SY, 0);
    int checked = 0;
    // Steps of 97 and 89 are no multiples of the square size, so the sample points fall on varying
    // places within the squares.
    for (int wy = 30; wy < map.ViewHo - 30; wy += 97) {
        for (int wx = 30; wx < map.ViewBr - 30; wx += 89) {
            const double mx = wx * double(map.Bzf) + map.SX;
            const double my = wy * double(map.Bzf) + map.SY;
            // Only points well inside a square: the picture may be off by a pixel.
            const double margin = 3 * std::max(1.0, double(map.Bzf));
            // The margin is 3 map pixels at zoom 0.5 and 6 at zoom 2. At zoom 2 a map x of 83 lies
            // 3 into its square and is skipped, while 100 lies 20 in and is compared.
            if (std::fmod(mx, 40) < margin || std::fmod(mx, 40) > 40 - margin || std::fmod(my, 40) < margin ||
                std::fmod(my, 40) > 40 - margin)
                continue;
            EXPECT_EQ(shownAt(map, wx, wy), blockColour(int(mx), int(my), 40))
                << "window " << wx << "," << wy << " map " << mx << "," << my;
            ++checked;
        }
    }
    // Makes sure the margin has not skipped nearly every point, which would let the test pass
    // without comparing anything.
    EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndQualities, ScrolledView,
                         ::testing::Values(ScrolledCase{0.5f, true}, ScrolledCase{0.5f, false},
                                           ScrolledCase{2, true}, ScrolledCase{2, false}));

}  // namespace

namespace {

TEST(DisplayQuality, AFinePictureThatCannotBeMadeSwitchesToCoarse)
{
    forms::Map& map = openMap(blockMap(800, 600, 50));
    ASSERT_TRUE(frmMDI->Hell);
    // Both the answer to the message box and the failure have to be arranged before the rebuild,
    // which meets them on its way. Only one image is made to fail, so the coarse attempt can
    // succeed.
    testenv::host().answerMessage(ui::vbOK);
    gdi::failNextPersistentImages(1);
    mapview::Update_MapView();
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text,
              QStringLiteral("Systemressourcen (Videospeicher) wird knapp.\nKarte kann nicht fein gezeichnet werden."));
    EXPECT_EQ(box->title, QStringLiteral("Programmfehler  202"));
    EXPECT_EQ(box->style, ui::vbInformation);
    EXPECT_FALSE(frmMDI->Hell);
    EXPECT_FALSE(frmMDI->mnuBildHell->isChecked());
    EXPECT_TRUE(frmMDI->mnuBildDunkel->isChecked());
    // The coarse picture is shown, and the call ends normally.
    EXPECT_EQ(shownAt(map, 75, 125), blockColour(75, 125, 50));
    EXPECT_TRUE(map.NeuSize);
    EXPECT_EQ(ui::screenMousePointer(), ui::vbDefault);
}

TEST(DisplayQuality, ALightGreyMapPixelIsNoFailure)
{
    QImage picture = blockMap(800, 600, 50);
    // Paints a grey patch over the corner, so that the pixel read at (10, 10) is this colour and a
    // rebuild that took it for a missing picture would show a message.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(192, 192, 192));
    forms::Map& map = openMap(picture);
    mapview::Update_MapView();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(frmMDI->Hell);
    EXPECT_EQ(shownAt(map, 10, 10), qRgb(192, 192, 192));
}

TEST(DisplayQuality, FeinAndGrobSwitchTheQualityAndTheMarks)
{
    forms::Map& map = openMap(blockMap(800, 600, 50));
    // The menu command rebuilds the view itself; no Update_MapView is called here, yet the level's
    // stretch width already matches the view.
    frmMDI->mnuBildDunkel->trigger();
    EXPECT_FALSE(frmMDI->Hell);
    EXPECT_TRUE(frmMDI->mnuBildDunkel->isChecked());
    EXPECT_FALSE(frmMDI->mnuBildHell->isChecked());
    EXPECT_EQ(map.MapClip[0].StretchX, map.ViewBr) << "the coarse picture comes stretched from the level";
    frmMDI->mnuBildHell->trigger();
    EXPECT_TRUE(frmMDI->Hell);
    EXPECT_TRUE(frmMDI->mnuBildHell->isChecked());
    EXPECT_FALSE(frmMDI->mnuBildDunkel->isChecked());
    EXPECT_EQ(shownAt(map, 125, 75), blockColour(125, 75, 50));
}

TEST(DisplayQuality, TheMapSurfaceIsTheDrawTargetMap)
{
    forms::Map& map = *Map;
    // The surface can be reached by name or by number; comparing addresses proves that both lead
    // to the same object, not to a copy.
    EXPECT_EQ(gdi::drawTarget(QStringLiteral("Map")), &map.surface());
    EXPECT_EQ(gdi::drawTarget(1), &map.surface());
}

}  // namespace
