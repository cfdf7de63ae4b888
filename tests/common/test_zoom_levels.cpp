/*
 * Checks how a zoom factor, counted in map pixels per window pixel (2 is 50 %, 0.5 is 200 %),
 * becomes a percentage, a tag code and a choice of stored picture. The choice names the level to
 * show, the level it is scaled from and the factor left over. Building a level fills its slot and
 * writes the factor code into the slot's Tag, which later tells whether the picture still fits.
 */
#include "common/ZoomLevels.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// One colour all over, so scaling cannot change a pixel and the built level can be compared
// exactly.
QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

TEST(ZoomLevels, PercentRoundsHalfToEven)
{
    struct Case {
        float factor;
        int percent;
    };
    // Ties go to the even number: 100 / 8 = 12.5 gives 12, while 3.5 gives 4. Adding a half and
    // cutting off would give 13.
    for (const Case c : {Case{10, 10}, {4, 25}, {2, 50}, {100.0f / 75.0f, 75}, {1, 100}, {0.5f, 200},
                         {1.004f, 100}, {8, 12} /* 12.5 */, {40, 2} /* 2.5 */, {200.0f / 7.0f, 4} /* 3.5 */}) {
        EXPECT_EQ(zoom::percentOf(c.factor), c.percent) << c.factor;
    }
}

TEST(ZoomLevels, FactorCodeIsTheWholePartOfAHundredTimesTheFactor)
{
    EXPECT_EQ(zoom::factorCode(1.5f), 150);
    EXPECT_EQ(zoom::factorCode(100.0f / 75.0f), 133);
    EXPECT_EQ(zoom::factorCode(3.0f), 300);
    EXPECT_EQ(zoom::factorCode(10.0f), 1000);
}

TEST(ZoomLevels, ChoiceOfLevelAndSource)
{
    struct Case {
        float factor;
        int level, source;
        float relative;
    };
    // Source -1 means that nothing is scaled into level 3. Factor 3 starts from the half-size
    // level 1, leaving 3 / 2 = 1.5; factor 10 starts from level 2, leaving 10 / 4 = 2.5.
    for (const Case c : {Case{0.5f, 0, -1, 0.5f}, {1, 0, -1, 1}, {1.5f, 3, 0, 1.5f}, {2, 1, -1, 1},
                         {3, 3, 1, 1.5f}, {4, 2, -1, 1}, {10, 3, 2, 2.5f}}) {
        const zoom::LevelChoice got = zoom::chooseLevel(c.factor);
        EXPECT_EQ(got.level, c.level) << c.factor;
        EXPECT_EQ(got.source, c.source) << c.factor;
        EXPECT_FLOAT_EQ(got.relative, c.relative) << c.factor;
    }
}

TEST(ZoomLevels, OddSidesHalveToTheEvenNeighbour)
{
    // 1001 / 2 = 500.5 goes down to 500, 1003 / 2 = 501.5 up to 502.
    EXPECT_EQ(zoom::reducedSize(QSize(1001, 801), 2), QSize(500, 400));
    EXPECT_EQ(zoom::reducedSize(QSize(500, 400), 2), QSize(250, 200));
    EXPECT_EQ(zoom::reducedSize(QSize(1003, 3), 2), QSize(502, 2));
    EXPECT_EQ(zoom::reducedSize(QSize(1000, 250), 2.5f), QSize(400, 100));
}

TEST(ZoomLevels, BuildTagsTheFactorAndKeepsACurrentLevel)
{
    gdi::PictureClipArray clips;
    clips.clearAll();
    clips[0].setPicture(filled(300, 150, qRgb(10, 20, 30)));
    int hints = 0;
    auto hint = [&] { ++hints; };

    zoom::buildLevel(clips, 3, 0, QSize(200, 100), 1.5f, hint);
    EXPECT_EQ(clips[3].Tag, QStringLiteral("150"));
    EXPECT_EQ(clips[3].size(), QSize(200, 100));
    EXPECT_EQ(clips[3].Picture().pixel(100, 50), qRgb(10, 20, 30));
    EXPECT_EQ(hints, 1);

    // A QImage gets a new cache key when its pixels change, so an equal key proves that the
    // picture was not built again.
    const qint64 key = clips[3].Picture().cacheKey();
    zoom::buildLevel(clips, 3, 0, QSize(200, 100), 1.5f, hint);
    EXPECT_EQ(clips[3].Picture().cacheKey(), key) << "the same factor scales nothing";
    EXPECT_EQ(hints, 1);

    // A level 3 built for 3.0 is not the one for 1.5, whatever its relative factor was.
    clips[3].Tag = QStringLiteral("300");
    EXPECT_FALSE(zoom::levelCurrent(clips, 3, 1.5f));
    EXPECT_TRUE(zoom::levelCurrent(clips, 3, 3.0f));
}

TEST(ZoomLevels, AHalfLevelCountsAsBuiltOnlyWithItsPicture)
{
    gdi::PictureClipArray clips;
    clips.clearAll();
    EXPECT_FALSE(zoom::halfLevelBuilt(clips, 1));
    clips[1].Tag = QStringLiteral("1");
    EXPECT_FALSE(zoom::halfLevelBuilt(clips, 1));
    clips[1].setPicture(filled(2, 2, qRgb(0, 0, 0)));
    EXPECT_TRUE(zoom::halfLevelBuilt(clips, 1));
}

}  // namespace
