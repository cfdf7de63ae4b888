#include "platform/gdi/PictureCache.h"

#include "platform/gdi/Image.h"
#include "platform/runtime/VbError.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace gdi {

namespace {

struct Entry {
    qint64 size = 0;
    qint64 modified = 0;  // ms since the epoch
    QImage image;
    std::optional<vb::VbError> error;
};

// Cost in KiB; the cache keeps up to 256 MiB of decoded pictures.
QCache<QString, Entry>& cache()
{
    static QCache<QString, Entry> c(256 * 1024);
    return c;
}

int decodes = 0;

}  // namespace

QImage cachedPicture(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        throwFileNotFound();
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    if (const Entry* e = cache().object(path); e && e->size == size && e->modified == modified) {
        if (e->error)
            throw *e->error;
        return e->image;
    }
    auto entry = std::make_unique<Entry>();
    entry->size = size;
    entry->modified = modified;
    ++decodes;
    try {
        entry->image = loadPicture(path);  // refuses all but regular files
    } catch (const vb::VbError& error) {
        // Memory may be had later; a damaged or refused file stays so until it changes.
        if (error.number() == vb::err::OutOfMemory)
            throw;
        entry->error = error;
        cache().insert(path, entry.release(), 1);
        throw;
    }
    const QImage image = entry->image;
    const qsizetype cost = image.sizeInBytes() / 1024 + 1;
    cache().insert(path, entry.release(), cost);  // a picture beyond the cache's size is not kept
    return image;
}

void clearPictureCache()
{
    cache().clear();
}

int pictureDecodeCount()
{
    return decodes;
}

}  // namespace gdi
