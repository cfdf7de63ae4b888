// The window/map rule both map windows share, in its 32-bit range, and the
// dots-per-inch rule of the distortion warning.
#include "common/BitmapResolution.h"
#include "common/ViewMapping.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

using namespace mapview;

TEST(ViewMapping, LongRangeReachesBeyondSixteenBits)
{
    // A 40000-pixel map at 200 %: window positions far beyond 32767.
    EXPECT_EQ(mapToWindow(40000, 0, 0.5f, Range::Long), 80000);
    EXPECT_EQ(windowToMap(80000, 0.5f, 0, Range::Long).value_or(0), 40000);
    EXPECT_FALSE(windowToMap(80000, 0.5f, 0).has_value());
    EXPECT_THROW(mapToWindow(40000, 0, 0.5f), vb::VbError);
    EXPECT_EQ(scrollOffset(9000, 4.0f), 36000);
    EXPECT_EQ(scrollOffset(100, 0.5f), 100);
}

TEST(BitmapResolution, DotsPerInch)
{
    struct Case {
        qint32 pelsPerMeter;
        int dpi;
    };
    const Case cases[] = {{11811, 300}, {11812, 300}, {5906, 150}, {3937, 100}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(bitmapres::dpiOf(c.pelsPerMeter), c.dpi) << c.pelsPerMeter;
    EXPECT_THROW(bitmapres::dpiOf(2000000), vb::VbError);
}
