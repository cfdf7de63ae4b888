// Decoded pictures of picture entries, kept while their files stay the same.
// A redraw paints every picture entry again; decoding each file each time
// would make a map with many pictures slow to redraw. A file counts as the
// same while its path, size and modification time are; a picture changed in
// a paint program is decoded afresh.
#pragma once

#include <QImage>
#include <QString>

namespace gdi {

// The picture of the file as loadPicture gives it, from the cache when the
// file is unchanged. A file that failed to decode fails again with the same
// error until it changes. Only regular files are opened.
QImage cachedPicture(const QString& path);

// Forgets every cached picture.
void clearPictureCache();

// How many files were decoded since the program started (for tests).
int pictureDecodeCount();

}  // namespace gdi
