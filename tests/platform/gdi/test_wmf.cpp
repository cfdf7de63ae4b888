/*
 * Builds small Windows metafiles in memory, record by record, and checks what the reader makes of
 * them: pixel size, drawn pixels, the picture loaded as a map, and error 481 for damaged bytes. A
 * chain takes its records in file order and ends with plain() or placeable(), which gives the
 * bytes to read. Order matters, because created objects are selected later by slot number, counted
 * from 0. Coordinates of single shapes run backwards as in the file format: RECTANGLE takes
 * bottom, right, top, left, and MOVETO takes y before x.
 */
#include "platform/gdi/Image.h"
#include "platform/gdi/WmfReader.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"
#include "test_images_fixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// qRgb sets alpha to 255, so a pixel equal to one of these is opaque as well. That keeps drawn
// black apart from an untouched pixel.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

bool transparentAt(const QImage& image, int x, int y)
{
    // Only alpha 0 counts; a pixel partly covered by a smoothed edge is not transparent here.
    return qAlpha(image.pixel(x, y)) == 0;
}

// Counts exact matches, alpha included, so blended edge pixels of text or shapes are left out. The
// area must lie within the image.
int count(const QImage& image, QRgb color, QRect area)
{
    int n = 0;
    // QRect::bottom() and right() name the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == color;
    return n;
}

// A 100 x 100 plain metafile: one logical unit per pixel.
Wmf canvas()
{
    // Returned without an ending, so that a test can append its own records before it calls
    // plain() or placeable().
    Wmf wmf;
    wmf.record(SETWINDOWORG, {0, 0}).record(SETWINDOWEXT, {100, 100});
    return wmf;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct SizeCase {
    const char* name;
    QByteArray file;
    QSize size;
};

class WmfSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WmfSize, FollowsOneRule)
{
    // Reading the size alone and rendering must agree, or a caller that reserves space from the
    // info would get a picture of another size.
    const SizeCase c = GetParam();
    EXPECT_EQ(gdi::readWmfInfo(c.file).pixelSize, c.size);
    EXPECT_EQ(gdi::renderWmf(c.file).size(), c.size);
}

