/*
 * Writes small picture files in memory, saves them under testenv::tempDir() and checks what the
 * gdi loaders make of them. One parameterised suite feeds a well-formed sample per format through
 * loadMapPicture and loadPicture and compares size, pixel format and probe colours; a second feeds
 * damaged bytes to both and expects error 481. The single tests cover error numbers 53, 7 and 480,
 * transparency, very large pictures and the conversion done by toMapFormat. The expected colours
 * come from the same probe functions that drew the files, so the two sides must change together.
 * The memory ceiling stays set between calls, so the test that lowers it also puts it back.
 */
#include "platform/gdi/Image.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"
#include "test_images_fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// The three channels of red differ from one another, as do those of green and blue, so a loader
// that swaps red and blue fails the comparison.
const QRgb kRed = qRgb(220, 20, 30);
const QRgb kGreen = qRgb(10, 200, 40);
const QRgb kBlue = qRgb(30, 40, 210);
const QRgb kWhite = qRgb(255, 255, 255);
// The order matters: probeIndex returns positions in this list, with 1 for red, 2 for green and 3
// for blue. White at 0 is not used by the probe pattern.
const QVector<QRgb> kPalette = {kWhite, kRed, kGreen, kBlue};

// Left half red, right half blue, the bottom three rows green: tells rows,
// columns and the row order apart.
QRgb probeColor(int x, int y, int w, int h)
{
    // Tested before the halves, so green wins over both of them. At 37 x 21 the rows 18 to 20 are
    // green, columns 0 to 17 red and 18 to 36 blue.
    if (y >= h - 3)
        return kGreen;
    return x < w / 2 ? kRed : kBlue;
}

// The same pattern as probeColor, given as positions in kPalette. A change to one needs the same
// change in the other, because palette files are drawn with this and checked against probeColor.
int probeIndex(int x, int y, int w, int h)
{
    if (y >= h - 3)
        return 2;
    return x < w / 2 ? 1 : 3;
}

// One row of the format table. The test body calls make with the size it wants, so a case does not
// fix its own dimensions.
struct FormatCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* file;
    std::function<QByteArray(int w, int h)> make;
    // Expected from loadMapPicture only; the format that loadPicture returns is not compared.
    QImage::Format mapFormat;
    // Largest difference allowed in each colour channel; 0 demands an exact match.
    int tolerance;  // JPEG is lossy
};

QByteArray wmfFixture(int w, int h)
{
    // Red and blue halves, a green bottom line, in a plain metafile whose
    // window gives the size.
    Wmf wmf;
    // Metafile parameters run backwards: height before width, and bottom, right, top, left for a
    // rectangle. Objects get numbers in order of creation, so 0 is the pen and 1, 2, 3 are the
    // red, blue and green brushes. Pen style 5 draws no outline, and a rectangle without one comes
    // out a pixel smaller, hence the + 1 on right and bottom. Green is drawn last because it
    // covers the foot of both halves.
    wmf.record(SETWINDOWORG, {0, 0})
        .record(SETWINDOWEXT, {h, w})
        .record(CREATEPENINDIRECT, pen(5, 0, 0))
        .record(CREATEBRUSHINDIRECT, brush(0, kRed))
        .record(CREATEBRUSHINDIRECT, brush(0, kBlue))
        .record(CREATEBRUSHINDIRECT, brush(0, kGreen))
        .record(SELECTOBJECT, {0})
        .record(SELECTOBJECT, {1})
        .record(RECTANGLE, {h + 1, w / 2 + 1, 0, 0})
        .record(SELECTOBJECT, {2})
        .record(RECTANGLE, {h + 1, w + 1, 0, w / 2})
        .record(SELECTOBJECT, {3})
        .record(RECTANGLE, {h + 1, w + 1, h - 3, 0});
    return wmf.plain();
}

