// Loading pictures (maps and picture entries) and making persistent images,
// with the runtime's error numbers that the callers branch on.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace gdi {

// Error numbers of the picture functions besides those in VbError.h.
namespace err {
inline constexpr int InvalidFileFormat = 321;
inline constexpr int InvalidPicture = 481;
}  // namespace err

// What a file holds, decided by its first bytes, never by its name: a
// pasted metafile is kept under a ".bmp" name.
enum class PictureKind { Unknown, Bmp, Jpeg, Gif, Ico, Wmf };
PictureKind pictureKindOf(const QByteArray& firstBytes);

// A picture file as a picture entry shows it: transparent parts of icons,
// GIFs and metafiles stay transparent.
// Errors: 53 missing file, 7 out of memory, 481 damaged, truncated or not a
// picture of a known kind.
QImage loadPicture(const QString& path);

// A map image: opaque (transparent parts on white) and compact: 24-bit as
// RGB888, palette pictures as Indexed8, grey JPEGs as Grayscale8. The same
// errors as loadPicture.
QImage loadMapPicture(const QString& path);

// The compact opaque form of any image (what loadMapPicture returns).
QImage toMapFormat(QImage image);

// An uninitialised image; a null image when the memory cannot be had.
// Large pictures get huge memory pages: page faults, not decoding, are
// most of the time a large scan takes to load.
QImage allocateImage(QSize size, QImage::Format format);

// A new image to draw on, filled with `fill`. Throws VbError 480 when it
// cannot be made (empty size or not enough memory).
QImage makePersistentImage(QSize size, QImage::Format format, QColor fill = Qt::white);

// For tests of the callers' low-memory paths: the next `count` persistent
// images fail with 480 as if memory had run out (0 ends it).
void failNextPersistentImages(int count = 1);

// For tests and the fuzz targets: counts at most this many bytes as free
// memory, so that a damaged header's huge size meets the out-of-memory
// refusal without taking the machine's memory (0 lifts the ceiling).
void setImageMemoryCeiling(qint64 bytes);

// Throws VbError 7 unless a picture of this many pixels can be allocated
// without pushing the machine into the kernel's out-of-memory killer (a
// damaged header may claim any size).
void requireImageMemory(qint64 width, qint64 height, int bytesPerPixel);

// The messages of the errors above, in the runtime's words.
[[noreturn]] void throwFileNotFound();
[[noreturn]] void throwOutOfMemory();
[[noreturn]] void throwInvalidPicture(const QString& detail);

}  // namespace gdi
