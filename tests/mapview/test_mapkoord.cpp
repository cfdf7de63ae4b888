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
