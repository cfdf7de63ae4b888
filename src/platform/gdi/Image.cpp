#include "platform/gdi/Image.h"

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/WmfReader.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace gdi {

namespace {

quint16 le16(const QByteArray& b, int at)
{
    return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8));
}

qint64 g_memoryCeiling = 0;

qint64 systemAvailableMemory();

// Memory the kernel can still hand out without swapping (or the ceiling).
qint64 availableMemory()
{
    const qint64 free = systemAvailableMemory();
    return g_memoryCeiling > 0 ? std::min(free, g_memoryCeiling) : free;
}

qint64 systemAvailableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        while (!meminfo.atEnd()) {
            const QByteArray line = meminfo.readLine();
            if (line.startsWith("MemAvailable:")) {
                bool ok = false;
                const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
                if (ok)
                    return kb * 1024;
            }
        }
    }
    return qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

// Large scans exceed Qt's default 256 MB limit; our own check against the
// free memory replaces it.
void liftQtAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(0); });
}

// A JPEG cut off anywhere after its last scan header lacks the end mark;
// libjpeg pads such a file with grey and only warns.
bool jpegComplete(const QByteArray& bytes)
{
    const qsizetype sos = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype eoi = bytes.lastIndexOf(QByteArray("\xFF\xD9", 2));
    return sos >= 0 && eoi > sos;
}

// Qt reads a GIF cut off inside its image data without complaint: every
// data sub-block must be complete. Some writers leave out the trailer; a
// file that ends right after a complete image is taken.
bool gifComplete(const QByteArray& b)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    const qsizetype n = b.size();
    qsizetype i = 13;
    if (n < i)
        return false;
    if (p[10] & 0x80)
        i += 3 * (qsizetype(1) << ((p[10] & 7) + 1));
    auto skipBlocks = [&]() {
        while (i < n) {
            const uchar len = p[i++];
            if (len == 0)
                return true;
            i += len;
        }
        return false;
    };
    bool image = false;
    while (i < n) {
        const uchar tag = p[i++];
        if (tag == 0x3B)
            return true;
        if (tag == 0x21) {  // extension
            ++i;
            if (!skipBlocks())
                return false;
        } else if (tag == 0x2C) {  // image
            if (i + 9 > n)
                return false;
            const uchar flags = p[i + 8];
            i += 9;
            if (flags & 0x80)
                i += 3 * (qsizetype(1) << ((flags & 7) + 1));
            ++i;  // LZW code size
            if (!skipBlocks())
                return false;
            image = true;
        } else {
            return false;
        }
    }
    return image && i == n;
}

// Bytes per pixel a map needs while it is loaded: the decoder's 32-bit
// pixels and the compact copy made from them are held at the same time.
constexpr int kMapLoadBytesPerPixel = 4 + 3;

QImage decodeWithReader(QByteArray& bytes, const char* format, bool forMap)
{
    liftQtAllocationLimit();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size the header claims is checked before anything is decoded: a
    // few bytes may claim 65500 x 65500 pixels, whose decoding would take
    // the machine's memory and minutes before any message.
    const QSize size = reader.size();
    if (size.isValid())
        requireImageMemory(size.width(), size.height(), forMap ? kMapLoadBytesPerPixel : 4);
    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() != QImageReader::InvalidDataError && size.isValid() &&
            QImage(size, QImage::Format_ARGB32).isNull())
            throwOutOfMemory();
        throwInvalidPicture(QStringLiteral("die Bilddatei ist beschädigt."));
    }
    return image;
}