// Empty on purpose: it only ties the parameter type to the suite name shared by TEST_P and the
// instantiation.
class PictureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormats, LoadWithSizeAndProbeColours)
{
    const FormatCase c = GetParam();
    // An odd width forces row padding: 37 pixels of 24 bits are 111 bytes, stored as 112. In 4-bit
    // files the last pixel fills only half a byte.
    const int w = 37, h = 21;
    const QString path = write(testenv::tempDir() + "/" + c.file, c.make(w, h));
    const QImage map = gdi::loadMapPicture(path);
    // Fatal, since the pixel reads below are only valid if the size is right.
    ASSERT_EQ(map.size(), QSize(w, h));
    EXPECT_EQ(map.format(), c.mapFormat);
    // At 37 x 21 these are red (2, 2), blue (34, 2), red (2, 10), blue (34, 16) and green (18,
    // 19). A picture loaded upside down would show row 18, which is green, at the first point.
    for (QPoint p : {QPoint(2, 2), QPoint(w - 3, 2), QPoint(2, h / 2), QPoint(w - 3, h - 5), QPoint(w / 2, h - 2)}) {
        const QRgb want = probeColor(p.x(), p.y(), w, h);
        const QRgb got = map.pixel(p);
        EXPECT_NEAR(qRed(got), qRed(want), c.tolerance) << c.name << " at " << p.x() << "," << p.y();
        EXPECT_NEAR(qGreen(got), qGreen(want), c.tolerance) << c.name << " at " << p.x() << "," << p.y();
        EXPECT_NEAR(qBlue(got), qBlue(want), c.tolerance) << c.name << " at " << p.x() << "," << p.y();
    }
    const QImage picture = gdi::loadPicture(path);
    EXPECT_EQ(picture.size(), QSize(w, h));
}

// Both helpers fix the size and return a function of x and y alone, the shape the fixture writers
// take. The size is captured by value, so the result may outlive the call.
const auto idx = [](int w, int h) { return [w, h](int x, int y) { return probeIndex(x, y, w, h); }; };
const auto rgb = [](int w, int h) { return [w, h](int x, int y) { return probeColor(x, y, w, h); }; };

