/*
 * Checks writing, reading and patching BMP files, partly through the library's own readers and
 * partly byte by byte, so that a mistake shared by writer and reader still shows. Files are made
 * in the test's temporary folder, either by gdi::saveBmp or from hand-built bytes. Resolutions are
 * pixels per metre, stored in the header at offsets 38 (x) and 42 (y). Errors are compared by
 * their Visual Basic numbers.
 */
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Image.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"
#include "test_images_fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Reads four bytes, lowest first. Each goes through uchar because a plain char such as 0xC8 may be
// negative and would fill the upper bits with ones. For example, 23 2E 00 00 gives 0x23 + 0x2E *
// 256 = 35 + 11776 = 11811.
qint32 le32(const QByteArray& b, int at)
{
    return qint32(quint32(uchar(b[at])) | (quint32(uchar(b[at + 1])) << 8) | (quint32(uchar(b[at + 2])) << 16) |
                  (quint32(uchar(b[at + 3])) << 24));
}

using testenv::errorOf;

// An inch is 0.0254 m, so the value is dpi / 0.0254 rounded to the nearest integer. 96 dpi gives
// 3779.53 and has to become 3780, which cutting off the fraction would miss.
TEST(Bmp, PelsPerMeterFromDpi)
{
    EXPECT_EQ(gdi::pelsPerMeterFromDpi(300), 11811);
    EXPECT_EQ(gdi::pelsPerMeterFromDpi(96), 3780);
    EXPECT_EQ(gdi::pelsPerMeterFromDpi(600), 23622);
}

// Marks two opposite corners with colours whose channels all differ, so a flipped row order or
// swapped red and blue would show.
TEST(Bmp, WrittenAt300DpiReadsBack11811PixelsPerMetre)
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(200, 10, 20));
    image.setPixel(4, 2, qRgb(1, 2, 3));
    const QString path = testenv::tempDir() + "/Temp.bmp";
    const qint32 ppm = gdi::pelsPerMeterFromDpi(300);
    gdi::saveBmp(image, path, ppm, ppm);

    const gdi::BmpHeader header = gdi::readBmpHeader(path);
    EXPECT_TRUE(header.opened);
    EXPECT_TRUE(header.isBitmap);
    EXPECT_EQ(header.width, 5);
    EXPECT_EQ(header.height, 3);
    EXPECT_EQ(header.xPelsPerMeter, 11811);
    EXPECT_EQ(header.yPelsPerMeter, 11811);

    // The bytes of a plain 24-bit bitmap: 54-byte header, rows of 16 bytes
    // (15 padded to 4), bottom row first.
    const QByteArray bytes = readFile(path);
    // ASSERT, because the checks below index into these 102 bytes.
    ASSERT_EQ(bytes.size(), 54 + 3 * 16);
    EXPECT_EQ(bytes.left(2), "BM");
    // In order: file size, start of the pixels, size of the info header, bits per pixel, and
    // compression, where 0 means none.
    EXPECT_EQ(le32(bytes, 2), 54 + 48);
    EXPECT_EQ(le32(bytes, 10), 54);
    EXPECT_EQ(le32(bytes, 14), 40);
    EXPECT_EQ(uchar(bytes[28]), 24);
    EXPECT_EQ(le32(bytes, 30), 0);
    // Row y = 2 comes first in the file, and pixel x = 4 begins 4 * 3 = 12 bytes into it.
    EXPECT_EQ(bytes.mid(54 + 12, 3), QByteArray("\3\2\1"));            // (4,2) in the first row, BGR
    // Row y = 0 is the third one stored, 2 * 16 = 32 bytes after the first. The length is given so
    // the array doesn't depend on a terminating zero.
    EXPECT_EQ(bytes.mid(54 + 32, 3), QByteArray("\x14\x0A\xC8", 3));   // (0,0) in the last row

    const QImage back = gdi::loadMapPicture(path);
    EXPECT_EQ(back.pixel(0, 0), qRgb(200, 10, 20));
    EXPECT_EQ(back.pixel(4, 2), qRgb(1, 2, 3));
    EXPECT_EQ(back.dotsPerMeterX(), 11811);
}

