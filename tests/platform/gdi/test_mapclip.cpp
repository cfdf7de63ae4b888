/*
 * Checks how gdi::PictureClip cuts, stretches and reduces the picture it holds, and how
 * PictureClipArray resets its elements. Small synthetic images of four coloured quadrants go in
 * through setPicture, and single output pixels are compared with the source position they should
 * come from. Most stretches run in Fine or Coarse quality, several in both. Errors arrive as
 * vb::VbError, with 9 for a bad index and 480 for an image that cannot be made. The simulated
 * memory failure is a counter outside the clip, used up by the next image made.
 */
#include "platform/gdi/Image.h"
#include "platform/gdi/MapClip.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"
#include "test_images_fixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;
using gdi::StretchQuality;

namespace {

// Full-strength channels make blending visible: a mix of red and green has both channels above 0,
// while a pure pixel has one.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// 2 x 2 blocks of `block` pixels: red, green / blue, white.
QImage quadrants(int block, QImage::Format format = QImage::Format_RGB888)
{
    // Drawn as RGB32 and converted at the end, because setPixel on an Indexed8 image takes a
    // palette index instead of a colour.
    QImage image(2 * block, 2 * block, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, y < block ? (x < block ? kRed : kGreen) : (x < block ? kBlue : kWhite));
    return image.convertToFormat(format);
}

gdi::PictureClip clipOf(QImage image)
{
    gdi::PictureClip clip;
    clip.setPicture(std::move(image));
    return clip;
}

TEST(MapClip, FourElementsStartEmptyWithTagZero)
{
    gdi::PictureClipArray MapClip;
    for (int i = 0; i < gdi::PictureClipArray::Count; ++i) {
        EXPECT_TRUE(MapClip[i].isEmpty());
        EXPECT_EQ(MapClip[i].Tag, "0");
    }
    // Only elements 1 and 3 are changed, so that clearAll has both a picture and bare tags to
    // reset.
    MapClip[1].setPicture(quadrants(2));
    MapClip[1].Tag = "1";
    MapClip[3].Tag = "150";
    EXPECT_EQ(MapClip[1].Width(), 4);
    EXPECT_EQ(MapClip[1].Height(), 4);
    MapClip.clearAll();
    EXPECT_TRUE(MapClip[1].isEmpty());
    EXPECT_EQ(MapClip[1].Tag, "0");
    EXPECT_EQ(MapClip[3].Tag, "0");
    // The first index below and the first above the valid range 0 to 3.
    for (int bad : {-1, 4}) {
        try {
            MapClip[bad];
            FAIL() << "index " << bad;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

TEST(MapClip, HalfAveragesEachTwoByTwoBlock)
{
    // A black and white checkerboard halves to an even grey.
    QImage board(1001, 7, QImage::Format_RGB888);
    // Each 2 x 2 block holds two white and two black pixels: 510 / 4 = 127.5, expected as 128.
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, (x + y) % 2 ? kWhite : kBlack);
    const gdi::PictureClip clip = clipOf(board);
    // 1001 columns halve to 500, leaving the last one out, while 7 rows give 4, so the last output
    // row has a single source row.
    const QImage half = clip.reduced(QSize(500, 4));
    ASSERT_EQ(half.size(), QSize(500, 4));
    EXPECT_EQ(half.format(), QImage::Format_RGB888);
    EXPECT_EQ(half.pixel(0, 0), qRgb(128, 128, 128));
    EXPECT_EQ(half.pixel(499, 2), qRgb(128, 128, 128));
    // The odd last row averages with itself: black and white pairs.
    EXPECT_EQ(half.pixel(10, 3), qRgb(128, 128, 128));

    // 16 x 16 becomes 8 x 8, so each quadrant is 4 x 4 and the four points lie inside them.
    const QImage quarter = clipOf(quadrants(8)).reduced(QSize(8, 8));
    EXPECT_EQ(quarter.pixel(1, 1), kRed);
    EXPECT_EQ(quarter.pixel(6, 1), kGreen);
    EXPECT_EQ(quarter.pixel(1, 6), kBlue);
    EXPECT_EQ(quarter.pixel(6, 6), kWhite);
}

TEST(MapClip, ReducedCopiesOfEveryMapFormat)
{
    // The two left columns use index 0, red, and the two right ones index 1, blue. Each output
    // pixel therefore covers one colour, and averaging must not change it.
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({kRed, kBlue});
    indexed.fill(0);
    indexed.setPixel(2, 0, 1);
    indexed.setPixel(3, 0, 1);
    indexed.setPixel(2, 1, 1);
    indexed.setPixel(3, 1, 1);
    const QImage fine = clipOf(indexed).reduced(QSize(2, 1));
    EXPECT_EQ(fine.pixel(0, 0), kRed);
    EXPECT_EQ(fine.pixel(1, 0), kBlue);
    // Coarse keeps the palette: a quarter of the memory of 24-bit.
    const QImage coarse = clipOf(indexed).reduced(QSize(2, 1), StretchQuality::Coarse);
    EXPECT_EQ(coarse.format(), QImage::Format_Indexed8);
    EXPECT_EQ(coarse.pixel(1, 0), kBlue);

    QImage grey(6, 6, QImage::Format_Grayscale8);
    grey.fill(90);
    const QImage greyHalf = clipOf(grey).reduced(QSize(3, 3));
    EXPECT_EQ(greyHalf.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(greyHalf.pixel(1, 1)), 90);

    // Any other factor (level 3): 1.5 times smaller.
    const QImage third = clipOf(quadrants(30)).reduced(QSize(40, 40));
    EXPECT_EQ(third.size(), QSize(40, 40));
    EXPECT_EQ(third.pixel(5, 5), kRed);
    EXPECT_EQ(third.pixel(35, 35), kWhite);
}

TEST(MapClip, CoarseStretchTakesTheNearestPixel)
{
    const gdi::PictureClip clip = clipOf(quadrants(1));
    const QImage out = clip.clipStretched(QRect(0, 0, 2, 2), QSize(6, 6), StretchQuality::Coarse);
    ASSERT_EQ(out.format(), QImage::Format_RGB32);
    // Each source pixel must fill a 3 x 3 block, so dividing the output position by 3 gives the
    // source pixel: x = 4, y = 1 is green.
    const QRgb want[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(out.pixel(x, y), want[y / 3][x / 3]) << x << "," << y;
}

TEST(MapClip, FineStretchBlendsOnlyAtTheSeams)
{
    const gdi::PictureClip clip = clipOf(quadrants(4));
    // The cut covers source pixels 2 to 5 around the seam at 4. Enlarged ten times, the seam falls
    // at 20, so 2 and 37 are pure colour.
    const QImage out = clip.clipStretched(QRect(2, 2, 4, 4), QSize(40, 40), StretchQuality::Fine);
    EXPECT_EQ(out.pixel(2, 2), kRed);
    EXPECT_EQ(out.pixel(37, 2), kGreen);
    EXPECT_EQ(out.pixel(2, 37), kBlue);
    EXPECT_EQ(out.pixel(37, 37), kWhite);
    const QRgb seam = out.pixel(20, 2);  // between red and green
    EXPECT_GT(qRed(seam), 0);
    EXPECT_GT(qGreen(seam), 0);
}

TEST(MapClip, RegionIsCutFromTheRightPlace)
{
    // A 1:1 cut is an exact copy of the region.
    const gdi::PictureClip clip = clipOf(quadrants(10, QImage::Format_Indexed8));
    // The region starts 5 pixels before the seam at 10, so its corners fall into four different
    // quadrants. At 1:1 both qualities must agree.
    for (StretchQuality q : {StretchQuality::Fine, StretchQuality::Coarse}) {
        const QImage out = clip.clipStretched(QRect(5, 5, 10, 10), QSize(10, 10), q);
        EXPECT_EQ(out.pixel(0, 0), kRed);
        EXPECT_EQ(out.pixel(9, 0), kGreen);
        EXPECT_EQ(out.pixel(0, 9), kBlue);
        EXPECT_EQ(out.pixel(9, 9), kWhite);
    }
}

TEST(MapClip, ClipTakesTheClipRectangleAtTheStretchSize)
{
    gdi::PictureClipArray MapClip;
    MapClip[0].setPicture(quadrants(10));
    // A reference, so the fields set below belong to the array element and clearAll resets them.
    gdi::PictureClip& clip = MapClip[0];
    clip.ClipX = 5;
    clip.ClipY = 5;
    clip.ClipWidth = 10;
    clip.ClipHeight = 10;
    const QImage own = clip.Clip(StretchQuality::Coarse);
    EXPECT_EQ(own.size(), QSize(10, 10)) << "no stretch size: the clip's own";
    EXPECT_EQ(own.pixel(9, 0), kGreen);
    // Different factors, 2 across and 4 down, so swapping width and height would show.
    clip.StretchX = 20;
    clip.StretchY = 40;
    const QImage stretched = clip.Clip(StretchQuality::Coarse);
    EXPECT_EQ(stretched.size(), QSize(20, 40));
    EXPECT_EQ(stretched.pixel(19, 39), kWhite);
    MapClip.clearAll();
    EXPECT_EQ(MapClip[0].ClipX, 0);
    EXPECT_EQ(MapClip[0].StretchX, 0);
}

TEST(MapClip, ASimulatedLowMemoryFailsTheNextPicturesOnly)
{
    const gdi::PictureClip clip = clipOf(quadrants(10));
    // Only one failure is armed. The first stretch uses it up, and the same call further down
    // succeeds, which also shows that the clip kept its picture.
    gdi::failNextPersistentImages(1);
    try {
        clip.clipStretched(QRect(0, 0, 20, 20), QSize(40, 40), StretchQuality::Fine);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 480);
    }
    EXPECT_EQ(clip.clipStretched(QRect(0, 0, 20, 20), QSize(40, 40), StretchQuality::Fine).size(), QSize(40, 40));
}

TEST(MapClip, PartsOutsideThePictureAreWhite)
{
    const gdi::PictureClip clip = clipOf(quadrants(2));  // 4 x 4, red at the top left
    for (StretchQuality q : {StretchQuality::Fine, StretchQuality::Coarse}) {
        // The region starts 4 pixels outside the picture and is doubled, so the picture begins at
        // output 8: (1, 1) is outside it and (9, 9) falls on source pixel 0.
        const QImage out = clip.clipStretched(QRect(-4, -4, 8, 8), QSize(16, 16), q);
        EXPECT_EQ(out.pixel(1, 1), kWhite);
        EXPECT_EQ(out.pixel(9, 9), kRed);
    }
    // A clip without a picture gives a white image of the requested size, not an error.
    EXPECT_EQ(gdi::PictureClip().clipStretched(QRect(0, 0, 5, 5), QSize(3, 3), StretchQuality::Fine).pixel(1, 1),
              kWhite);
}

TEST(MapClip, EmptyTargetIsError480)
{
    try {
        // One zero side is enough for the error, although the source region is valid.
        clipOf(quadrants(2)).clipStretched(QRect(0, 0, 2, 2), QSize(0, 5), StretchQuality::Fine);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 480);
    }
}

TEST(MapClip, VeryWidePictureLoadsAndIsCutAndStretched)
{
    // 33000 x 300: wider than 16-bit coordinates reach. Blue from x 32900 on.
    const int w = 33000, h = 300;
    const QString path = write(testenv::tempDir() + "/breit.bmp", bmpIndexed(w, h, 8, {kWhite, kBlue, kRed},
                                                                              [](int x, int y) {
                                                                                  // The blue test comes first, so the strip is blue
                                                                                  // from top to bottom, while the ten red rows end at
                                                                                  // its left edge.
                                                                                  return x >= 32900 ? 1 : (y < 10 ? 2 : 0);
                                                                              }));
    const gdi::PictureClip clip = clipOf(gdi::loadMapPicture(path));
    ASSERT_EQ(clip.Width(), w);
    ASSERT_EQ(clip.Height(), h);
    for (StretchQuality q : {StretchQuality::Fine, StretchQuality::Coarse}) {
        // Doubled from x 32800: output 10 is source 32805, before the blue strip, and 390 is
        // 32995, inside it. Output row 5 is source row 2, among the red ones.
        const QImage out = clip.clipStretched(QRect(32800, 0, 200, 300), QSize(400, 600), q);
        EXPECT_EQ(out.pixel(10, 100), kWhite);
        EXPECT_EQ(out.pixel(390, 100), kBlue);
        EXPECT_EQ(out.pixel(390, 590), kBlue);
        EXPECT_EQ(out.pixel(10, 5), kRed);
    }
    const QImage half = clip.reduced(QSize(16500, 150));
    // The last output column averages source columns 32998 and 32999, both blue.
    EXPECT_EQ(half.pixel(16499, 100), kBlue);
    EXPECT_EQ(half.pixel(0, 100), kWhite);
}

}  // namespace
