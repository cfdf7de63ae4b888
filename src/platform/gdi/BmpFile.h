// Windows bitmap files: the header fields the map code reads, a decoder that
// goes straight to the compact in-memory formats, and the writers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <optional>

namespace gdi {

// The header fields of a BMP as they stand in the file. A field the file is
// too short for stays empty, so a caller that skips failed reads can tell.
struct BmpHeader {
    bool opened = false;     // the file could be opened for reading
    bool isBitmap = false;   // it starts with "BM"
    std::optional<qint32> width;           // offset 18
    std::optional<qint32> height;          // offset 22 (negative: stored top-down)
    std::optional<qint32> xPelsPerMeter;   // offset 38
    std::optional<qint32> yPelsPerMeter;   // offset 42
};

// Reads the header without decoding the picture. Never throws.
BmpHeader readBmpHeader(const QString& path);

// Pixels per metre for a resolution in dots per inch (300 dpi -> 11811).
qint32 pelsPerMeterFromDpi(double dpi);

// Decodes a whole BMP file held in memory: uncompressed 1/4/8-bit become
// Indexed8, 24/32-bit RGB888, RLE4/RLE8 Indexed8; other variants go through
// Qt's reader. Throws VbError 481 for a damaged or truncated file and 7 when
// the picture does not fit into memory.
QImage decodeBmp(const QByteArray& file);
QImage decodeBmp(const uchar* data, qint64 size);
// The same from an open file; an uncompressed bitmap is read row block by
// row block instead of whole.
QImage readBmp(QFile& file);

// Writes a BMP (8-bit with palette for Indexed8/Grayscale8, 24-bit for
// everything else) with the given resolution in its header. The file is
// replaced only once it is complete. Throws VbError 76, 70 or 75.
void saveBmp(const QImage& image, const QString& path, qint32 xPelsPerMeter, qint32 yPelsPerMeter);
// The same with the image's own dots per metre.
void saveBmp(const QImage& image, const QString& path);

// Writes the resolution fields (offsets 38 and 42) of an existing BMP in
// place; nothing else in the file changes. Anything that is not a real
// bitmap ("BM" and an information header reaching past offset 45) is
// refused with VbError 321 and left untouched.
void writeBmpResolution(const QString& path, qint32 xPelsPerMeter, qint32 yPelsPerMeter);
// Whether the file is a bitmap whose resolution writeBmpResolution stores.
bool storesBmpResolution(const QString& path);

}  // namespace gdi
