// Window pixels to map pixels and back: one rule at every zoom,
// map = window × Bzf + SX, rounded once.
#include "mapview/MapCoords.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace mapview;

TEST(MapCoords, WindowToMapAtEveryZoom)
{
    struct Case {
        int window;
        float zoom;
        int offset;  // Map.SX: the map pixel at the window's left edge
        int expect;
    };
    const Case cases[] = {
        {7, 1.0f, 100, 107},  // 100 %
        {1, 0.5f, 10, 10},  // 200 %: 10.5 rounds to the even 10
        {3, 0.5f, 10, 12},  // 11.5 rounds to 12
        {3, 2.0f, 20, 26},  // 50 %, clip 10 of the half picture: SX 20
        {3, 1.0f / 0.75f, 13, 17},  // 75 %, clip 10: SX 13; 4 + 13
        {100, 1.0f / 0.75f, 13, 146},  // 133.33 + 13
        {0, 4.0f, 400, 400},  // 25 %: the window's corner is SX itself
        {-5, 1.0f, 0, -5},  // left of the window
    };
    for (const Case& c : cases) {
        const auto r = windowToMap(c.window, c.zoom, c.offset);
        ASSERT_TRUE(r.has_value()) << c.window << " " << c.zoom;
        EXPECT_EQ(*r, c.expect) << c.window << " " << c.zoom << " " << c.offset;
    }
}

TEST(MapCoords, WindowToMapOutsideTheStoredRangeFails)
{
    EXPECT_FALSE(windowToMap(9000, 4.0f, 0).has_value());
    EXPECT_FALSE(windowToMap(-9000, 4.0f, 0).has_value());
    EXPECT_EQ(windowToMap(8191, 4.0f, 3).value_or(0), 32767);
    EXPECT_FALSE(windowToMap(8192, 4.0f, 0).has_value());
    EXPECT_EQ(windowToMap(-8192, 4.0f, 0).value_or(0), -32768);
}

