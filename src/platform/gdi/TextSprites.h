// Texts drawn once into small transparent images and blitted at later
// redraws. A text drawn directly goes through Qt's glyph pipeline glyph by
// glyph, and Qt's glyph cache keeps only a few rotations per font, so a map
// whose texts use many angles had its glyphs rasterised anew at every redraw.
//
// A sprite is drawn exactly as the text would be (same font, transform and
// fractional origin), only shifted by whole pixels, so blitting it gives the
// text's own pixels (antialiased edges may differ by one colour step).
#pragma once

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace gdi {

class TextSprites {
public:
    // What makes two texts look alike: the font (a cached font of the
    // surface, which outlives the sprites), the text, the angle, the colour
    // and where the origin falls inside its pixel.
    struct Key {
        const void* font = nullptr;
        QString text;
        int escapement = 0;
        unsigned color = 0;
        double fracX = 0, fracY = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.font, k.text, k.escapement, k.color, k.fracX, k.fracY);
        }
    };

    // The sprite's pixels and its top-left corner relative to the whole-pixel
    // part of the text's origin.
    struct Sprite {
        QImage image;
        QPoint offset;
    };

    // A cache holding up to `maxBytes` of sprites, the least used leaving first.
    explicit TextSprites(qsizetype maxBytes = kDefaultBytes);
    TextSprites(const TextSprites&) = delete;
    TextSprites& operator=(const TextSprites&) = delete;
    ~TextSprites();

    // Where a text last found its sprite, kept by the caller beside the text
    // so that a redraw's texts need no look-up: it names the sprite only
    // while no sprite has left the cache since (every sprite made or cleared
    // may push others out).
    struct Hint {
        const Sprite* sprite = nullptr;
        quint64 epoch = 0;
        int escapement = 0;
        unsigned color = 0;
        double fracX = 0, fracY = 0;
    };

    // The kept sprite of `key`, or null.
    const Sprite* find(const Key& key) { return cache_.object(key); }
    // The hinted sprite when it is still kept and drawn alike, or null.
    const Sprite* hinted(const Hint& h, int escapement, unsigned color, double fracX, double fracY) const
    {
        return h.sprite && h.epoch == epoch_ && h.escapement == escapement && h.color == color &&
                       h.fracX == fracX && h.fracY == fracY
                   ? h.sprite
                   : nullptr;
    }
    void remember(Hint& h, const Key& key, const Sprite* sprite) const
    {
        h = Hint{sprite, epoch_, key.escapement, key.color, key.fracX, key.fracY};
    }
    // Makes and keeps the sprite of `key`: `draw` paints the text on a
    // painter whose origin is the whole-pixel part of the text's origin (it
    // adds the fractional part itself); `bounds` holds what it paints, in the
    // same coordinates. Null when the sprite would be too large to keep: the
    // caller draws the text itself.
    const Sprite* make(const Key& key, const QRectF& bounds, const std::function<void(QPainter&)>& draw);

    // What the sprites take, in KiB.
    qsizetype kibibytes() const { return cache_.totalCost(); }
    qsizetype count() const { return cache_.size(); }
    void clear()
    {
        cache_.clear();
        epoch_ = freshEpoch();
    }

    static constexpr qsizetype kDefaultBytes = qsizetype(48) << 20;

private:
    struct PixelBlock;
    // A sprite's pixels, copied from the canvas into the open block.
    QImage cut(QSize size);
    void closeBlock();

    // Epochs are unique in the process, so a hint never matches the
    // sprites of another (or a later) cache.
    static quint64 freshEpoch();

    // Bytes are counted in KiB for the cache's cost.
    QCache<Key, Sprite> cache_;
    quint64 epoch_ = freshEpoch();
    PixelBlock* block_ = nullptr;  // where the next sprite's pixels go
    QImage canvas_;  // reused for drawing, so a miss allocates only the sprite
    QPainter painter_;
};

}  // namespace gdi