// The top-down case hands -h to the writer but h to the colour function, so the picture expected
// is the same as for bmp24. The closing lambda turns the name field into the test name.
INSTANTIATE_TEST_SUITE_P(
    Images, PictureFormats,
    ::testing::Values(
        FormatCase{"bmp24", "a.bmp", [](int w, int h) { return bmpRgb(w, h, rgb(w, h)); }, QImage::Format_RGB888, 0},
        FormatCase{"bmp24topdown", "b.bmp", [](int w, int h) { return bmpRgb(w, -h, rgb(w, h)); },
                   QImage::Format_RGB888, 0},
        FormatCase{"bmp32", "c.bmp", [](int w, int h) { return bmpRgb(w, h, rgb(w, h), 32); }, QImage::Format_RGB888,
                   0},
        FormatCase{"bmp8", "d.bmp", [](int w, int h) { return bmpIndexed(w, h, 8, kPalette, idx(w, h)); },
                   QImage::Format_Indexed8, 0},
        FormatCase{"bmp4", "e.bmp", [](int w, int h) { return bmpIndexed(w, h, 4, kPalette, idx(w, h)); },
                   QImage::Format_Indexed8, 0},
        FormatCase{"rle8", "g.RLE", [](int w, int h) { return bmpRle(w, h, 8, kPalette, idx(w, h)); },
                   QImage::Format_Indexed8, 0},
        FormatCase{"rle4", "h.rle", [](int w, int h) { return bmpRle(w, h, 4, kPalette, idx(w, h)); },
                   QImage::Format_Indexed8, 0},
        FormatCase{"jpeg", "i.jpg",
                   [](int w, int h) {
                       // Encoded by Qt. Even at quality 100 the sharp colour edges shift a little,
                       // which the tolerance of 40 allows for.
                       QImage image(w, h, QImage::Format_RGB32);
                       for (int y = 0; y < h; ++y)
                           for (int x = 0; x < w; ++x)
                               image.setPixel(x, y, probeColor(x, y, w, h));
                       return encoded(image, "JPG", 100);
                   },
                   QImage::Format_RGB888, 40},
        FormatCase{"gif", "j.gif", [](int w, int h) { return gif(w, h, kPalette, idx(w, h)); },
                   QImage::Format_Indexed8, 0},
        FormatCase{"ico", "k.ico",
                   [](int w, int h) {
                       // The probe colours are opaque, so laying the icon on white leaves them
                       // unchanged and the tolerance can be 0.
                       QImage image(w, h, QImage::Format_ARGB32);
                       for (int y = 0; y < h; ++y)
                           for (int x = 0; x < w; ++x)
                               image.setPixel(x, y, probeColor(x, y, w, h));
                       return encoded(image, "ICO");
                   },
                   QImage::Format_RGB888, 0},
        FormatCase{"wmf", "l.wmf", wmfFixture, QImage::Format_RGB888, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Images, OneBitBitmapKeepsItsTwoColours)
{
    // Ten pixels take two bytes per row, 0x07 and 0xC0, padded to four. Neither palette colour is
    // black or white, so a loader that ignored the palette would be noticed.
    const QString path = write(testenv::tempDir() + "/mono.bmp", bmpIndexed(10, 3, 1, {kRed, kBlue}, [](int x, int) {
                                   return x < 5 ? 0 : 1;
                               }));
    const QImage image = gdi::loadMapPicture(path);
    // One bit per pixel is widened to eight; the colours still come from the file's palette.
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.pixel(0, 0), kRed);
    EXPECT_EQ(image.pixel(9, 2), kBlue);
}

TEST(Images, KindIsTakenFromTheContentNotTheName)
{
    // A pasted metafile is kept under a ".bmp" name.
    const QString path = write(testenv::tempDir() + "/Pic-1.bmp", wmfFixture(20, 10));
    const QImage image = gdi::loadMapPicture(path);
    EXPECT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixel(2, 2), kRed);

    EXPECT_EQ(gdi::pictureKindOf("BM\0\0"), gdi::PictureKind::Bmp);
    EXPECT_EQ(gdi::pictureKindOf(QByteArray("\xFF\xD8\xFF\xE0", 4)), gdi::PictureKind::Jpeg);
    EXPECT_EQ(gdi::pictureKindOf("GIF87a"), gdi::PictureKind::Gif);
    // The signature starts with zero bytes, so the length has to be given; a plain literal would
    // end at the first one and yield an empty array.
    EXPECT_EQ(gdi::pictureKindOf(QByteArray("\0\0\1\0\1\0", 6)), gdi::PictureKind::Ico);
    // PNG has a well-known signature but is not among the kinds accepted.
    EXPECT_EQ(gdi::pictureKindOf("\x89PNG\r\n"), gdi::PictureKind::Unknown);
}

TEST(Images, PictureEntriesKeepTransparencyMapsAreOnWhite)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // An opaque red square covers 4 to 11 in both directions, so (8, 8) lies inside it and (0, 0)
    // stays transparent.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            icon.setPixel(x, y, kRed);
    const QString path = write(testenv::tempDir() + "/symbol.ico", encoded(icon, "ICO"));
    const QImage picture = gdi::loadPicture(path);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(picture.pixel(8, 8), kRed);
    const QImage map = gdi::loadMapPicture(path);
    // The same transparent pixel that loadPicture leaves at alpha 0 comes out white here.
    EXPECT_EQ(map.pixel(0, 0), kWhite);
    EXPECT_EQ(map.pixel(8, 8), kRed);

    // The rectangle runs from 2 to 6 and leaves the corner unpainted, which must stay transparent.
    // No pen is selected, so (4, 4) is sampled inside the border, where an outline cannot reach.
    const QImage wmf = gdi::loadPicture(write(testenv::tempDir() + "/p.wmf", Wmf()
                                                                               .record(SETWINDOWEXT, {10, 10})
                                                                               .record(CREATEBRUSHINDIRECT, brush(0, kBlue))
                                                                               .record(SELECTOBJECT, {0})
                                                                               .record(RECTANGLE, {6, 6, 2, 2})
                                                                               .plain()));
    EXPECT_EQ(qAlpha(wmf.pixel(0, 0)), 0);
    EXPECT_EQ(wmf.pixel(4, 4), kBlue);
}