// An indexed image stays at 8 bits per pixel instead of being widened to 24. Offset 46 counts the
// palette entries in use, here 2.
TEST(Bmp, PaletteImagesAreWrittenWithTheirPalette)
{
    QImage image(3, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 255)});
    image.fill(0);
    image.setPixel(1, 1, 1);
    const QString path = testenv::tempDir() + "/p.bmp";
    gdi::saveBmp(image, path, 3780, 3780);
    const QByteArray bytes = readFile(path);
    EXPECT_EQ(uchar(bytes[28]), 8);
    EXPECT_EQ(le32(bytes, 46), 2);
    const QImage back = gdi::loadMapPicture(path);
    EXPECT_EQ(back.format(), QImage::Format_Indexed8);
    EXPECT_EQ(back.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
}

// Without resolution arguments saveBmp takes the image's own dots per metre. The two axes differ
// by one so that swapping them would be noticed.
TEST(Bmp, ImageResolutionIsUsedWhenNoneIsGiven)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));  // transparent: written as white
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3781);
    const QString path = testenv::tempDir() + "/Druck.bmp";
    gdi::saveBmp(image, path);
    const gdi::BmpHeader header = gdi::readBmpHeader(path);
    EXPECT_EQ(header.xPelsPerMeter, 3780);
    EXPECT_EQ(header.yPelsPerMeter, 3781);
    EXPECT_EQ(gdi::loadMapPicture(path).pixel(1, 1), qRgb(255, 255, 255));
}

// Saving doesn't create missing folders: error 76 is "Path not found". A null image is refused
// with 5, "Invalid procedure call or argument".
TEST(Bmp, WritingIntoAMissingFolderIsError76AndLeavesNoFile)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = testenv::tempDir() + "/fehlt/Karte.bmp";
    EXPECT_EQ(errorOf([&] { gdi::saveBmp(image, path, 1, 1); }), 76);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(errorOf([&] { gdi::saveBmp(QImage(), testenv::tempDir() + "/x.bmp", 1, 1); }), 5);
}

// The old content is plain text, so loading a red pixel shows that the file was replaced as a
// whole. Red also shows that RGB888, which stores red first, is turned into the file's blue-first
// order.
TEST(Bmp, ExistingFileIsReplacedOnlyWhenComplete)
{
    const QString path = write(testenv::tempDir() + "/alt.bmp", "alter Inhalt");
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(Qt::red);
    gdi::saveBmp(image, path, 3780, 3780);
    EXPECT_EQ(gdi::loadMapPicture(path).pixel(0, 0), qRgb(255, 0, 0));
}

TEST(Bmp, HeaderIsReadWithoutDecoding)
{
    // A header whose pixels are missing still gives its fields.
    QByteArray b = bmpRgb(640, 480, [](int, int) { return qRgb(0, 0, 0); }, 24, 11811, 11812).left(60);
    const gdi::BmpHeader header = gdi::readBmpHeader(write(testenv::tempDir() + "/kopf.bmp", b));
    EXPECT_TRUE(header.isBitmap);
    EXPECT_EQ(header.width, 640);
    EXPECT_EQ(header.height, 480);
    EXPECT_EQ(header.xPelsPerMeter, 11811);
    EXPECT_EQ(header.yPelsPerMeter, 11812);

    // A negative height marks a bitmap stored top row first. The header reader passes the sign on,
    // so callers wanting a size have to take the absolute value.
    const gdi::BmpHeader topDown =
        gdi::readBmpHeader(write(testenv::tempDir() + "/td.bmp", bmpRgb(4, -3, [](int, int) { return 0u; })));
    EXPECT_EQ(topDown.height, -3);  // as stored

    // The first bytes decide, not the file's extension: the file opens but is not a bitmap.
    const gdi::BmpHeader jpeg = gdi::readBmpHeader(write(testenv::tempDir() + "/k.bmp", "\xFF\xD8\xFF\xE0 kein BM"));
    EXPECT_TRUE(jpeg.opened);
    EXPECT_FALSE(jpeg.isBitmap);

    // 40 bytes include width and height, which end at offset 25, but cut the x resolution at 38 to
    // 41 in half. Fields that are not complete come back empty instead of as 0.
    const gdi::BmpHeader shortFile = gdi::readBmpHeader(write(testenv::tempDir() + "/s.bmp", b.left(40)));
    EXPECT_TRUE(shortFile.isBitmap);
    EXPECT_EQ(shortFile.width, 640);
    EXPECT_FALSE(shortFile.xPelsPerMeter.has_value());
    EXPECT_FALSE(shortFile.yPelsPerMeter.has_value());

    // A missing file is reported through opened and raises no error.
    EXPECT_FALSE(gdi::readBmpHeader(testenv::tempDir() + "/fehlt.bmp").opened);
}

