#include "platform/gdi/TextSprites.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace gdi {

namespace {

// A sprite larger than this is not worth its memory: the text is drawn
// directly (a huge turned text is rare and few of them fit a window).
constexpr qsizetype kMaxSpriteBytes = qsizetype(1) << 20;

}  // namespace

// Sprite pixels are cut from shared blocks: one heap block per sprite, each
// on fresh pages, cost more than drawing its text. A block is one huge page
// where the system offers them (far fewer page faults); it goes when its last
// sprite has gone and no sprite is cut from it any more.
struct TextSprites::PixelBlock {
    static constexpr qsizetype kBytes = qsizetype(2) << 20;

    uchar* data = nullptr;
    qsizetype used = 0;
    int sprites = 0;
    bool open = true;

    PixelBlock()
    {
        data = static_cast<uchar*>(std::aligned_alloc(size_t(kBytes), size_t(kBytes)));
        if (!data)
            throw std::bad_alloc();
        madvise(data, size_t(kBytes), MADV_HUGEPAGE);  // a hint: failing is harmless
    }
    ~PixelBlock() { std::free(data); }
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    static void release(void* info)
    {
        auto* b = static_cast<PixelBlock*>(info);
        if (--b->sprites == 0 && !b->open)
            delete b;
    }
};

void TextSprites::closeBlock()
{
    if (!block_)
        return;
    block_->open = false;
    if (block_->sprites == 0)
        delete block_;
    block_ = nullptr;
}

QImage TextSprites::cut(QSize size)
{
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    if (!block_ || block_->used + bytes > PixelBlock::kBytes) {
        closeBlock();
        block_ = new PixelBlock;
    }
    uchar* pixels = block_->data + block_->used;
    block_->used += bytes;
    ++block_->sprites;
    QImage image(pixels, size.width(), size.height(), size.width() * 4, QImage::Format_ARGB32_Premultiplied,
                 &PixelBlock::release, block_);
    const auto rowBytes = static_cast<size_t>(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(pixels + static_cast<qsizetype>(y) * size.width() * 4, canvas_.constScanLine(y), rowBytes);
    return image;
}

quint64 TextSprites::freshEpoch()
{
    static std::atomic<quint64> next{1};
    return next++;
}

TextSprites::TextSprites(qsizetype maxBytes) : cache_(std::max<qsizetype>(1, maxBytes / 1024)) {}

TextSprites::~TextSprites()
{
    cache_.clear();
    closeBlock();
    if (painter_.isActive())
        painter_.end();
}

const TextSprites::Sprite* TextSprites::make(const Key& key, const QRectF& bounds,
                                             const std::function<void(QPainter&)>& draw)
{
    const QRect area = bounds.toAlignedRect();
    const qsizetype spriteBytes = qsizetype(area.width()) * area.height() * 4;
    if (area.isEmpty() || spriteBytes > kMaxSpriteBytes || spriteBytes / 1024 >= cache_.maxCost())
        return nullptr;
    if (canvas_.width() < area.width() || canvas_.height() < area.height()) {
        if (painter_.isActive())
            painter_.end();
        canvas_ = QImage(canvas_.size().expandedTo(area.size()).expandedTo(QSize(256, 64)),
                         QImage::Format_ARGB32_Premultiplied);
        if (canvas_.isNull())
            return nullptr;  // no memory for it: the text is drawn directly
    }
    if (!painter_.isActive()) {
        painter_.begin(&canvas_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(QRect(QPoint(0, 0), area.size()), Qt::transparent);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Whole pixels move; the fractional origin stays where it was.
    painter_.translate(-area.x(), -area.y());
    draw(painter_);
    Sprite* sprite = nullptr;
    try {
        sprite = new Sprite{cut(area.size()), area.topLeft()};
    } catch (const std::bad_alloc&) {
        return nullptr;  // the text is drawn directly
    }
    const auto cost = std::max<qsizetype>(1, spriteBytes / 1024);
    epoch_ = freshEpoch();  // the insertion may push older sprites out
    if (!cache_.insert(key, sprite, cost))
        return nullptr;
    return sprite;
}

}  // namespace gdi