TEST(Images, GifWithoutTrailerIsTaken)
{
    const QByteArray full = gif(8, 4, kPalette, idx(8, 4));
    // The last byte the writer appends is the ';' trailer; the zero-length block that ends the
    // pixel data is kept.
    const QImage image = gdi::loadMapPicture(write(testenv::tempDir() + "/ohne.gif", full.left(full.size() - 1)));
    EXPECT_EQ(image.size(), QSize(8, 4));
    // With a height of 4 the green band starts at row 1, so row 0 is the only one that shows red.
    EXPECT_EQ(image.pixel(0, 0), kRed);
}

TEST(Images, MissingFileIsError53)
{
    try {
        gdi::loadMapPicture(testenv::tempDir() + "/fehlt.bmp");
        // Reached only if the call returned normally. FAIL leaves the test function without
        // throwing, so the handler below does not see it.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), "Datei nicht gefunden");
    }
    EXPECT_THROW(gdi::loadPicture(testenv::tempDir()), vb::VbError);  // a folder is no file
}

// A damaged file of every kind gives error 481 with a message that says so
// and names the file; none of them crashes.
struct DamagedCase {
    const char* name;
    // Takes no size, unlike the format table, because every cut or patched offset below depends on
    // the size chosen for that case.
    std::function<QByteArray()> make;
    // UTF-8 text that must occur somewhere in the error description.
    const char* says;
};

// QByteArray::left returns the whole array when keep exceeds its size, so a cut damages a file
// only if it is shorter than that file.
QByteArray cut(const QByteArray& bytes, int keep)
{
    return bytes.left(keep);
}

class DamagedFiles : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFiles, GiveError481)
{
    const DamagedCase c = GetParam();
    // Every case uses the same .bmp name, so the JPEG, GIF, icon and metafile cases also depend on
    // the kind being read from the content.
    const QString path = write(testenv::tempDir() + "/kaputt.bmp", c.make());
    // Pass 0 runs loadPicture and pass 1 loadMapPicture; both must report damage in the same way.
    // If pass 0 raises no error, FAIL ends the test before pass 1.
    for (int map = 0; map < 2; ++map) {
        try {
            map ? gdi::loadMapPicture(path) : gdi::loadPicture(path);
            FAIL() << c.name << ": no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 481) << c.name << ": " << e.what();
            EXPECT_TRUE(e.description().startsWith("Ungültiges Bild: ")) << e.what();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says))) << c.name << ": " << e.what();
            // The message names the file that failed.
            EXPECT_TRUE(e.description().endsWith(QStringLiteral(" Datei: ") + path)) << e.what();
        }
    }
}

// The pattern varies from pixel to pixel, for example (70, 4, 200) at (10, 20), so the encoded
// files do not shrink as a flat picture would.
QImage probeImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    return image;
}