TEST(MapCoords, MapToWindowRoundsHalvesToEven)
{
    struct Case {
        int map, offset;
        float zoom;
        int expect;
    };
    const Case cases[] = {
        {1000, 0, 1.0f, 1000},
        {2401, 1200, 2.0f, 600},  // 600.5
        {2403, 1200, 2.0f, 602},  // 601.5
        {15, 10, 0.5f, 10},
        {99, 100, 1.0f, -1},
        {1213, 13, 1.0f / 0.75f, 900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapToWindow(c.map, c.offset, c.zoom), c.expect) << c.map;
}

TEST(MapCoords, MapToWindowBeyondSixteenBitsIsAnOverflow)
{
    try {
        mapToWindow(32767, -32768, 1.0f);
        FAIL() << "no overflow";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(MapCoords, ConvertedPointLandsWhereTheRedrawDrawsIt)
{
    // A map pixel shown at window x comes back as that map pixel, within
    // the map pixels one window pixel covers.
    for (float zoom : {0.25f, 0.5f, 1.0f, 1.0f / 0.75f, 2.0f, 4.0f}) {
        const int sx = 37;
        for (int map = 40; map < 400; map += 7) {
            const int w = mapToWindow(map, sx, zoom);
            const int back = windowToMap(w, zoom, sx).value();
            EXPECT_LE(std::abs(back - map), std::max(1.0f, zoom) / 2 + 0.5f) << zoom << " " << map;
        }
    }
}

// --- through the map window ------------------------------------------------

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "MapFixture.h"

#include <cmath>

namespace {

TEST(GetMapKoord, ClipOriginAndZoomTable)
{
    forms::Map& map = mapfixture::openMap(mapfixture::blockMap(400, 300, 20));
    struct Case {
        float zoom;
        int clip;
        int x;
        int expect;
    };
    const Case cases[] = {
        {0.5f, 10, 1, 10},  // 200 %: 10.5 rounds to the even 10
        {0.5f, 10, 3, 12},
        {2.0f, 10, 3, 26},  // 50 %: the clip counts half-size pixels
        {1.0f / 0.75f, 10, 3, 17},  // 75 %: SX 13, 4 + 13
        {1.0f / 0.75f, 10, 300, 413},  // 400 + 13
        {1.0f, 7, 100, 107},
        {4.0f, 25, 10, 140},
    };
    for (const Case& c : cases) {
        map.Bzf = c.zoom;
        map.kn = 0;
        map.MapClip[0].ClipX = c.clip;
        map.MapClip[0].ClipY = c.clip;
        mapview::Set_ScrollOffsets();
        ASSERT_TRUE(mapview::Get_MapKoord(c.x, c.x + 1)) << c.zoom;
        EXPECT_EQ(mapview::nMapX, c.expect) << c.zoom << " clip " << c.clip << " x " << c.x;
        EXPECT_EQ(mapview::nMapY, *mapview::windowToMap(c.x + 1, c.zoom, map.SY));
        EXPECT_EQ(map.ShapeX, mapview::nMapX);
        EXPECT_EQ(map.ShapeY, mapview::nMapY);
    }
}

TEST(GetMapKoord, FailureLeavesThePreviousResultAndSaysSo)
{
    forms::Map& map = mapfixture::openMap(mapfixture::blockMap(400, 300, 20));
    map.Bzf = 1;
    map.kn = 0;
    map.SX = map.SY = 0;
    ASSERT_TRUE(mapview::Get_MapKoord(5, 6));
    // Beyond the 16-bit range of the stored fields.
    map.Bzf = 4;
    EXPECT_FALSE(mapview::Get_MapKoord(9000, 10));
    EXPECT_EQ(mapview::nMapX, 5);
    EXPECT_EQ(mapview::nMapY, 6);
    // No picture in the shown level.
    map.Bzf = 1;
    map.MapClip[0].clear();
    EXPECT_FALSE(mapview::Get_MapKoord(1, 1));
    EXPECT_EQ(mapview::nMapX, 5);
    EXPECT_EQ(map.ShapeX, 5);
}

TEST(GetMapKoord, WithoutMapWindowNothingIsConverted)
{
    EXPECT_FALSE(Map.loaded());
    EXPECT_FALSE(mapview::Get_MapKoord(1, 1));
    EXPECT_FALSE(Map.loaded());
}

// Scrolled to the middle, the converted point is the map pixel the window shows there.
class ScrolledMapKoord : public ::testing::TestWithParam<float> {};

TEST_P(ScrolledMapKoord, PointLandsOnThePixelShown)
{
    const float zoom = GetParam();
    forms::Map& map = mapfixture::openMap(mapfixture::blockMap(2400, 2000, 40), QSize(1000, 800));
    mapview::Set_Zoom(zoom);
    map.HScroller->setValue(50);
    map.VScroller->setValue(50);
    mapview::Update_MapView();
    mapview::Update_MapView();
    ASSERT_GT(map.SX, 0);
    ASSERT_GT(map.SY, 0);
    int checked = 0;
    for (int wy = 30; wy < map.ViewHo - 30; wy += 97) {
        for (int wx = 30; wx < map.ViewBr - 30; wx += 89) {
            ASSERT_TRUE(mapview::Get_MapKoord(wx, wy));
            const int mx = mapview::nMapX, my = mapview::nMapY;
            const double margin = 3 * std::max(1.0, double(zoom));
            if (std::fmod(mx, 40) < margin || std::fmod(mx, 40) > 40 - margin || std::fmod(my, 40) < margin ||
                std::fmod(my, 40) > 40 - margin)
                continue;
            EXPECT_EQ(mapfixture::shownAt(map, wx, wy), mapfixture::blockColour(mx, my, 40))
                << "window " << wx << "," << wy << " map " << mx << "," << my;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ScrolledMapKoord, ::testing::Values(0.5f, 1.0f, 1.0f / 0.75f, 2.0f));

}  // namespace
