// Graticule arithmetic: circle through three points, slopes, interpolation
// mode and label thinning.
#include "common/GraticuleMath.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// These tests check the graticule arithmetic on small cases that can be worked out by hand.
// Results come back partly through reference arguments, so the tests fill these with -1 first to
// show whether they were written.
TEST(GraticuleMath, CircleThroughThreePoints)
{
    struct Case {
        float x1, y1, x2, y2, x3, y3;
        float xc, yc, r;
    };
    for (const Case& c : {
             Case{0, 0, 1, 1, 2, 0, 1, 0, 1},
             Case{0, 0, 1, 0, 2, 0, 1, 5, std::sqrt(26.0f)},  // collinear: 0.1 stands in, no failure
             Case{-5, 0, 0, -5, 5, 0, 0, 0, 5},
             Case{10, 20, 20, 30, 30, 20, 20, 20, 10},
         }) {
        float xc = -1, yc = -1, r = -1;
        graticule::Kreis_3Punkte(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, xc, yc, r);
        EXPECT_NEAR(xc, c.xc, 1e-4) << c.x1 << "," << c.y1;
        EXPECT_NEAR(yc, c.yc, 1e-4) << c.x1 << "," << c.y1;
        EXPECT_NEAR(r, c.r, 1e-4) << c.x1 << "," << c.y1;
    }
}

TEST(GraticuleMath, SlopeOfASegmentWithYGrowingDownwards)
{
    // A vertical segment gives 10000 instead of a division by zero. Going from y = 0 to -10 is
    // upwards and counts as positive.
    EXPECT_EQ(graticule::Get_Steigung(10, 10, 10, 50), 10000.0f);
    EXPECT_EQ(graticule::Get_Steigung(10, 10, 50, 10), 0.0f);
    EXPECT_EQ(graticule::Get_Steigung(0, 0, 10, -10), 1.0f);
    EXPECT_EQ(graticule::Get_Steigung(0, 0, 10, 5), -0.5f);
}

TEST(GraticuleMath, InterpolationModeFromTheTwoGradients)
{
    struct Case {
        float g1, g2;
        double division;
        int mode;
        float slope;  // -1: not written
    };
    for (const Case& c : {
             Case{200, 200, 0.25, 1, 200},
             Case{200, 210, 0.25, 2, -1},  // 5 percent apart
             Case{200, 204, 0.25, 1, 202},  // 2 percent: still linear, the mean
             Case{200, 196, 0.25, 1, 198},
             Case{200, 210, 0, 0, -1},  // no division
         }) {
        // 200 and 204 give mode 1 and their mean, 202. At 200 and 210 slope keeps its -1, so
        // callers must look at the mode first.
        float slope = -1;
        EXPECT_EQ(graticule::Teilmodus(c.g1, c.g2, c.division, slope), c.mode) << c.g1 << "/" << c.g2;
        EXPECT_FLOAT_EQ(slope, c.slope) << c.g1 << "/" << c.g2;
    }
    float slope = 0;
    EXPECT_EQ(testenv::errorOf([&] { graticule::Teilmodus(0, 5, 1, slope); }), 11);
}

TEST(GraticuleMath, ThinningKeepsEveryNthLabel)
{
    auto labels = [] {
        std::vector<graticule::GridLabelRecord> v(8);
        for (int m = 0; m < 8; ++m)
            v[std::size_t(m)].Text = QStringLiteral("B%1").arg(m).leftJustified(15);
        return v;
    };
    auto kept = [](const std::vector<graticule::GridLabelRecord>& v) {
        QStringList out;
        for (const auto& l : v)
            out << l.Text.trimmed();
        return out;
    };
    auto v = labels();
    // 7 is the last index, not the count. Indexes 0, 3 and 6 keep their text; the others become 15
    // blanks, so the width stays.
    graticule::Thin_GeoLabels(v, 7, 3);
    EXPECT_EQ(kept(v), (QStringList{"B0", "", "", "B3", "", "", "B6", ""}));
    EXPECT_EQ(v[1].Text, QString(15, QLatin1Char(' ')));
    for (const auto& [n, nLabel] : {std::pair{7, 1}, {7, 0}, {0, 3}}) {
        auto w = labels();
        graticule::Thin_GeoLabels(w, n, nLabel);
        EXPECT_EQ(kept(w), kept(labels())) << n << " " << nLabel;
    }
}

}  // namespace