// The cuts fall in chosen places. 1000 bytes of the 3654-byte bitmap keep seven whole rows, and 20
// bytes end inside the width field. The RLE files have 70 bytes ahead of their data, so 90 leaves
// the three green rows, one mixed row and two bytes of the next. The GIF's pixel data starts at
// 792, so 900 ends within it; 60 bytes of metafile end inside the first brush record.
INSTANTIATE_TEST_SUITE_P(
    Images, DamagedFiles,
    ::testing::Values(
        DamagedCase{"bmpTruncated", [] { return cut(bmpRgb(40, 30, rgb(40, 30)), 1000); }, "abgeschnitten"},
        DamagedCase{"bmpHeaderOnly", [] { return cut(bmpRgb(40, 30, rgb(40, 30)), 20); }, "abgeschnitten"},
        DamagedCase{"bmpZeroWidth",
                    [] {
                        QByteArray b = bmpRgb(4, 4, rgb(4, 4));
                        // Offset 18 is the width: 14 bytes of file header, then the 4-byte size of
                        // the information header.
                        set32(b, 18, 0);
                        return b;
                    },
                    "beschädigt"},
        DamagedCase{"bmpPixelsBeyondEnd",
                    [] {
                        QByteArray b = bmpRgb(4, 4, rgb(4, 4));
                        // Offset 10 says where the pixels start. The value is only 15 below the
                        // largest signed 32-bit number, so adding the 48 pixel bytes in 32 bits
                        // would overflow.
                        set32(b, 10, 0x7FFFFFF0);
                        return b;
                    },
                    "abgeschnitten"},
        DamagedCase{"bmpPaletteBeyondEnd",
                    [] {
                        QByteArray b = bmpIndexed(4, 4, 8, kPalette, idx(4, 4));
                        // Offset 46 is the colour count. 200 colours need 800 bytes, while only 16
                        // palette bytes and 16 pixel bytes follow the headers.
                        set32(b, 46, 200);  // claims 200 colours
                        return cut(b, 14 + 40 + 64);
                    },
                    "abgeschnitten"},
        DamagedCase{"rle8Truncated", [] { return cut(bmpRle(40, 30, 8, kPalette, idx(40, 30)), 90); },
                    "abgeschnitten"},
        DamagedCase{"rle4Truncated", [] { return cut(bmpRle(40, 30, 4, kPalette, idx(40, 30)), 90); },
                    "abgeschnitten"},
        DamagedCase{"jpegTruncated", [] { return cut(encoded(probeImage(64, 64), "JPG"), 600); }, "JPEG"},
        DamagedCase{"gifTruncated", [] { return cut(gif(40, 30, kPalette, idx(40, 30)), 900); }, "GIF"},
        DamagedCase{"icoTruncated", [] { return cut(encoded(probeImage(32, 32), "ICO"), 100); }, "beschädigt"},
        DamagedCase{"wmfTruncated", [] { return cut(wmfFixture(40, 30), 60); }, "WMF"},
        DamagedCase{"notAPicture", [] { return QByteArray("Dies ist kein Bild, nur Text.\r\n"); }, "kein Bild"},
        DamagedCase{"emptyFile", [] { return QByteArray(); }, "kein Bild"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Images, PictureLargerThanMemoryIsError7)
{
    // An RLE bitmap may legitimately be small on disk; this one claims a
    // million by a million pixels.
    QByteArray b = bmpRle(4, 4, 8, kPalette, idx(4, 4));
    // Offsets 18 and 22 are width and height. Their product is 10^12, too large for a 32-bit pixel
    // count.
    set32(b, 18, 1000000);
    set32(b, 22, 1000000);
    const QString path = write(testenv::tempDir() + "/riesig.rle", b);
    try {
        gdi::loadMapPicture(path);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 7);
        // Named as a damaged picture is: what is wrong, and the file.
        EXPECT_EQ(e.description(), "Nicht genügend Speicher: das Bild ist zu groß für den verfügbaren Speicher. Datei: "
                                       + path);
    }
}

TEST(Images, MemoryCeilingRefusesLargerPicturesWithError7)
{
    // 2000 x 2000 8-bit RLE: 4 MB, over a ceiling of 1 MB, under none.
    QByteArray b = bmpRle(4, 4, 8, kPalette, idx(4, 4));
    set32(b, 18, 2000);
    set32(b, 22, 2000);
    const QString path = write(testenv::tempDir() + "/gross.rle", b);
    gdi::setImageMemoryCeiling(1 << 20);
    // The error is caught into a value instead of being checked in a handler, so the ceiling can
    // be reset before anything is asserted.
    const auto refusal = vb::attempt([&] { gdi::loadMapPicture(path); });
    // Must come before the ASSERT below: a fatal failure leaves the test, and later tests would
    // then run under the 1 MB ceiling.
    gdi::setImageMemoryCeiling(0);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->number(), 7);
    // The same file loads once the ceiling is gone, so the ceiling alone caused the refusal. Its
    // data covers just 4 x 4 pixels, and the end-of-bitmap mark lets the rest stay unset.
    EXPECT_EQ(gdi::loadMapPicture(path).size(), QSize(2000, 2000));
}

