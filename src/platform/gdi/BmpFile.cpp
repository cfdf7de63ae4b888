/*
 * Decodes and encodes Windows bitmaps byte by byte. parseDib turns the headers into a Dib, and
 * from it uncompressed and runLength pick the decoder, with Qt's reader as the fallback.
 * decodeUncompressed fetches its rows through a RowSource, so decoding from memory and reading a
 * file in blocks share one pixel loop. Bounds are checked before rows are handed out, because the
 * pixel loops do not check them again. Saving assembles header, palette and bottom-up rows and
 * ends with the writer's commit; the resolution functions work on the first 46 bytes alone.
 */
#include "platform/gdi/BmpFile.h"

#include "platform/gdi/Image.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/VbError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <cstring>
#include <vector>

namespace gdi {

namespace {

constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitfields = 3;

// Little-endian bytes are put together one at a time, so neither the alignment of p nor the host's
// byte order matters: 0x36 0x04 gives 0x0436.
quint16 u16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 u32(const uchar* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

qint32 i32(const uchar* p)
{
    return qint32(u32(p));
}

void put16(uchar* p, quint16 v)
{
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
}

void put32(uchar* p, quint32 v)
{
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
    p[2] = uchar(v >> 16);
    p[3] = uchar(v >> 24);
}

[[noreturn]] void truncated()
{
    throwInvalidPicture(QStringLiteral("die Bitmap-Datei ist unvollständig (abgeschnitten)."));
}

[[noreturn]] void damaged()
{
    throwInvalidPicture(QStringLiteral("die Bitmap-Datei ist beschädigt."));
}

// The layout of a bitmap after its 14-byte file header.
struct Dib {
    quint32 headerSize = 0;
    // Sizes are kept in 64 bits so that width times bit count does not overflow an int.
    qint64 width = 0;
    qint64 height = 0;  // positive
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = kRgb;
    quint32 colorsUsed = 0;
    int paletteEntry = 4;  // bytes per palette entry (3 for the old core header)
    qint64 paletteOffset = 0;
    qint64 pixelOffset = 0;
    // Red, green, blue; filled for kBitfields only.
    quint32 masks[3] = {0, 0, 0};
};

// The buffer may be just the head of a file, as in readBmp, so pixelOffset is not compared with
// size here; the decoders check it against the real file size.
Dib parseDib(const uchar* data, qint64 size)
{
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        throwInvalidPicture(QStringLiteral("die Datei ist keine Windows-Bitmap."));
    // 30 bytes cover the fields read for both kinds of header up to the bit count at offset 28.
    if (size < 18 + 12)
        truncated();
    Dib d;
    d.headerSize = u32(data + 14);
    d.pixelOffset = u32(data + 10);
    if (d.headerSize == 12) {
        d.width = u16(data + 18);
        // The 16-bit height is taken as signed, so 0xFFF6 means 10 rows stored top-down.
        d.height = qint16(u16(data + 20));
        d.bitCount = u16(data + 24);
        d.paletteEntry = 3;
    } else if (d.headerSize >= 16 && d.headerSize <= 0x10000) {
        // The furthest field read before the masks ends at offset 49, inside 14 + 40, so a longer
        // header need not be complete yet.
        if (size < 14 + std::min<qint64>(d.headerSize, 40))
            truncated();
        d.width = i32(data + 18);
        d.height = i32(data + 22);
        d.bitCount = u16(data + 28);
        if (d.headerSize >= 20)
            d.compression = u32(data + 30);
        if (d.headerSize >= 36)
            d.colorsUsed = u32(data + 46);
        if (d.compression == kBitfields) {
            // The masks start at offset 54 in both cases: directly behind a 40-byte header, or
            // inside a longer one.
            const qint64 maskAt = 14 + 40;
            if (size < maskAt + 12)
                truncated();
            for (int i = 0; i < 3; ++i)
                d.masks[i] = u32(data + maskAt + 4 * i);
        }
    } else {
        damaged();
    }
    // A negative height marks rows stored from the top. From here on height is positive and the
    // direction lives in topDown.
    if (d.height < 0) {
        d.height = -d.height;
        d.topDown = true;
    }
    if (d.width <= 0 || d.height <= 0)
        damaged();
    d.paletteOffset = 14 + qint64(d.headerSize);
    // Behind a 40-byte header the three masks push the palette from offset 54 to 66; a longer
    // header already contains them.
    if (d.compression == kBitfields && d.headerSize == 40)
        d.paletteOffset += 12;
    return d;
}

QVector<QRgb> readPalette(const Dib& d, const uchar* data, qint64 size)
{
    if (d.bitCount > 8)
        return {};
    // A count of zero means the full table for the bit depth, 16 entries for 4 bits. Larger counts
    // are capped at the 256 an index byte can reach.
    qint64 count = d.colorsUsed ? std::min<qint64>(d.colorsUsed, 256) : (qint64(1) << d.bitCount);
    if (d.paletteOffset + count * d.paletteEntry > size)
        truncated();
    // The table has 256 entries whatever the file supplies, so a pixel index beyond the file's
    // palette shows black instead of lying outside the table.
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    for (qint64 i = 0; i < count; ++i) {
        const uchar* p = data + d.paletteOffset + i * d.paletteEntry;
        table[int(i)] = qRgb(p[2], p[1], p[0]);
    }
    return table;
}

QImage newImage(qint64 width, qint64 height, QImage::Format format, int bytesPerPixel)
{
    // The check gets the full 64-bit sizes, before they are narrowed to int.
    requireImageMemory(width, height, bytesPerPixel);
    QImage image = allocateImage(QSize(int(width), int(height)), format);
    if (image.isNull())
        throwOutOfMemory();
    return image;
}

// Where the pixel rows come from: the file itself, read block by block, or
// a whole file in memory. Rows are asked for in file order.
using RowSource = std::function<const uchar*(qint64 fileRow)>;

qint64 strideOf(const Dib& d)
{
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes, and (120 +
    // 31) / 32 * 4 gives 16.
    return ((d.width * d.bitCount + 31) / 32) * 4;
}

void requireAllRows(const Dib& d, qint64 fileSize)
{
    // The last row may lack its padding. A 5 x 2 picture of 24 bits with pixels at 54 needs 54 +
    // 16 + 15 = 85 bytes, not 86.
    const qint64 lastRow = (d.width * d.bitCount + 7) / 8;
    if (d.pixelOffset < 14 || d.pixelOffset + strideOf(d) * (d.height - 1) + lastRow > fileSize)
        truncated();
}

QImage decodeUncompressed(const Dib& d, const QVector<QRgb>& palette, const RowSource& rowAt)
{
    // 1-bit and 4-bit pixels are widened to one index byte each, so three depths share
    // Format_Indexed8.
    const bool indexed = d.bitCount <= 8;
    QImage image = newImage(d.width, d.height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB888,
                            indexed ? 1 : 3);
    if (indexed)
        image.setColorTable(palette);
    const int w = int(d.width);
    const int h = image.height();
    for (int r = 0; r < h; ++r) {
        const uchar* src = rowAt(r);
        // File row 0 is the bottom line of the picture unless the rows are stored top-down.
        uchar* dst = image.scanLine(d.topDown ? r : h - 1 - r);
        switch (d.bitCount) {
        case 24:
            for (int x = 0; x < w; ++x) {
                // The file holds blue, green, red while Format_RGB888 holds red first, so the
                // outer bytes change places.
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                // The fourth byte of each pixel is dropped.
                dst[3 * x] = src[4 * x + 2];
                dst[3 * x + 1] = src[4 * x + 1];
                dst[3 * x + 2] = src[4 * x];
            }
            break;
        case 8:
            std::memcpy(dst, src, size_t(w));
            break;
        case 4:
            // The high half of a byte is the left pixel: 0x5A gives 5, then 10.
            for (int x = 0; x < w; ++x)
                dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
            break;
        case 1:
            // Bit 7 is the leftmost pixel: x = 10 lies in byte 1 and is shifted down by 7 - 2 = 5.
            for (int x = 0; x < w; ++x)
                dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        }
    }
    return image;
}

bool uncompressed(const Dib& d)
{
    // These masks describe the same blue, green, red byte order as a plain 32-bit bitmap, so one
    // loop serves both. Other masks go to Qt's reader.
    const bool standardMasks = d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF;
    if (d.compression == kRgb)
        return d.bitCount == 1 || d.bitCount == 4 || d.bitCount == 8 || d.bitCount == 24 || d.bitCount == 32;
    return d.compression == kBitfields && d.bitCount == 32 && standardMasks;
}

bool runLength(const Dib& d)
{
    // Compression and bit depth must agree; a mismatched pair is left to Qt's reader.
    return (d.compression == kRle8 && d.bitCount == 8) || (d.compression == kRle4 && d.bitCount == 4);
}

void takeResolution(QImage& image, const Dib& d, const uchar* data, qint64 size)
{
    // The second field ends at offset 45, hence the 46 bytes. Zero or negative values leave the
    // image's own resolution as it is.
    if (d.headerSize >= 40 && size >= 46) {
        const qint32 xppm = i32(data + 38);
        const qint32 yppm = i32(data + 42);
        if (xppm > 0)
            image.setDotsPerMeterX(xppm);
        if (yppm > 0)
            image.setDotsPerMeterY(yppm);
    }
}

// RLE4/RLE8: runs and literal stretches; the picture ends with the
// end-of-bitmap mark or when its last row is complete. Running out of data
// before that means the file was cut off.
QImage decodeRle(const Dib& d, const uchar* data, qint64 size)
{
    if (d.pixelOffset < 14 || d.pixelOffset > size)
        truncated();
    const QVector<QRgb> palette = readPalette(d, data, size);
    QImage image = newImage(d.width, d.height, QImage::Format_Indexed8, 1);
    image.setColorTable(palette);
    // Pixels that no run reaches, after a short line or a move, keep index 0.
    image.fill(0);
    const bool rle4 = d.compression == kRle4;
    const qint64 w = d.width;
    const qint64 h = d.height;
    const uchar* p = data + d.pixelOffset;
    const uchar* end = data + size;
    qint64 x = 0;
    qint64 y = 0;
    auto put = [&](qint64 px, uchar value) {
        // Runs may pass the right edge or a move may leave the picture; such pixels are dropped
        // while x and y keep counting.
        if (px < w && y < h)
            image.scanLine(int(d.topDown ? y : h - 1 - y))[px] = value;
    };
    while (y < h) {
        if (end - p < 2)
            truncated();
        const uchar count = p[0];
        const uchar value = p[1];
        p += 2;
        if (count > 0) {
            // An RLE4 run alternates the two halves of its value: count 5 with 0x3C gives 3, 12,
            // 3, 12, 3.
            for (int i = 0; i < count; ++i)
                put(x + i, rle4 ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            // A full row does not wrap by itself; y advances through an end-of-line mark or a
            // move.
            x += count;
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // move
            if (end - p < 2)
                truncated();
            // The offsets are relative to the current position, and y counts rows in file order,
            // not lines of the image.
            x += p[0];
            y += p[1];
            p += 2;
        } else {  // literal pixels, padded to a 16-bit boundary
            // The count is in pixels, the padding in bytes: 5 literal pixels take 4 bytes in RLE4
            // (3 used) and 6 in RLE8 (5 used).
            const qint64 bytes = rle4 ? ((value + 3) / 4) * 2 : value + (value & 1);
            if (end - p < bytes)
                truncated();
            for (int i = 0; i < value; ++i)
                put(x + i, rle4 ? ((i & 1) ? (p[i >> 1] & 0x0F) : (p[i >> 1] >> 4)) : p[i]);
            x += value;
            p += bytes;
        }
    }
    return image;
}

QImage decodeWithQt(const Dib& d, const uchar* data, qint64 size)
{
    // Qt chooses the pixel format itself, so the check reckons with four bytes per pixel.
    requireImageMemory(d.width, d.height, 4);
    // The bytes are wrapped, not copied, so data must stay valid until the reader has finished.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    if (image.isNull())
        damaged();
    return image;
}

QString nativeDir(const QString& path)
{
    // The path is made absolute first, so a bare file name yields the current directory.
    return QFileInfo(path).absolutePath();
}

// Any number other than the two named cases is reported as PathFileAccess.
[[noreturn]] void throwWriteError(int number)
{
    switch (number) {
    case vb::err::PathNotFound:
        throw vb::VbError(number, QStringLiteral("Pfad nicht gefunden"));
    case vb::err::PermissionDenied:
        throw vb::VbError(number, QStringLiteral("Zugriff verweigert"));
    default:
        throw vb::VbError(vb::err::PathFileAccess, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    }
}

}  // namespace

BmpHeader readBmpHeader(const QString& path)
{
    BmpHeader header;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return header;
    header.opened = true;
    // 46 bytes end exactly behind the last field wanted. How many arrive decides which fields are
    // filled, whether or not the file starts with "BM".
    const QByteArray head = file.read(46);
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const qsizetype n = head.size();
    header.isBitmap = n >= 2 && p[0] == 'B' && p[1] == 'M';
    if (n >= 22)
        header.width = i32(p + 18);
    if (n >= 26)
        header.height = i32(p + 22);
    if (n >= 42)
        header.xPelsPerMeter = i32(p + 38);
    if (n >= 46)
        header.yPelsPerMeter = i32(p + 42);
    return header;
}

qint32 pelsPerMeterFromDpi(double dpi)
{
    // An inch is 0.0254 m, and the result is rounded to the nearest integer: 96 dpi is 3779.53,
    // stored as 3780.
    return qint32(std::lround(dpi / 0.0254));
}

QImage decodeBmp(const QByteArray& file)
{
    return decodeBmp(reinterpret_cast<const uchar*>(file.constData()), file.size());
}

QImage decodeBmp(const uchar* data, qint64 size)
{
    const Dib d = parseDib(data, size);
    QImage image;
    if (uncompressed(d)) {
        // This must come before decoding, because the row source below does plain pointer
        // arithmetic without a check.
        requireAllRows(d, size);
        const qint64 stride = strideOf(d);
        image = decodeUncompressed(d, readPalette(d, data, size),
                                   [&](qint64 r) { return data + d.pixelOffset + stride * r; });
    } else if (runLength(d)) {
        image = decodeRle(d, data, size);
    } else {
        image = decodeWithQt(d, data, size);
    }
    takeResolution(image, d, data, size);
    return image;
}

QImage readBmp(QFile& file)
{
    const qint64 size = file.size();
    // The caller may have read from the file already, so the position is set explicitly.
    if (!file.seek(0))
        truncated();
    // Headers and palette first; the pixels of an uncompressed bitmap then
    // follow block by block, so a large scan is never held twice.
    QByteArray head = file.read(std::min<qint64>(size, 14 + 64 + 12 + 1024));
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const Dib d = parseDib(h, head.size());
    // Run-length and fallback pictures need all their bytes at once, so the whole file is loaded
    // for them.
    if (!uncompressed(d)) {
        if (!file.seek(0))
            truncated();
        return decodeBmp(file.readAll());
    }
    requireAllRows(d, size);
    // A long header moves the palette beyond the first read: with 124 bytes it starts at 138 and
    // may end at 1162, 48 bytes past the 1114 already read.
    const qint64 headBytes = std::min<qint64>(size, std::max<qint64>(d.pixelOffset, d.paletteOffset + 1024));
    if (headBytes > head.size()) {
        head += file.read(headBytes - head.size());
        // Appending can move the array's storage, so the old pointer must not be used any more.
        h = reinterpret_cast<const uchar*>(head.constData());
    }
    const QVector<QRgb> palette = readPalette(d, h, head.size());
    const qint64 stride = strideOf(d);
    // About 1 MB per block, but at least one row: a stride of 3000 gives 349 rows.
    const qint64 rowsPerBlock = std::max<qint64>(1, (qint64(1) << 20) / stride);
    std::vector<uchar> block(size_t(rowsPerBlock * stride));
    qint64 first = -1;  // file row at the start of the block
    qint64 rowsRead = 0;
    // Rows must be asked for in rising order, as decodeUncompressed does. A row behind the block
    // triggers a read; one before its start would not be noticed.
    QImage image = decodeUncompressed(d, palette, [&](qint64 r) -> const uchar* {
        if (first < 0 || r >= first + rowsRead) {
            first = r;
            if (!file.seek(d.pixelOffset + stride * r))
                truncated();
            const qint64 got = file.read(reinterpret_cast<char*>(block.data()), qint64(block.size()));
            // The file can have shrunk or fail to read since requireAllRows, so the first row of
            // the block is checked again, without its padding.
            if (got < std::min(stride, (d.width * d.bitCount + 7) / 8))
                truncated();
            // Clears what the previous block left behind the new data.
            if (got < qint64(block.size()))
                std::memset(block.data() + got, 0, block.size() - size_t(got));
            // An unpadded last row is not counted as whole. With stride 16 and 47 bytes left, 47 /
            // 16 gives 2 rows; the third causes another read of 15 bytes, which the minimum of 1
            // accepts.
            rowsRead = std::max<qint64>(1, got / stride);
        }
        return block.data() + stride * (r - first);
    });
    takeResolution(image, d, h, head.size());
    return image;
}

void saveBmp(const QImage& source, const QString& path, qint32 xPelsPerMeter, qint32 yPelsPerMeter)
{
    if (source.isNull())
        throw vb::VbError(vb::err::InvalidCall,
                          QStringLiteral("Unzulässiger Prozeduraufruf oder ungültiges Argument: leeres Bild"));
    QImage image = source;
    switch (image.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
        break;
    default:
        // The row loop below knows the four formats above, so every other one is converted first.
        image = toMapFormat(image);
    }
    const bool eightBit = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Grayscale8;
    QVector<QRgb> palette;
    if (image.format() == QImage::Format_Indexed8) {
        palette = image.colorTable();
        // At least one entry is written, because a colour count of 0 in the header would be read
        // as a full table of 256.
        palette.resize(std::clamp<qsizetype>(palette.size(), 1, 256));
    } else if (image.format() == QImage::Format_Grayscale8) {
        // With this grey ramp the index equals the grey value, so Grayscale8 rows can be copied
        // unchanged.
        for (int i = 0; i < 256; ++i)
            palette.append(qRgb(i, i, i));
    }
    const qint64 w = image.width();
    const qint64 h = image.height();
    const qint64 stride = ((w * (eightBit ? 8 : 24) + 31) / 32) * 4;
    const qint64 offBits = 14 + 40 + palette.size() * 4;
    const qint64 fileSize = offBits + stride * h;

    // Checked before the writer is created, so that a missing folder is reported as PathNotFound.
    if (!QFileInfo(nativeDir(path)).isDir())
        throwWriteError(vb::err::PathNotFound);
    vb::FileWriter file(path);

    // Starting from zeros also settles the reserved bytes at 6 to 9 and the fourth byte of each
    // palette entry.
    QByteArray head(int(offBits), '\0');
    auto* p = reinterpret_cast<uchar*>(head.data());
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, quint32(fileSize));
    put32(p + 10, quint32(offBits));
    put32(p + 14, 40);
    put32(p + 18, quint32(w));
    // A positive height declares the rows as bottom-up, which the loop below must match.
    put32(p + 22, quint32(h));
    put16(p + 26, 1);
    put16(p + 28, eightBit ? 8 : 24);
    put32(p + 30, 0);
    put32(p + 34, quint32(stride * h));
    put32(p + 38, quint32(xPelsPerMeter));
    put32(p + 42, quint32(yPelsPerMeter));
    put32(p + 46, quint32(palette.size()));
    put32(p + 50, 0);
    for (qsizetype i = 0; i < palette.size(); ++i) {
        uchar* e = p + 54 + 4 * i;
        e[0] = uchar(qBlue(palette[i]));
        e[1] = uchar(qGreen(palette[i]));
        e[2] = uchar(qRed(palette[i]));
    }
    file.write(head);

    // Rows bottom-up, written in blocks of about 1 MB.
    const qint64 rowsPerBlock = std::max<qint64>(1, (1 << 20) / stride);
    // The padding bytes are zero from the start and stay so when the block is reused, since the
    // rows lie at the same places each time.
    std::vector<uchar> block(size_t(rowsPerBlock * stride), 0);
    // first is the lowest image line of the block. For 1000 lines and 349 per block it is 999, 650
    // and 301, with 349, 349 and 302 rows.
    for (qint64 first = h - 1; first >= 0; first -= rowsPerBlock) {
        const qint64 rows = std::min(rowsPerBlock, first + 1);
        for (qint64 r = 0; r < rows; ++r) {
            const uchar* src = image.constScanLine(int(first - r));
            uchar* dst = block.data() + r * stride;
            if (eightBit) {
                std::memcpy(dst, src, size_t(w));
            } else if (image.format() == QImage::Format_RGB888) {
                for (qint64 x = 0; x < w; ++x) {
                    dst[3 * x] = src[3 * x + 2];
                    dst[3 * x + 1] = src[3 * x + 1];
                    dst[3 * x + 2] = src[3 * x];
                }
            } else {  // RGB32
                const auto* px = reinterpret_cast<const QRgb*>(src);
                for (qint64 x = 0; x < w; ++x) {
                    dst[3 * x] = uchar(qBlue(px[x]));
                    dst[3 * x + 1] = uchar(qGreen(px[x]));
                    dst[3 * x + 2] = uchar(qRed(px[x]));
                }
            }
        }
        const qint64 bytes = rows * stride;
        file.write(reinterpret_cast<const char*>(block.data()), bytes);
    }
    // An exception before this point leaves the function without a commit.
    file.commit();
}

void saveBmp(const QImage& image, const QString& path)
{
    saveBmp(image, path, image.dotsPerMeterX(), image.dotsPerMeterY());
}

namespace {

// The fields must lie inside the information header: the old 12-byte core
// header has pixels or palette there.
bool resolutionFieldsIn(const QByteArray& head)
{
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    // The length test comes first because the other tests read those bytes. A header of 32 bytes
    // just reaches offset 45; the 12-byte one ends at 25.
    return head.size() == 46 && p[0] == 'B' && p[1] == 'M' && 14 + qint64(u32(p + 14)) >= 46;
}

}  // namespace

bool storesBmpResolution(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && resolutionFieldsIn(file.read(46));
}

void writeBmpResolution(const QString& path, qint32 xPelsPerMeter, qint32 yPelsPerMeter)
{
    QFile file(path);
    if (!file.exists())
        throwFileNotFound();
    // The file is examined read-only first, so one that is refused is never opened for writing.
    if (!file.open(QIODevice::ReadOnly))
        throwWriteError(vb::err::PermissionDenied);
    const QByteArray head = file.read(46);
    file.close();
    if (!resolutionFieldsIn(head))
        throw vb::VbError(err::InvalidFileFormat,
                          QStringLiteral("Ungültiges Dateiformat: %1 ist keine Windows-Bitmap (BMP), "
                                         "die Auflösung kann nur in eine BMP-Datei geschrieben werden.")
                              .arg(path));
    // ReadWrite keeps the contents; WriteOnly alone would truncate the file.
    if (!file.open(QIODevice::ReadWrite))
        throwWriteError(vb::err::PermissionDenied);
    uchar fields[8];
    put32(fields, quint32(xPelsPerMeter));
    put32(fields + 4, quint32(yPelsPerMeter));
    // The two fields are adjacent, so one write covers both. flush brings a failure of the
    // buffered write to light before success is judged.
    const bool ok = file.seek(38) && file.write(reinterpret_cast<const char*>(fields), 8) == 8 && file.flush();
    file.close();
    if (!ok)
        throwWriteError(vb::err::PathFileAccess);
}

}  // namespace gdi
