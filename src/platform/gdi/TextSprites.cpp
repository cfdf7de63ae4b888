#include "platform/gdi/TextSprites.h"

#include <algorithm>

namespace gdi {

namespace {

// A sprite larger than this is not worth its memory: the text is drawn
// directly (a huge turned text is rare and few of them fit a window).
constexpr qsizetype kMaxSpriteBytes = qsizetype(1) << 20;

}  // namespace

TextSprites::TextSprites(qsizetype maxBytes) : cache_(std::max<qsizetype>(1, maxBytes / 1024)) {}

TextSprites::~TextSprites()
{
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
    auto* sprite = new Sprite{canvas_.copy(QRect(QPoint(0, 0), area.size())), area.topLeft()};
    const auto cost = std::max<qsizetype>(1, spriteBytes / 1024);
    if (!cache_.insert(key, sprite, cost))
        return nullptr;
    return sprite;
}

}  // namespace gdi