// Patches the resolution in place. The title counts bytes from 1; counted from 0 they are 38 to
// 45, the range the loop leaves out.
TEST(Bmp, WritingTheResolutionChangesOnlyBytes39To46)
{
    const QByteArray before = bmpRgb(7, 5, [](int x, int y) { return qRgb(x * 30, y * 40, 99); }, 24, 3780, 3780);
    const QString path = write(testenv::tempDir() + "/Karte.bmp", before);
    // Different values for x and y show that each lands in its own field.
    gdi::writeBmpResolution(path, 11811, 23622);
    const QByteArray after = readFile(path);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        if (i < 38 || i > 45) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i + 1;
        }
    }
    EXPECT_EQ(le32(after, 38), 11811);
    EXPECT_EQ(le32(after, 42), 23622);
    const gdi::BmpHeader header = gdi::readBmpHeader(path);
    EXPECT_EQ(header.xPelsPerMeter, 11811);
    EXPECT_EQ(header.yPelsPerMeter, 23622);
}

// make is a function so that the file's bytes are built when the test runs, not while gtest
// registers the cases. name also becomes the last part of the test's name.
struct RefusedCase {
    const char* name;
    std::function<QByteArray()> make;
};

class ResolutionRefused : public ::testing::TestWithParam<RefusedCase> {};

// A file without the expected header has to be refused before anything is written, so its bytes
// are compared afterwards as well. FAIL() returns from the test and throws nothing, so the catch
// below sees only the error of the call.
TEST_P(ResolutionRefused, FileStaysUntouched)
{
    const RefusedCase c = GetParam();
    const QByteArray before = c.make();
    const QString path = write(testenv::tempDir() + "/Karte.bmp", before);
    try {
        gdi::writeBmpResolution(path, 11811, 11811);
        FAIL() << c.name << ": not refused";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 321);
        EXPECT_TRUE(e.description().startsWith("Ungültiges Dateiformat")) << e.what();
    }
    EXPECT_EQ(readFile(path), before);
}

// Two other picture formats under a .bmp name, a bitmap with the older header, and a file that
// ends after six bytes. The last two begin with "BM", so checking those two letters alone would
// not be enough.
INSTANTIATE_TEST_SUITE_P(
    Bmp, ResolutionRefused,
    ::testing::Values(
        RefusedCase{"jpeg",
                    [] {
                        QImage image(40, 30, QImage::Format_RGB32);
                        image.fill(Qt::blue);
                        return encoded(image, "JPG");
                    }},
        RefusedCase{"wmf",
                    [] {
                        return Wmf().record(SETWINDOWEXT, {10, 10}).record(RECTANGLE, {5, 5, 0, 0}).placeable(
                            QRect(0, 0, 100, 100), 1440);
                    }},
        RefusedCase{"coreHeader",
                    [] {
                        // The old 12-byte header: offset 38 holds the palette.
                        QByteArray b("BM");
                        // The file has 14 + 12 + 6 + 64 = 96 bytes, enough to reach offset 45, so
                        // only the header size of 12 instead of 40 gives it away.
                        put32(b, 14 + 12 + 6 + 64);
                        put32(b, 0);
                        put32(b, 14 + 12 + 6);
                        put32(b, 12);
                        put16(b, 8);
                        put16(b, 8);
                        put16(b, 1);
                        put16(b, 1);
                        b.append(QByteArray(6 + 64, '\x55'));
                        return b;
                    }},
        RefusedCase{"tooShort", [] { return QByteArray("BM\x10\0\0\0", 6); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Patching needs an existing file: 53 is "File not found", unlike the 76 that saving into a
// missing folder gives.
TEST(Bmp, ResolutionOfAMissingFileIsError53)
{
    EXPECT_EQ(errorOf([] { gdi::writeBmpResolution(testenv::tempDir() + "/fehlt.bmp", 1, 1); }), 53);
}

}  // namespace