TEST(Images, LargeScanLoadsBeyondQtsDefaultLimit)
{
    // 12000 x 9000 24-bit: 324 MB as RGB888, over Qt's 256 MB default.
    const int w = 12000, h = 9000;
    // 36000 is already a multiple of 4, so no row padding is needed.
    const int stride = w * 3;
    // Built from the bare header because bmpRgb would call a colour function for each of 108
    // million pixels.
    QByteArray b = bmpHeader(w, h, 24, 0, {}, qint64(stride) * h);
    b.append(QByteArray(qsizetype(stride) * h, '\0'));
    const qsizetype pixels = 14 + 40;
    // Rows are stored bottom-up and pixels as blue, green, red, so the first data byte is the blue
    // channel of (0, h - 1).
    b[pixels] = char(255);  // bottom-left pixel blue
    const QString path = write(testenv::tempDir() + "/scan.bmp", b);
    // Frees the 324 MB source before the loader needs as much again.
    b.clear();
    const QImage image = gdi::loadMapPicture(path);
    ASSERT_EQ(image.size(), QSize(w, h));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.pixel(0, h - 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(w - 1, 0), qRgb(0, 0, 0));
}

TEST(Images, LargeJpegLoadsBeyondQtsDefaultLimit)
{
    // 9000 x 8000 decodes to 288 MB in Qt's 32-bit form.
    QImage big(9000, 8000, QImage::Format_RGB888);
    big.fill(QColor(kGreen));
    const QString path = write(testenv::tempDir() + "/scan.jpg", encoded(big, "JPG", 90));
    // Drops the 216 MB original before decoding.
    big = QImage();
    const QImage image = gdi::loadMapPicture(path);
    ASSERT_EQ(image.size(), QSize(9000, 8000));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_NEAR(qGreen(image.pixel(4500, 4000)), qGreen(kGreen), 3);
}

TEST(Images, PersistentImageThatCannotBeMadeIsError480)
{
    // An empty width, a negative height, and a size whose byte count, 4 x 10^18 pixels of 4 bytes,
    // does not fit in a signed 64-bit number.
    for (QSize size : {QSize(0, 10), QSize(10, -1), QSize(2000000000, 2000000000)}) {
        try {
            gdi::makePersistentImage(size, QImage::Format_RGB32);
            FAIL() << "no error for " << size.width() << "x" << size.height();
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 480);
            EXPECT_EQ(e.description(), "AutoRedraw-Bild kann nicht erstellt werden");
        }
    }
    // The valid counterpart: the last pixel of a 3 x 2 image shows that the fill reaches the end.
    const QImage image = gdi::makePersistentImage(QSize(3, 2), QImage::Format_RGB32, Qt::white);
    EXPECT_EQ(image.pixel(2, 1), kWhite);
}

TEST(Images, MapFormatIsCompact)
{
    QImage argb(4, 4, QImage::Format_ARGB32);
    // Alpha 128 lets 127 of 255 parts of white through, so green becomes about 127 while red stays
    // 255.
    argb.fill(qRgba(255, 0, 0, 128));
    const QImage flat = gdi::toMapFormat(argb);
    EXPECT_EQ(flat.format(), QImage::Format_RGB888);
    EXPECT_NEAR(qGreen(flat.pixel(0, 0)), 127, 1);  // half red over white
    EXPECT_EQ(qRed(flat.pixel(0, 0)), 255);

    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(100);
    // Grey stays at one byte per pixel; 24-bit would triple it.
    EXPECT_EQ(gdi::toMapFormat(grey).format(), QImage::Format_Grayscale8);
    QImage rgb32(4, 4, QImage::Format_RGB32);
    rgb32.fill(kBlue);
    // The unused fourth byte of RGB32 is dropped without changing the colour.
    const QImage packed = gdi::toMapFormat(rgb32);
    EXPECT_EQ(packed.format(), QImage::Format_RGB888);
    EXPECT_EQ(packed.pixel(3, 3), kBlue);
}

}  // namespace