QByteArray readAll(QFile& file)
{
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw vb::VbError(vb::err::PathFileAccess, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    return bytes;
}

QImage loadUnnamed(const QString& path, bool forMap)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        throwFileNotFound();
    // A FIFO or a device would block the read for good.
    if (!info.isFile())
        throw vb::VbError(vb::err::PathFileAccess, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::VbError(vb::err::PermissionDenied, QStringLiteral("Zugriff verweigert"));
    const PictureKind kind = pictureKindOf(file.peek(64));
    switch (kind) {
    case PictureKind::Bmp:
        return readBmp(file);
    case PictureKind::Wmf:
        return renderWmf(readAll(file), forMap ? QColor(Qt::white) : QColor(Qt::transparent));
    case PictureKind::Jpeg: {
        QByteArray bytes = readAll(file);
        if (!jpegComplete(bytes))
            throwInvalidPicture(QStringLiteral("die JPEG-Datei ist unvollständig (abgeschnitten)."));
        return decodeWithReader(bytes, "jpeg", forMap);
    }
    case PictureKind::Gif: {
        QByteArray bytes = readAll(file);
        if (!gifComplete(bytes))
            throwInvalidPicture(QStringLiteral("die GIF-Datei ist unvollständig oder beschädigt."));
        QImage image = decodeWithReader(bytes, "gif", forMap);
        if (!forMap)
            return image;
        // Qt hands out 32-bit pixels; a GIF has at most 256 colours, so a
        // map keeps them exactly in a palette at a quarter of the memory.
        image = toMapFormat(image);
        QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        return indexed.isNull() ? image : indexed;
    }
    case PictureKind::Ico: {
        QByteArray bytes = readAll(file);
        return decodeWithReader(bytes, "ico", forMap);
    }
    case PictureKind::Unknown:
        break;
    }
    throwInvalidPicture(QStringLiteral("die Datei ist kein Bild der Art BMP, RLE, JPG, GIF, ICO oder WMF."));
}

// A damaged picture names its file: the map, an entry's picture, a symbol.
QImage load(const QString& path, bool forMap)
{
    try {
        return loadUnnamed(path, forMap);
    } catch (const vb::VbError& e) {
        // A picture too large for the memory names its file as a damaged
        // one does; its number stays, since the callers branch on it.
        if (e.number() == vb::err::OutOfMemory)
            throw vb::VbError(e.number(),
                              e.description() + QStringLiteral(": das Bild ist zu groß für den verfügbaren Speicher.")
                                  + QStringLiteral(" Datei: ") + path,
                              e.source());
        if (e.number() != err::InvalidPicture)
            throw;
        throw vb::VbError(e.number(), e.description() + QStringLiteral(" Datei: ") + path, e.source());
    }
}

}  // namespace

PictureKind pictureKindOf(const QByteArray& b)
{
    if (b.size() >= 2 && b.startsWith("BM"))
        return PictureKind::Bmp;
    if (b.size() >= 3 && b.startsWith("\xFF\xD8\xFF"))
        return PictureKind::Jpeg;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return PictureKind::Gif;
    if (b.size() >= 4 && b.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)))
        return PictureKind::Wmf;
    if (b.size() >= 6) {
        const quint16 w0 = le16(b, 0), w1 = le16(b, 2), w2 = le16(b, 4);
        if (w0 == 0 && w1 == 1 && w2 > 0)
            return PictureKind::Ico;
        if ((w0 == 1 || w0 == 2) && w1 == 9 && (w2 == 0x0100 || w2 == 0x0300))
            return PictureKind::Wmf;
    }
    return PictureKind::Unknown;
}

QImage loadPicture(const QString& path)
{
    return load(path, false);
}

QImage loadMapPicture(const QString& path)
{
    return toMapFormat(load(path, true));
}

