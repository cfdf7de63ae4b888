// Grid squares on whole units: the corner rounded down, the left and upper
// edges pulled onto the neighbours' edges 1 to 3 units away, and the one
// record that runs on from box to box.
#include "printing/PixelRounding.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace printing;

namespace {

struct Edges {
    int x1, x2, y1, y2;
    bool operator==(const Edges&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Edges& e)
{
    return os << "(" << e.x1 << ", " << e.x2 << ", " << e.y1 << ", " << e.y2 << ")";
}

Edges round(float x, float y, int w, int h, bool* ok = nullptr)
{
    std::int16_t x1 = -99, x2 = -99, y1 = -99, y2 = -99;
    const bool result = Pixel_Runden(x, y, std::int16_t(w), std::int16_t(h), x1, x2, y1, y2);
    if (ok)
        *ok = result;
    return {x1, x2, y1, y2};
}

void clear()
{
    round(0, 0, 0, 0);
}

std::pair<int, int> rec()
{
    return {pixelRecord().prevX, pixelRecord().prevY};
}

}  // namespace

TEST(PixelRounding, WorkedExampleSnapsLeftAndUpperEdges)
{
    clear();
    EXPECT_EQ(rec(), std::make_pair(0, 0));
    struct Step {
        float x, y;
        Edges edges;
        std::pair<int, int> record;
    };
    const Step steps[] = {
        {10.6f, 20.2f, {10, 15, 20, 25}, {15, 0}},  // A: first after clearing, no snap
        {16.4f, 20.2f, {15, 21, 20, 25}, {21, 25}},  // B: left edge pulled 1 onto 15
        {10.6f, 26.9f, {10, 15, 25, 31}, {15, 25}},  // C: top pulled 1 onto 25
    };
    for (const Step& s : steps) {
        EXPECT_EQ(round(s.x, s.y, 5, 5), s.edges);
        EXPECT_EQ(rec(), s.record);
    }
}

TEST(PixelRounding, ClearingAndDistancesThatDoNotSnap)
{
    round(10.6f, 20.2f, 5, 5);
    round(16.4f, 20.2f, 5, 5);
    ASSERT_NE(rec(), std::make_pair(0, 0));
    // w = 0 clears even with other values; the record's x is then the left edge.
    EXPECT_EQ(round(7.5f, 9.5f, 0, 4), (Edges{7, 7, 9, 13}));
    EXPECT_EQ(rec(), std::make_pair(7, 0));

    clear();
    round(10.0f, 10.0f, 5, 5);  // record (15, 0)
    // Distance 0: unchanged.
    EXPECT_EQ(round(15.2f, 30.0f, 5, 5), (Edges{15, 20, 30, 35}));
    // Distance 4: unchanged, and prevY follows the new bottom.
    EXPECT_EQ(round(24.0f, 39.0f, 5, 5), (Edges{24, 29, 39, 44}));
    EXPECT_EQ(rec(), std::make_pair(29, 44));
    // An overlap of 1 to 3 is pulled right onto the previous edge.
    EXPECT_EQ(round(27.3f, 42.0f, 5, 5), (Edges{29, 32, 44, 47}));

    // A previous right edge on or left of the origin: no snapping, prevY kept.
    clear();
    round(-6.0f, 3.0f, 5, 5);  // record (-1, 0)
    EXPECT_EQ(round(-2.0f, 2.0f, 5, 5), (Edges{-2, 3, 2, 7}));
    EXPECT_EQ(rec(), std::make_pair(3, 0));
}

TEST(PixelRounding, NegativeCornersRoundDownAndOverflowReturnsFalse)
{
    clear();
    EXPECT_EQ(round(-0.5f, -2.25f, 3, 3), (Edges{-1, 2, -3, 0}));
    bool ok = true;
    // The left edge fits, the top does not: x1 written, the rest as they were.
    const Edges e = round(10.0f, 40000.0f, 5, 5, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(e, (Edges{10, -99, -99, -99}));
    EXPECT_EQ(rec(), std::make_pair(2, 0));
    // A sum beyond the range.
    EXPECT_EQ(round(32760.0f, 0.0f, 20, 5, &ok), (Edges{32760, -99, 0, -99}));
    EXPECT_FALSE(ok);
    EXPECT_EQ(round(std::numeric_limits<float>::quiet_NaN(), 0.0f, 5, 5, &ok), (Edges{-99, -99, -99, -99}));
    EXPECT_FALSE(ok);
}

TEST(PixelRounding, RowsOfGridSquaresSnapRowByRow)
{
    clear();
    // 3 × 3 squares 6.1 apart and 5 wide, from (10.3, 10.3), row by row.
    std::vector<Edges> got;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            got.push_back(round(10.3f + 6.1f * float(col), 10.3f + 6.1f * float(row), 5, 5));
    const std::vector<Edges> expected = {
        // Row 1 never snaps vertically; its left edges meet the previous right edges.
        {10, 15, 10, 15}, {15, 21, 10, 15}, {21, 27, 10, 15},
        // Row 2's tops (16) snap onto row 1's bottom (15).
        {10, 15, 15, 21}, {15, 21, 15, 21}, {21, 27, 15, 21},
        // Row 3's tops (22) do not: the remembered bottom is still row 1's.
        {10, 15, 22, 27}, {15, 21, 22, 27}, {21, 27, 22, 27},
    };
    EXPECT_EQ(got, expected);
}