// Placeable sizes are extent * 96 / units per inch, rounded to the nearest pixel: 1000 * 96 / 1440
// = 66.7 gives 67, and 500 gives 33.3, so 33. The origin of the bounds plays no part. A window
// extent is stored height first, so {120, 300} is 300 wide, and a negative extent counts by its
// absolute value. In the last case the rectangle spans x 10 to 110 and y 20 to 70, which is 100 x
// 50; the line lies inside it and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Wmf, WmfSize,
    ::testing::Values(
        // Placeable: bounds at 96 dpi, whatever window the records set.
        SizeCase{"twips", canvas().placeable(QRect(0, 0, 1440, 720), 1440), QSize(96, 48)},
        SizeCase{"twipsRounded", canvas().placeable(QRect(100, 100, 1000, 500), 1440), QSize(67, 33)},
        SizeCase{"hundredthsMm", Wmf().record(RECTANGLE, {5, 5, 0, 0}).placeable(QRect(-50, 20, 2540, 1270), 2540),
                 QSize(96, 48)},
        // Plain: its window, or the box of what it draws.
        SizeCase{"plainWindow", Wmf().record(SETWINDOWEXT, {120, 300}).record(RECTANGLE, {5, 5, 0, 0}).plain(),
                 QSize(300, 120)},
        SizeCase{"plainFlippedWindow", Wmf().record(SETWINDOWEXT, {-80, 60}).plain(), QSize(60, 80)},
        SizeCase{"plainDrawnBox",
                 Wmf().record(RECTANGLE, {70, 110, 20, 10}).record(MOVETO, {30, 40}).record(LINETO, {60, 50}).plain(),
                 QSize(100, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

// The rectangle runs from (10,10) to (50,40) with both far edges excluded, so its one-pixel
// outline ends at (49,39) and (50,40) stays untouched.
TEST(Wmf, RectangleLeavesOutRightAndBottomEdge)
{
    const QImage image = gdi::renderWmf(canvas()
                                            .record(CREATEPENINDIRECT, pen(0, 1, kBlack))
                                            .record(CREATEBRUSHINDIRECT, brush(0, kRed))
                                            .record(SELECTOBJECT, {0})
                                            .record(SELECTOBJECT, {1})
                                            .record(RECTANGLE, {40, 50, 10, 10})
                                            .plain());
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixel(10, 10), kBlack);
    EXPECT_EQ(image.pixel(49, 39), kBlack);
    EXPECT_EQ(image.pixel(30, 25), kRed);
    EXPECT_TRUE(transparentAt(image, 50, 40));
    EXPECT_TRUE(transparentAt(image, 9, 9));
    EXPECT_TRUE(transparentAt(image, 70, 70));
}

TEST(Wmf, EllipsePolygonAndLines)
{
    // The pen takes slot 0, the brush 1 and the green pen 2. The green pen is selected only after
    // the filled shapes, which therefore have no outline. Points of POLYGON and POLYLINE follow
    // their count as x, y pairs, unlike the y, x of MOVETO and LINETO.
    const QImage image = gdi::renderWmf(canvas()
                                            .record(CREATEPENINDIRECT, pen(5, 0, 0))  // no outline
                                            .record(CREATEBRUSHINDIRECT, brush(0, kBlue))
                                            .record(CREATEPENINDIRECT, pen(0, 3, kGreen))
                                            .record(SELECTOBJECT, {0})
                                            .record(SELECTOBJECT, {1})
                                            .record(ELLIPSE, {40, 40, 0, 0})
                                            .record(POLYGON, {3, 60, 0, 99, 0, 99, 39})
                                            .record(SELECTOBJECT, {2})
                                            .record(MOVETO, {60, 0})
                                            .record(LINETO, {60, 99})
                                            .record(POLYLINE, {2, 50, 70, 50, 99})
                                            .plain());
    EXPECT_EQ(image.pixel(20, 20), kBlue);    // centre of the ellipse
    EXPECT_TRUE(transparentAt(image, 1, 1));  // corner of its box
    // The slanted side runs from (60,0) to (99,39), so inside means x - y > 60: here 90, at
    // (65,35) only 30.
    EXPECT_EQ(image.pixel(95, 5), kBlue);     // inside the triangle
    EXPECT_TRUE(transparentAt(image, 65, 35));
    // Three pixels centred on y = 60 cover 59 to 61, so 64 is clear of the line even with a pixel
    // to spare.
    EXPECT_EQ(image.pixel(30, 60), kGreen);  // the line, three pixels wide
    EXPECT_EQ(image.pixel(30, 61), kGreen);
    EXPECT_TRUE(transparentAt(image, 30, 64));
    EXPECT_EQ(image.pixel(50, 85), kGreen);  // the polyline
}

TEST(Wmf, PolyPolygonAlternateFillLeavesTheHole)
{
    // The record gives the number of polygons, the point count of each, then the points. Both
    // squares run the same way round, so the fill mode decides: at (50,50) a ray crosses two
    // edges, which is even and leaves a hole, while winding mode would count 2 and fill it.
    const QImage image = gdi::renderWmf(canvas()
                                            .record(CREATEPENINDIRECT, pen(5, 0, 0))
                                            .record(CREATEBRUSHINDIRECT, brush(0, kRed))
                                            .record(SELECTOBJECT, {0})
                                            .record(SELECTOBJECT, {1})
                                            .record(SETPOLYFILLMODE, {1})
                                            .record(POLYPOLYGON, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30,
                                                                  70, 30, 70, 70, 30, 70})
                                            .plain());
    EXPECT_EQ(image.pixel(20, 20), kRed);
    EXPECT_TRUE(transparentAt(image, 50, 50));
}

TEST(Wmf, HatchedBrushOnOpaqueBackground)
{
    // Background mode 2 is opaque: the gaps between the hatch lines take the background colour
    // instead of staying transparent.
    const QImage image = gdi::renderWmf(canvas()
                                            .record(SETBKMODE, {2})
                                            .record(SETBKCOLOR, Wmf::colorWords(kWhite))
                                            .record(CREATEBRUSHINDIRECT, brush(2, kBlue, 4))  // cross hatch
                                            .record(SELECTOBJECT, {0})
                                            .record(RECTANGLE, {60, 60, 20, 20})
                                            .plain());
    // Rows and columns 25 to 54, well inside the 20 to 60 rectangle, so its outline is not
    // counted. The limits out of 900 pixels are loose, leaving the spacing of the hatch lines
    // open.
    const QRect inside(25, 25, 30, 30);
    EXPECT_GT(count(image, kBlue, inside), 100);
    EXPECT_GT(count(image, kWhite, inside), 400);
}

TEST(Wmf, PlaceableUnitsAreScaledToPixels)
{
    // 2 inches in twips are 192 pixels; a 1 x 0.5 inch rectangle fills
    // 96 x 48 of them.
    const QImage image = gdi::renderWmf(Wmf()
                                            .record(CREATEPENINDIRECT, pen(5, 0, 0))
                                            .record(CREATEBRUSHINDIRECT, brush(0, kRed))
                                            .record(SELECTOBJECT, {0})
                                            .record(SELECTOBJECT, {1})
                                            .record(RECTANGLE, {720, 1440, 0, 0})
                                            .placeable(QRect(0, 0, 2880, 2880), 1440));
    ASSERT_EQ(image.size(), QSize(192, 192));
    EXPECT_EQ(image.pixel(0, 0), kRed);
    // The far samples stay a little off the edges at x = 96 and y = 48 on both sides, so rounding
    // at the edge does not decide the result.
    EXPECT_EQ(image.pixel(94, 46), kRed);
    EXPECT_TRUE(transparentAt(image, 97, 10));
    EXPECT_TRUE(transparentAt(image, 10, 49));
}

TEST(Wmf, TextIsDrawnInItsColourWhereItIsPlaced)
{
    // TEXTOUT holds the character count, the characters, then y and x. Background mode 1 is
    // transparent, so only the letters are painted.
    const QImage image = gdi::renderWmf(canvas()
                                            .record(SETBKMODE, {1})
                                            .record(SETTEXTCOLOR, Wmf::colorWords(kRed))
                                            .record(CREATEFONTINDIRECT, font(-30, 700, "Arial"))
                                            .record(SELECTOBJECT, {0})
                                            .record(TEXTOUT, cat(cat({4}, Wmf::textWords("Wald")), {10, 5}))
                                            .plain());
    // The box starts at the text's origin and is 40 high for a font height of 30. An equal count
    // over the whole image shows that no pure red lies elsewhere.
    const int inBox = count(image, kRed, QRect(5, 10, 90, 40));
    EXPECT_GT(inBox, 100);
    EXPECT_EQ(count(image, kRed, image.rect()), inBox);  // nothing outside its line
}

TEST(Wmf, ExtTextOutFillsItsOpaqueRectangle)
{
    // The words are y 80, x 10, two characters, option 2 for an opaque rectangle, then that
    // rectangle in the order left, top, right, bottom.
    const QImage image = gdi::renderWmf(canvas()
                                            .record(SETBKCOLOR, Wmf::colorWords(kGreen))
                                            .record(SETTEXTCOLOR, Wmf::colorWords(kBlack))
                                            .record(SETTEXTALIGN, {24})  // baseline
                                            .record(EXTTEXTOUT, cat(cat({80, 10, 2, 2, 0, 60, 100, 100},
                                                                        Wmf::textWords("Ab")),
                                                                    {}))
                                            .plain());
    EXPECT_EQ(image.pixel(95, 62), kGreen);
    EXPECT_TRUE(transparentAt(image, 50, 50));
    // With baseline alignment the letters stand on y = 80, so the box covers rows 60 to 80.
    // Aligned by the top they would hang below it.
    EXPECT_GT(count(image, kBlack, QRect(10, 60, 40, 21)), 10);
}

// Four different colours, so that a bitmap mirrored either way or with swapped colour channels
// shows up. Row 0 is the top row of the picture.
QRgb quadrant(int x, int y)
{
    return y == 0 ? (x == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (x == 0 ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
}

TEST(Wmf, StretchedBitmapsKeepTheirOrientation)
{
    // A 2 x 2 bitmap stretched into (10,10)-(50,50) and, by the other record,
    // into (60,10)-(80,30).
    const std::vector<int> dib = dib24(2, 2, quadrant);
    // STRETCHDIB carries one word more than DIBSTRETCHBLT, the 0 after the raster operation. After
    // it both list source height, width, y, x and then the same four for the target.
    const QImage image = gdi::renderWmf(
        canvas()
            .record(STRETCHDIB, cat({0x0020, 0x00CC, 0, 2, 2, 0, 0, 40, 40, 10, 10}, dib))
            .record(DIBSTRETCHBLT, cat({0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 10, 60}, dib))
            .plain());
    // The first target is split at x = 30 and y = 30; the samples lie 5 pixels in from its outer
    // edges, away from the seams where scaling may blend.
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(45, 15), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(15, 45), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(45, 45), qRgb(255, 255, 255));
    EXPECT_TRUE(transparentAt(image, 55, 55));
    EXPECT_EQ(image.pixel(62, 12), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(78, 28), qRgb(255, 255, 255));
}

TEST(Wmf, DeletedObjectSlotsAreReused)
{
    // Slot 1 is freed and the next brush takes it, so selecting object 1
    // selects the green brush.
    const QImage image = gdi::renderWmf(canvas()
                                            .record(CREATEPENINDIRECT, pen(5, 0, 0))
                                            .record(CREATEBRUSHINDIRECT, brush(0, kRed))
                                            .record(CREATEBRUSHINDIRECT, brush(0, kBlue))
                                            .record(DELETEOBJECT, {1})
                                            .record(CREATEBRUSHINDIRECT, brush(0, kGreen))
                                            .record(SELECTOBJECT, {0})
                                            .record(SELECTOBJECT, {1})
                                            .record(RECTANGLE, {50, 50, 0, 0})
                                            .record(SELECTOBJECT, {2})
                                            .record(RECTANGLE, {100, 100, 50, 50})
                                            .plain());
    EXPECT_EQ(image.pixel(20, 20), kGreen);
    EXPECT_EQ(image.pixel(70, 70), kBlue);
}

TEST(Wmf, SavedStateIsRestored)
{
    // 0xFFFF is -1 as a signed word and means the latest saved state. Selecting blue after the
    // save is undone, so the rectangle is red.
    const QImage image = gdi::renderWmf(canvas()
                                            .record(CREATEPENINDIRECT, pen(5, 0, 0))
                                            .record(CREATEBRUSHINDIRECT, brush(0, kRed))
                                            .record(CREATEBRUSHINDIRECT, brush(0, kBlue))
                                            .record(SELECTOBJECT, {0})
                                            .record(SELECTOBJECT, {1})
                                            .record(0x001E, {})  // SAVEDC
                                            .record(SELECTOBJECT, {2})
                                            .record(0x0127, {0xFFFF})  // RESTOREDC -1
                                            .record(RECTANGLE, {50, 50, 0, 0})
                                            .plain());
    EXPECT_EQ(image.pixel(20, 20), kRed);
}

TEST(Wmf, MapIsOnWhite)
{
    // At 96 units per inch one unit is one pixel, so the picture is 100 x 100 and the rectangle
    // fills only its top-left quarter.
    const QString path = write(testenv::tempDir() + "/karte.wmf", canvas()
                                                                      .record(CREATEPENINDIRECT, pen(5, 0, 0))
                                                                      .record(CREATEBRUSHINDIRECT, brush(0, kRed))
                                                                      .record(SELECTOBJECT, {0})
                                                                      .record(SELECTOBJECT, {1})
                                                                      .record(RECTANGLE, {50, 50, 0, 0})
                                                                      .placeable(QRect(0, 0, 100, 100), 96));
    const QImage map = gdi::loadMapPicture(path);
    // This format has no alpha, so areas without drawing, transparent from renderWmf, must have
    // been given a colour: white.
    EXPECT_EQ(map.format(), QImage::Format_RGB888);
    EXPECT_EQ(map.size(), QSize(100, 100));
    EXPECT_EQ(map.pixel(20, 20), kRed);
    EXPECT_EQ(map.pixel(80, 80), kWhite);
}

// Holds a function instead of the bytes, so each file is built inside its own test.
struct DamagedCase {
    const char* name;
    std::function<QByteArray()> make;
};

class WmfDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(WmfDamaged, GivesError481)
{
    const DamagedCase c = GetParam();
    const QByteArray bytes = c.make();
    try {
        gdi::renderWmf(bytes);
        // FAIL() leaves the test body at once, so the loader check below runs only after the
        // renderer has thrown.
        FAIL() << c.name << ": no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 481) << c.name << ": " << e.what();
        EXPECT_TRUE(e.description().contains("WMF")) << e.what();
    }
    // The same through the loader, under a map's name.
    const QString path = write(testenv::tempDir() + "/karte.wmf", bytes);
    // The cases share one file name, so each writes its own bytes before loading.
    EXPECT_THROW(gdi::loadMapPicture(path), vb::VbError);
}

QByteArray withoutEnd(const QByteArray& plain)
{
    // The closing record is three words, a two-word size and a function number, hence 6 bytes.
    // Only valid for bytes that end with that record.
    return plain.left(plain.size() - 6);
}

QByteArray sample()
{
    // RECTANGLE has to stay the last record before the end: cutting 10 bytes takes the 6 of the
    // end record and 4 more, the last two of the rectangle's four parameters.
    return canvas()
        .record(CREATEBRUSHINDIRECT, brush(0, kRed))
        .record(SELECTOBJECT, {0})
        .record(RECTANGLE, {50, 50, 0, 0})
        .plain();
}

// Each case breaks one thing. The count cases promise more than the record holds: 500 points with
// two present, 200 characters with one word of text, two rectangle parameters of four. The bitmap
// stops right after its header's size field. Zero units per inch would be a divisor of 0, and
// bounds of width 0 leave no picture.
INSTANTIATE_TEST_SUITE_P(
    Wmf, WmfDamaged,
    ::testing::Values(
        DamagedCase{"cutInARecord", [] { return sample().left(sample().size() - 10); }},
        DamagedCase{"cutInTheHeader", [] { return sample().left(12); }},
        DamagedCase{"noEndRecord", [] { return withoutEnd(sample()); }},
        DamagedCase{"recordSizeZero",
                    [] {
                        QByteArray r;
                        // Record sizes count words and include their own three-word head, so 3 is
                        // the least. A reader that stepped on by 0 would stay at this record
                        // forever.
                        put32(r, 0);
                        put16(r, RECTANGLE);
                        return Wmf().raw(r).plain();
                    }},
        DamagedCase{"recordLongerThanFile",
                    [] {
                        QByteArray r;
                        // Doubled to bytes this is 4294967294, beyond a signed 32-bit number, so a
                        // length check done in that width could wrap to -2 and pass.
                        put32(r, 0x7FFFFFFF);
                        put16(r, RECTANGLE);
                        return Wmf().raw(r).plain();
                    }},
        DamagedCase{"polylineCountBeyondRecord", [] { return canvas().record(POLYLINE, {500, 1, 1, 2, 2}).plain(); }},
        DamagedCase{"textBeyondRecord", [] { return canvas().record(TEXTOUT, {200, 0x6141, 10, 10}).plain(); }},
        DamagedCase{"rectangleTooShort", [] { return canvas().record(RECTANGLE, {5, 5}).plain(); }},
        DamagedCase{"bitmapDamaged",
                    [] { return canvas().record(STRETCHDIB, {0x20, 0xCC, 0, 2, 2, 0, 0, 4, 4, 0, 0, 40, 0}).plain(); }},
        DamagedCase{"placeableWithoutUnits", [] { return canvas().placeable(QRect(0, 0, 100, 100), 0); }},
        DamagedCase{"placeableWithoutArea", [] { return canvas().placeable(QRect(0, 0, 0, 100), 1440); }},
        DamagedCase{"badHeader",
                    [] {
                        QByteArray b = sample();
                        // Byte 2 is the low byte of the second header word, behind the two-byte
                        // file type.
                        b[2] = 5;  // header size not 9 words
                        return b;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