QImage toMapFormat(QImage image)
{
    auto flattenTable = [](QImage& indexed) {
        QVector<QRgb> table = indexed.colorTable();
        bool changed = false;
        for (QRgb& c : table) {
            const int a = qAlpha(c);
            if (a < 255) {
                c = qRgb(qRed(c) * a / 255 + 255 - a, qGreen(c) * a / 255 + 255 - a, qBlue(c) * a / 255 + 255 - a);
                changed = true;
            }
        }
        if (changed)
            indexed.setColorTable(table);
    };
    switch (image.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_RGB888:
    case QImage::Format_Grayscale8:
        return image;
    case QImage::Format_Indexed8:
        flattenTable(image);
        return image;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        image.convertTo(QImage::Format_Indexed8);
        if (image.isNull())
            throwOutOfMemory();
        flattenTable(image);
        return image;
    default:
        break;
    }
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB888);
        if (image.isNull())
            throwOutOfMemory();
        return image;
    }
    // Transparent parts on white: premultiplied colour plus the white left
    // uncovered.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    requireImageMemory(image.width(), image.height(), 3);
    QImage out(image.size(), QImage::Format_RGB888);
    if (out.isNull() || image.isNull())
        throwOutOfMemory();
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    for (int y = 0; y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int white = 255 - qAlpha(src[x]);
            dst[3 * x] = uchar(qRed(src[x]) + white);
            dst[3 * x + 1] = uchar(qGreen(src[x]) + white);
            dst[3 * x + 2] = uchar(qBlue(src[x]) + white);
        }
    }
    return out;
}

QImage allocateImage(QSize size, QImage::Format format)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const qint64 bitsPerLine = qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = ((bitsPerLine + 31) / 32) * 4;
    const qint64 bytes = bytesPerLine * size.height();
    constexpr qint64 kLarge = qint64(32) << 20;  // below this the allocator reuses freed memory anyway
    if (bytes < kLarge || bytesPerLine > INT_MAX)
        return QImage(size, format);
    void* data = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return {};
    madvise(data, size_t(bytes), MADV_HUGEPAGE);
    struct Mapping {
        void* data;
        size_t bytes;
    };
    auto* mapping = new Mapping{data, size_t(bytes)};
    QImage image(static_cast<uchar*>(data), size.width(), size.height(), qsizetype(bytesPerLine), format,
                 [](void* info) {
                     auto* m = static_cast<Mapping*>(info);
                     munmap(m->data, m->bytes);
                     delete m;
                 },
                 mapping);
    if (image.isNull()) {
        munmap(data, size_t(bytes));
        delete mapping;
    }
    return image;
}

namespace {
int g_failingPersistentImages = 0;
const bool g_failingReset = vb::registerSharedState([] { g_failingPersistentImages = 0; });
}  // namespace

void failNextPersistentImages(int count)
{
    g_failingPersistentImages = std::max(0, count);
}

QImage makePersistentImage(QSize size, QImage::Format format, QColor fill)
{
    const auto fail = [] {
        throw vb::VbError(vb::err::CantCreateAutoRedraw, QStringLiteral("AutoRedraw-Bild kann nicht erstellt werden"));
    };
    if (size.width() <= 0 || size.height() <= 0)
        fail();
    if (g_failingPersistentImages > 0) {
        --g_failingPersistentImages;
        fail();
    }
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (double(size.width()) * size.height() * std::max(1, depth / 8) > double(availableMemory()))
        fail();
    QImage image(size, format);
    if (image.isNull())
        fail();
    if (format == QImage::Format_Indexed8)
        image.setColorTable({fill.rgba()});
    image.fill(fill);
    return image;
}

void setImageMemoryCeiling(qint64 bytes)
{
    g_memoryCeiling = bytes;
}

void requireImageMemory(qint64 width, qint64 height, int bytesPerPixel)
{
    const double bytes = double(width) * double(height) * bytesPerPixel;
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX || bytes > double(availableMemory()))
        throwOutOfMemory();
}

void throwFileNotFound()
{
    throw vb::VbError(vb::err::FileNotFound, QStringLiteral("Datei nicht gefunden"));
}

void throwOutOfMemory()
{
    throw vb::VbError(vb::err::OutOfMemory, QStringLiteral("Nicht genügend Speicher"));
}

void throwInvalidPicture(const QString& detail)
{
    throw vb::VbError(err::InvalidPicture, QStringLiteral("Ungültiges Bild: %1").arg(detail));
}

}  // namespace gdi
