#include "platform/gdi/Surface.h"

#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/PixelSpans.h"
#include "platform/gdi/SurfaceStrips.h"
#include "platform/runtime/VbError.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPrinter>
#include <QVarLengthArray>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace gdi {

namespace {

[[noreturn]] void invalidValue()
{
    throw vb::VbError(kInvalidPropertyValue, invalidPropertyValueText());
}

void checkColor(VbColor c)
{
    if (c < 0 || c > 0xffffff)
        invalidValue();
}

int toInt(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

QPainter::CompositionMode compositionOf(int drawMode)
{
    switch (drawMode) {
    case DrawMode::Blackness: return QPainter::RasterOp_ClearDestination;
    case DrawMode::NotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case DrawMode::MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case DrawMode::NotCopyPen: return QPainter::RasterOp_NotSource;
    case DrawMode::MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case DrawMode::Invert: return QPainter::RasterOp_NotDestination;
    case DrawMode::XorPen: return QPainter::RasterOp_SourceXorDestination;
    case DrawMode::NotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case DrawMode::MaskPen: return QPainter::RasterOp_SourceAndDestination;
    case DrawMode::NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    case DrawMode::MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case DrawMode::MergePen: return QPainter::RasterOp_SourceOrDestination;
    case DrawMode::MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case DrawMode::Whiteness: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The styled one-pixel lines of the original's cosmetic pens, in pixels.
QList<qreal> cosmeticDashes(int style)
{
    switch (style) {
    case DrawStyle::Dash: return {18, 6};
    case DrawStyle::Dot: return {3, 3};
    case DrawStyle::DashDot: return {9, 6, 3, 6};
    case DrawStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Dashes of a geometric pen, in pen widths (they grow with the width).
Qt::PenStyle geometricDashes(int style)
{
    switch (style) {
    case PS::Dash: return Qt::DashLine;
    case PS::Dot: return Qt::DotLine;
    case PS::DashDot: return Qt::DashDotLine;
    case PS::DashDotDot: return Qt::DashDotDotLine;
    case PS::Null: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

// Whole-pixel rectangles filled in the painter's mode, each on its own (a
// pixel two of them share is met twice), straight into the image where that
// gives what the painter would.
void fillRects(DrawCanvas& c, std::span<const QRect> rects, const QColor& color)
{
    QPainter& p = c.p;
    if (QImage* image = directImage(c))
        if (const std::optional<SolidSpanOp> op = solidSpanOp(p.compositionMode(), color.rgba())) {
            fillRectsDirect(*image, rects, *op, c.clip);
            return;
        }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRects(rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

// ---------------------------------------------------------------- lifetime

Surface::Surface(QSize pixels, double dpiX, double dpiY)
    : size_(pixels.expandedTo(QSize(1, 1))), dpiX_(dpiX), dpiY_(dpiY)
{
    font_ = ownFont_;
    stored_ = QImage(size_, QImage::Format_RGB32);
    stored_.setDotsPerMeterX(toInt(dpiX_ / 0.0254));
    stored_.setDotsPerMeterY(toInt(dpiY_ / 0.0254));
    clearImage(stored_);
}

Surface::Surface(QPaintDevice* device) : device_(device)
{
    font_ = ownFont_;
    size_ = QSize(device->width(), device->height()).expandedTo(QSize(1, 1));
    dpiX_ = device->logicalDpiX();
    dpiY_ = device->logicalDpiY();
}

Surface::~Surface()
{
    unregisterDrawTarget(this);
    strips_.reset();  // nobody sees them any more
    endPainting();
    if (devicePainter_ && devicePainter_->isActive())
        devicePainter_->end();
}

// ---------------------------------------------------------------- painting

namespace {
// A raster page painted straight into its image (setPaintRasterPagesDirectly).
bool paintRasterPagesDirectly = true;
}  // namespace

QImage& Surface::target()
{
    settle();
    if (autoRedraw_)
        return stored_;
    if (!screenValid_) {
        if (painting_ == &screen_)
            endPainting();
        // The screen's own buffer is taken again when nothing else shares
        // it: a fresh picture-sized allocation per redraw costs more than
        // the copy itself.
        if (screen_.size() == stored_.size() && screen_.format() == stored_.format() &&
            screen_.bytesPerLine() == stored_.bytesPerLine() && screen_.isDetached()) {
            std::memcpy(screen_.bits(), stored_.constBits(), size_t(stored_.sizeInBytes()));
            screen_.setDotsPerMeterX(stored_.dotsPerMeterX());
            screen_.setDotsPerMeterY(stored_.dotsPerMeterY());
        } else {
            screen_ = stored_.copy();
        }
        screenValid_ = true;
    }
    return screen_;
}

QPainter& Surface::painter()
{
    if (strips_ && !strips_->empty())
        settle();
    if (device_) {
        if (!paintingPage_) {
            endPainting();
            if (pageImaged_)
                painter_.begin(&pageImage_);
            else
                painter_.begin(&page_);
            paintingPage_ = true;
            painter_.setRenderHint(QPainter::Antialiasing, false);
            painter_.setRenderHint(QPainter::TextAntialiasing, true);
        }
        pageDirty_ = true;
        return painter_;
    }
    QImage& img = target();
    if (painting_ != &img) {
        endPainting();
        painter_.begin(&img);
        painting_ = &img;
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return painter_;
}

void Surface::endPainting()
{
    settle();
    painterFont_ = nullptr;
    if (painter_.isActive())
        painter_.end();
    painting_ = nullptr;
    paintingPage_ = false;
}

void Surface::settle()
{
    if (!strips_ || strips_->empty())
        return;
    // Moved aside while they are drawn: the painter asked for below finds
    // nothing kept.
    std::unique_ptr<StripQueue> kept = std::move(strips_);
    QPainter& p = painter();
    kept->run(*painting_, p);
    strips_ = std::move(kept);
}

void Surface::setStripDrawing(bool on)
{
    if (!on)
        settle();
    stripDrawing_ = on;
}

DrawCanvas Surface::canvas()
{
    QPainter& p = painter();
    QImage* image = device_ ? nullptr : painting_;
    return DrawCanvas{p, image, image ? image->rect() : QRect(), false, device_ != nullptr};
}

template <class Op>
void Surface::drawOrKeep(double top, double bottom, double work, Op&& op)
{
    if (stripDrawing_ && !device_ && drawMode_ != DrawMode::Nop && !(strips_ && strips_->drawNextAtOnce())) {
        if (!strips_)
            strips_ = std::make_unique<StripQueue>();
        // Widened by a pixel for the rounding of the shapes' edges; far
        // shapes of a deep zoom stay within int, and a shape of no number
        // counts as reaching every row.
        auto row = [](double v, double unknown) {
            return static_cast<int>(std::isnan(v) ? unknown : std::clamp(v, -1e9, 1e9));
        };
        strips_->add(row(std::floor(top), -1e9) - 1, row(std::ceil(bottom), 1e9) + 1,
                     std::isnan(work) ? 0.0 : std::min(work, 1e12), compositionOf(drawMode_),
                     StripQueue::Op(std::forward<Op>(op)));
        if (strips_->wantsEarlyStart()) {
            // The strips begin while the walk goes on; the painter is made
            // ready on the picture without drawing what is kept.
            std::unique_ptr<StripQueue> kept = std::move(strips_);
            QPainter& p = painter();
            strips_ = std::move(kept);
            strips_->startEarly(*painting_, p);
        }
        return;
    }
    if (!applyPenMode())
        return;
    DrawCanvas c = canvas();
    op(c);
}

void Surface::touched()
{
    // Persistent drawing reaches the screen at its next repaint, which drops
    // what was drawn there with persistent drawing off.
    if (autoRedraw_ && !device_)
        screenValid_ = false;
}

bool Surface::applyPenMode()
{
    if (drawMode_ == DrawMode::Nop)
        return false;
    if (device_ && drawMode_ != DrawMode::CopyPen) {
        pageRaster_ = true;
        if (!pageImaged_ && paintRasterPagesDirectly)
            startPageImage();
    }
    QPainter& p = painter();
    p.setCompositionMode(compositionOf(drawMode_));
    return true;
}

void Surface::useTextComposition()
{
    painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Surface::clearImage(QImage& img) const
{
    const int w = std::min(img.width(), picture_.width());
    const int h = std::min(img.height(), picture_.height());
    if (picture_.isNull() || w < img.width() || h < img.height())
        img.fill(toQRgb(backColor_));
    if (picture_.isNull())
        return;
    if (picture_.format() != img.format()) {
        QPainter p(&img);
        p.drawImage(0, 0, picture_);
        return;
    }
    // Both opaque and alike: the rows are copied, which spares every redraw
    // a painter of its own.
    const auto rowBytes = static_cast<size_t>(w) * static_cast<size_t>(img.depth() / 8);
    for (int y = 0; y < h; ++y)
        std::memcpy(img.scanLine(y), picture_.constScanLine(y), rowBytes);
}

QPen Surface::ownPen(VbColor color) const
{
    if (drawStyle_ == DrawStyle::Invisible)
        return QPen(Qt::NoPen);
    const QColor c = toQColor(color);
    if (drawWidth_ <= 1) {
        QPen p(c, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p.setCosmetic(true);
        if (const QList<qreal> dashes = cosmeticDashes(drawStyle_); !dashes.isEmpty())
            p.setDashPattern(dashes);
        return p;
    }
    // Wider pens are solid whatever the style, with round ends and joins.
    return QPen(c, drawWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen Surface::geometricPen(const GeometricPen& g) const
{
    const Qt::PenStyle style = geometricDashes(g.style);
    if (style == Qt::NoPen)
        return QPen(Qt::NoPen);
    QPen p(toQColor(g.color), g.width, style, g.cap, g.join);
    return p;
}

QPen Surface::currentPen() const
{
    return pen_ ? geometricPen(*pen_) : ownPen(foreColor_);
}

QBrush Surface::currentBrush() const
{
    if (fillStyle_ == FillStyle::Solid)
        return QBrush(toQColor(fillColor_));
    return QBrush(Qt::NoBrush);
}

// Geometry conventions. A point (x, y) names the pixel (x, y).
//  - One-pixel pens are drawn by our own line walk: each segment leaves out
//    its last pixel, so a polyline draws every join once and raster modes
//    flip it once; the dash pattern runs on along the whole polyline.
//  - Areas are filled where a pixel's centre lies inside, so rectangles
//    and regions leave out their right and bottom edges. Qt's aliased fill
//    samples rows at their top edge, hence the half-pixel lift.
//  - Wider pens are laid on the pixel centres (a pen of width w on pixel c
//    covers c - (w-1)/2 to c + w/2) and filled the same way.
namespace {
const QPointF kFillShift(0.0, -0.5);
const QPointF kWideShift(0.5, 0.5);

// The hatch fill styles 2 to 7: one-pixel lines in the fill colour on an
// 8-pixel grid aligned to the surface origin (rows y = 8k, columns x = 8k,
// upward diagonals x + y = 8k, downward ones x - y = 8k); the gaps keep what
// lies under them. The lines are one path of strips filled by the winding
// rule, so a pixel where two lines cross is set (or flipped) once.
bool isHatch(int style)
{
    return style >= 2 && style <= 7;
}

QPainterPath hatchStrips(int style, const QRect& box)
{
    QPainterPath strips;
    strips.setFillRule(Qt::WindingFill);
    const int l = box.left() - 1, t = box.top() - 1, r = box.right() + 2, b = box.bottom() + 2;
    auto floor8 = [](int v) { return v >= 0 ? v / 8 * 8 : -((-v + 7) / 8 * 8); };
    const bool rows = style == 2 || style == 6, columns = style == 3 || style == 6;
    const bool up = style == 4 || style == 7, down = style == 5 || style == 7;
    if (rows)
        for (int y = floor8(t); y <= b; y += 8)
            strips.addRect(QRectF(l, y, r - l, 1));
    if (columns)
        for (int x = floor8(l); x <= r; x += 8)
            strips.addRect(QRectF(x, t, 1, b - t));
    // A pixel (x, y) lies on a diagonal when its centre's x + y (or x - y)
    // falls within half a pixel of the line's value. Every strip runs
    // clockwise, so crossings add up under the winding rule.
    if (up)
        for (int c = floor8(l + t); c <= r + b + 1; c += 8) {
            const QPointF pts[] = {{c - t + 0.5, double(t)}, {c - t + 1.5, double(t)}, {c - b + 1.5, double(b)},
                                   {c - b + 0.5, double(b)}};
            strips.addPolygon(QPolygonF(std::begin(pts), std::end(pts)));
            strips.closeSubpath();
        }
    if (down)
        for (int c = floor8(l - b); c <= r - t + 1; c += 8) {
            // Qt's aliased rasterizer takes a falling edge's pixels one to
            // the right of the rising one's rule: the strip lies one left.
            const QPointF pts[] = {{t + c - 1.5, double(t)}, {t + c - 0.5, double(t)}, {b + c - 0.5, double(b)},
                                   {b + c - 1.5, double(b)}};
            strips.addPolygon(QPolygonF(std::begin(pts), std::end(pts)));
            strips.closeSubpath();
        }
    return strips;
}

// Lays the hatch over the pixels the area path fills (the path as the fill
// takes it, lifted by kFillShift), in the painter's current raster mode.
// Qt's raster engine hands a fill of more than 96 row pieces to its thread
// pool; for the many small shapes of a redraw the hand-over costs more than
// the fill itself. Taller shapes are painted in bands, which it fills at
// once; the rectangular clip leaves every pixel as it was.
// `band` rows at a time: the engine hands over a fill of 96 row pieces or
// more, so a convex shape takes bands of 95 rows and a ring (two pieces a
// row) bands of 47. Every band flattens the whole path again: the fewer, the
// better, and bands outside `within` (the picture, or a canvas's strip of
// it), which would change no pixel, are left out.
template <class Paint>
void inBands(QPainter& p, const QRectF& bounds, const QRect& within, Paint&& paint, bool onPage, int kBand = 95)
{
    const int top = static_cast<int>(std::floor(bounds.top())) - 1;
    const int bottom = static_cast<int>(std::ceil(bounds.bottom())) + 1;
    // Bands help the raster engine only: a page description (a printer's
    // recorded page) would get the whole path once per band.
    // A page painted straight into its image gets every path whole too, as
    // its recorded form would have been played.
    if (bottom - top < 96 || !p.transform().isIdentity() || !directPixelWrites() || onPage ||
        p.device()->devType() != QInternal::Image) {
        paint();
        return;
    }
    const int left = static_cast<int>(std::floor(bounds.left())) - 1;
    const int right = static_cast<int>(std::ceil(bounds.right())) + 1;
    for (int y = top; y < bottom; y += kBand) {
        if (y + kBand <= within.top() || y > within.bottom())
            continue;
        p.save();
        p.setClipRect(QRect(left, y, right - left + 1, std::min(kBand, bottom - y)),
                      p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        paint();
        p.restore();
    }
}

void fillHatch(DrawCanvas& c, const QPainterPath& area, int style, const QColor& colour)
{
    QPainter& p = c.p;
    const QRect box = area.boundingRect().toAlignedRect();
    if (box.isEmpty())
        return;
    p.save();
    p.setClipPath(area, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPainterPath strips = hatchStrips(style, box).translated(kFillShift);
    inBands(p, QRectF(box), c.clip, [&] { p.drawPath(strips); }, c.onPage);
    p.restore();
}

// Whether our own rows draw the pen in the painter's mode: a solid pen with
// round ends and joins, in a mode that sets pixels (modes that flip them
// would flip the joins twice; those stay with Qt's stroker, which meets each
// pixel once).
bool roundRowsDraw(const QPainter& p, const QPen& pen)
{
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::RoundCap || pen.joinStyle() != Qt::RoundJoin)
        return false;
    const std::optional<SolidSpanOp> op = solidSpanOp(p.compositionMode(), pen.color().rgba());
    return op && op->set;
}

void cosmeticPolylineOn(DrawCanvas& c, std::span<const QPoint> pts, const QPen& pen)
{
    if (pts.size() < 2)
        return;
    const QList<qreal> dashes = pen.style() == Qt::CustomDashLine ? pen.dashPattern() : QList<qreal>();
    qreal period = 0;
    for (qreal d : dashes)
        period += d;
    // Which steps of a period draw: a whole-number period is looked up, any
    // other found afresh for every pixel.
    auto onAt = [&](qreal at) {
        for (qsizetype i = 0; i < dashes.size(); ++i) {
            if (at < dashes[i])
                return i % 2 == 0;
            at -= dashes[i];
        }
        return true;
    };
    QVarLengthArray<bool, 64> onTable;
    if (period > 0 && period == std::floor(period) && period <= 4096)
        for (int k = 0; k < int(period); ++k)
            onTable.append(onAt(k));
    const QColor color = pen.color();
    QPainter& p = c.p;
    // Runs of pixels along one row or column become one rectangle; the
    // rectangles are filled in one call, each on its own (a pixel that two
    // runs share is drawn twice, as before).
    QVarLengthArray<QRect, 256> runs;
    // Pixels beyond our own picture (or the canvas's strip of it) are cut
    // away however they are set (a device such as a recorded picture or a
    // page has no such edge).
    std::optional<QRect> bounds;
    if (c.image && p.device() == c.image && p.combinedTransform().isIdentity())
        bounds = c.clip;
    bool inRun = false;
    int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
    auto flush = [&] {
        if (inRun)
            runs.append(QRect(QPoint(rx0, ry0), QPoint(rx1, ry1)));
        inRun = false;
    };
    long step = 0;
    // Called for every pixel of a line: kept inline, as it was while this
    // was a member.
    auto plot = [&](int x, int y) __attribute__((always_inline)) {
        bool on = true;
        if (!onTable.isEmpty())
            on = onTable[step % onTable.size()];
        else if (period > 0)
            on = onAt(std::fmod(static_cast<qreal>(step), period));
        ++step;
        if (!on) {
            flush();
            return;
        }
        if (inRun) {
            if (ry0 == ry1 && y == ry0 && (x == rx1 + 1 || x == rx0 - 1)) {
                rx0 = std::min(rx0, x);
                rx1 = std::max(rx1, x);
                return;
            }
            if (rx0 == rx1 && x == rx0 && (y == ry1 + 1 || y == ry0 - 1)) {
                ry0 = std::min(ry0, y);
                ry1 = std::max(ry1, y);
                return;
            }
            flush();
        }
        inRun = true;
        rx0 = rx1 = x;
        ry0 = ry1 = y;
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        int x = pts[i - 1].x(), y = pts[i - 1].y();
        const int x1 = pts[i].x(), y1 = pts[i].y();
        const int dx = std::abs(x1 - x), dy = std::abs(y1 - y);
        const int sx = x1 > x ? 1 : -1, sy = y1 > y ? 1 : -1;
        if (period == 0 && (dx == 0 || dy == 0) && dx + dy > 2) {
            // A solid straight segment (a box's edge): its first two pixels
            // join or start a run as the walk would; the rest only lengthen it.
            const int ux = dy == 0 ? sx : 0, uy = dx == 0 ? sy : 0;
            plot(x, y);
            plot(x + ux, y + uy);
            const int n = dx + dy;  // pixels in the segment, the last left out
            const int fx = x + ux * (n - 1), fy = y + uy * (n - 1);
            rx0 = std::min(rx0, fx);
            rx1 = std::max(rx1, fx);
            ry0 = std::min(ry0, fy);
            ry1 = std::max(ry1, fy);
            continue;
        }
        // The walk steps along the longer axis; pixels off the device are
        // never set, so only the steps that land on it are walked (a long
        // measuring line may cross the window for a fraction of its length).
        const bool xMajor = dx >= dy;
        if (dx + dy == 0)
            continue;
        const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
        const int sMajor = xMajor ? sx : sy, sMinor = xMajor ? sy : sx;
        const int major0 = xMajor ? x : y, minor0 = xMajor ? y : x;
        // After k steps the minor axis has moved the fewest times m that keep
        // err = major / 2 - k * minor + m * major from going below 0.
        auto movesAfter = [&](int k) {
            const long long need = static_cast<long long>(k) * minor - major / 2;
            return need <= 0 ? 0 : static_cast<int>((need + major - 1) / major);
        };
        int kFirst = 0, kLast = major - 1;
        if (bounds) {
            const int majorLo = xMajor ? bounds->left() : bounds->top();
            const int majorHi = xMajor ? bounds->right() : bounds->bottom();
            const int minorLo = xMajor ? bounds->top() : bounds->left();
            const int minorHi = xMajor ? bounds->bottom() : bounds->right();
            // The major coordinate moves one per step.
            auto majorAt = [&](int k) { return major0 + sMajor * k; };
            auto minorAt = [&](int k) { return minor0 + sMinor * movesAfter(k); };
            // First step from which a monotone coordinate has passed lo
            // (in walking direction), by bisection.
            auto firstFrom = [&](auto at, int from, int to, auto reached) {
                while (from < to) {
                    const int mid = from + (to - from) / 2;
                    if (reached(at(mid)))
                        to = mid;
                    else
                        from = mid + 1;
                }
                return from;
            };
            const int n = major;
            const auto inFromMajor = [&](int v) { return sMajor > 0 ? v >= majorLo : v <= majorHi; };
            const auto outFromMajor = [&](int v) { return sMajor > 0 ? v > majorHi : v < majorLo; };
            const auto inFromMinor = [&](int v) { return sMinor > 0 ? v >= minorLo : v <= minorHi; };
            const auto outFromMinor = [&](int v) { return sMinor > 0 ? v > minorHi : v < minorLo; };
            kFirst = std::max(firstFrom(majorAt, 0, n, inFromMajor), firstFrom(minorAt, 0, n, inFromMinor));
            kLast = std::min(firstFrom(majorAt, 0, n, outFromMajor), firstFrom(minorAt, 0, n, outFromMinor)) - 1;
        }
        if (kFirst > kLast) {
            flush();
            step += major;
            continue;
        }
        if (kFirst > 0) {
            flush();
            step += kFirst;
        }
        const int moved = movesAfter(kFirst);
        int a = major0 + sMajor * kFirst, b = minor0 + sMinor * moved;
        // Lies from 0 to major - 1; the products may not fit an int.
        int err = static_cast<int>(major / 2 - static_cast<long long>(kFirst) * minor +
                                   static_cast<long long>(moved) * major);
        for (int k = kFirst; k <= kLast; ++k) {
            if (xMajor)
                plot(a, b);
            else
                plot(b, a);
            a += sMajor;
            err -= minor;
            if (err < 0) {
                b += sMinor;
                err += major;
            }
        }
        if (kLast < major - 1) {
            flush();
            step += major - 1 - kLast;
        }
    }
    flush();
    if (runs.isEmpty())
        return;
    fillRects(c, std::span<const QRect>(runs.constData(), static_cast<size_t>(runs.size())), color);
}

bool strokeRoundOn(DrawCanvas& c, std::span<const QPointF> pts, const QPen& pen)
{
    // Qt's stroker outlines a wide round-joined line with curves and then
    // fills it; for the thousands of lines of a redraw that costs many times
    // the pixels it sets. Our rows give the same pixels into the picture
    // and through the painter. The caller has asked roundRowsDraw.
    QPainter& p = c.p;
    const std::optional<SolidSpanOp> op = solidSpanOp(p.compositionMode(), pen.color().rgba());
    if (!op)
        return false;
    if (QImage* image = directImage(c))
        return gdi::strokeRoundDirect(*image, pts, pen.widthF(), *op, c.clip);
    QList<QRect> rows;
    if (!roundStrokeRects(pts, pen.widthF(), c.clip, rows))
        return false;
    fillRects(c, std::span<const QRect>(rows.constData(), static_cast<size_t>(rows.size())), pen.color());
    return true;
}

void strokePolylineOn(DrawCanvas& c, const QPen& pen, std::span<const QPoint> pts)
{
    if (pen.style() == Qt::NoPen || pts.size() < 2)
        return;
    if (pen.isCosmetic()) {
        cosmeticPolylineOn(c, pts, pen);
        return;
    }
    if (c.image && roundRowsDraw(c.p, pen)) {
        QVarLengthArray<QPointF, 256> centres(pts.begin(), pts.end());
        if (strokeRoundOn(c, std::span<const QPointF>(centres.constData(), static_cast<size_t>(centres.size())), pen))
            return;
    }
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(pts.size()));
    for (const QPoint& pt : pts)
        poly.append(QPointF(pt) + kWideShift);
    QPainter& p = c.p;
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(poly);
}

void strokeCurveOn(DrawCanvas& c, const QPainterPath& path, const QPen& pen, bool directRound)
{
    if (pen.style() == Qt::NoPen || path.isEmpty())
        return;
    if (pen.isCosmetic()) {
        // Flattened into whole-pixel polylines for the one-pixel walk.
        for (const QPolygonF& poly : path.toSubpathPolygons()) {
            std::vector<QPoint> pts;
            pts.reserve(static_cast<size_t>(poly.size()));
            for (const QPointF& pt : poly) {
                const QPoint q(static_cast<int>(std::nearbyint(pt.x())),
                               static_cast<int>(std::nearbyint(pt.y())));
                if (pts.empty() || pts.back() != q)
                    pts.push_back(q);
            }
            cosmeticPolylineOn(c, pts, pen);
        }
        return;
    }
    if (directRound && c.image && roundRowsDraw(c.p, pen)) {
        // Each part flattened and laid on the pixel centres. A part of one
        // point sends the whole path to the painter before anything is drawn.
        const QList<QPolygonF> parts = path.toSubpathPolygons();
        auto spanOf = [](const QPolygonF& part) {
            return std::span<const QPointF>(part.constData(), static_cast<size_t>(part.size()));
        };
        if (!parts.isEmpty() && std::all_of(parts.begin(), parts.end(), [&](const QPolygonF& part) {
                return roundStrokable(spanOf(part), pen.widthF());
            })) {
            for (const QPolygonF& part : parts)
                strokeRoundOn(c, spanOf(part), pen);
            return;
        }
    }
    QPainter& p = c.p;
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPainterPath shifted = path.translated(kWideShift);
    const qreal reach = pen.widthF();
    const QRectF bounds = shifted.controlPointRect().adjusted(-reach, -reach, reach, reach);
    if (bounds.height() < 96 || pen.style() != Qt::SolidLine || !directPixelWrites() || !c.image) {
        p.drawPath(shifted);
        return;
    }
    // Outlined once, as the painter's stroke would, and filled band by band.
    QPainterPathStroker stroker(pen);
    const QPainterPath outline = stroker.createStroke(shifted);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(pen.brush());
    inBands(p, bounds, c.clip, [&] { p.drawPath(outline); }, c.onPage, 47);
    p.restore();
}

void fillAreaOn(DrawCanvas& c, const QPainterPath& path, const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush || path.isEmpty())
        return;
    QPainter& p = c.p;
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    const QPainterPath shifted = path.translated(kFillShift);
    inBands(p, shifted.controlPointRect(), c.clip, [&] { p.drawPath(shifted); }, c.onPage);
}

}  // namespace

void Surface::strokePolyline(const QPen& pen, std::span<const QPoint> pts)
{
    DrawCanvas c = canvas();
    strokePolylineOn(c, pen, pts);
}

void Surface::strokeCurve(const QPainterPath& path, const QPen& pen, bool directRound)
{
    DrawCanvas c = canvas();
    strokeCurveOn(c, path, pen, directRound);
}

void Surface::fillArea(const QPainterPath& path, const QBrush& brush)
{
    DrawCanvas c = canvas();
    fillAreaOn(c, path, brush);
}

// ---------------------------------------------------------------- state

void Surface::setForeColor(VbColor c)
{
    checkColor(c);
    foreColor_ = c;
}

void Surface::setFillColor(VbColor c)
{
    checkColor(c);
    fillColor_ = c;
}

void Surface::setBackColor(VbColor c)
{
    checkColor(c);
    backColor_ = c;
    if (!device_) {
        endPainting();
        clearImage(stored_);
        screenValid_ = false;
    }
}

void Surface::setFillStyle(int style)
{
    if (style < FillStyle::Solid || style > 7)
        invalidValue();
    fillStyle_ = style;
}

void Surface::setDrawWidth(int width)
{
    if (width < 1 || width > 32767)
        invalidValue();
    drawWidth_ = width;
}

void Surface::setDrawStyle(int style)
{
    if (style < DrawStyle::Solid || style > DrawStyle::InsideSolid)
        invalidValue();
    drawStyle_ = style;
}

void Surface::setDrawMode(int mode)
{
    if (mode < DrawMode::Blackness || mode > DrawMode::Whiteness)
        invalidValue();
    drawMode_ = mode;
}

// ---------------------------------------------------------------- font

namespace {

// Fonts that share a cached font: all but the escapement, which drawing
// applies itself.
bool sameCachedFont(const FontSpec& a, const FontSpec& b)
{
    return a.height == b.height && a.size == b.size && a.weight == b.weight &&
           a.italic == b.italic && a.underline == b.underline &&
           a.strikethrough == b.strikethrough && a.charset == b.charset && a.name == b.name;
}

// Texts kept per font and generation.
constexpr qsizetype textCacheSize = 16384;

}  // namespace

void Surface::ownFontChanged()
{
    if (!sameCachedFont(font_, ownFont_))
        currentFont_ = nullptr;
    font_ = ownFont_;
}

void Surface::setKeepTextSprites(bool on)
{
    if (on && !device_ && !sprites_)
        sprites_ = std::make_unique<TextSprites>();
    else if (!on)
        sprites_.reset();
}

void Surface::setFontName(const QString& name)
{
    ownFont_.name = name;
    ownFontChanged();
}

double Surface::FontSize() const
{
    return fontPixelHeight(ownFont_, dpiY_) * 72.0 / dpiY_;
}

void Surface::setFontSize(double points)
{
    // The original's limit for a font size.
    if (!(points > 0) || points > 2160)
        invalidValue();
    ownFont_.size = points;
    ownFontChanged();
}

void Surface::setFontBold(bool b)
{
    ownFont_.weight = b ? 700 : 400;
    ownFontChanged();
}

void Surface::setFontItalic(bool b)
{
    ownFont_.italic = b;
    ownFontChanged();
}

void Surface::setFontUnderline(bool b)
{
    ownFont_.underline = b;
    ownFontChanged();
}

void Surface::setFontStrikethru(bool b)
{
    ownFont_.strikethrough = b;
    ownFontChanged();
}

void Surface::setFontCharset(int charset)
{
    if (charset < 0 || charset > 255)
        invalidValue();
    ownFont_.charset = charset;
    ownFontChanged();
}

FontSpec Surface::SelectFont(const FontSpec& font)
{
    FontSpec previous = font_;
    if (!sameCachedFont(font_, font))
        currentFont_ = nullptr;
    font_ = font;
    return previous;
}

Surface::FontKey Surface::fontKey()
{
    // Folding a face name allocates; a surface meets few faces.
    auto folded = foldedFaces_.find(font_.name);
    if (folded == foldedFaces_.end()) {
        if (foldedFaces_.size() >= 1024)
            foldedFaces_.clear();
        folded = foldedFaces_.insert(font_.name, font_.name.trimmed().toCaseFolded());
    }
    return FontKey{*folded, fontPixelHeight(font_, dpiY_), font_.weight, font_.charset,
                   font_.italic, font_.underline, font_.strikethrough};
}

Surface::CachedFont& Surface::cachedFont()
{
    if (currentFont_)
        return *currentFont_;
    for (const RecentFont& r : recentFonts_)
        if (r.font && sameCachedFont(r.wanted, font_)) {
            currentFont_ = r.font;
            return *currentFont_;
        }
    const FontKey key = fontKey();
    auto& slot = fonts_[key];
    if (!slot) {
        slot = std::make_shared<CachedFont>();
        // Texts are laid out and painted without underline and strike-out;
        // drawLaidOut draws those lines itself, as the FontSpec asks.
        slot->font = makeQFont(font_, dpiY_);
        slot->font.setUnderline(false);
        slot->font.setStrikeOut(false);
        const QFontMetricsF fm(slot->font);
        // Whole-pixel cell metrics as GDI reports them (Arial at 16 pixels:
        // ascent 15, height 18).
        slot->ascent = std::ceil(fm.ascent());
        slot->height = std::round(fm.ascent() + fm.descent());
        slot->layoutAscent = fm.ascent();
        slot->mapText = displayText(font_.name, font_.charset, QStringLiteral("\u00e9\u00fc")) !=
                        QStringLiteral("\u00e9\u00fc");
    }
    currentFont_ = slot.get();
    recentFonts_[nextRecent_] = {font_, currentFont_};
    nextRecent_ = (nextRecent_ + 1) % recentFonts_.size();
    return *currentFont_;
}

QString Surface::drawnText(CachedFont& f, const QString& text) const
{
    return f.mapText ? displayText(font_.name, font_.charset, text) : text;
}

Surface::TextEntry& Surface::textEntry(CachedFont& f, const QString& text)
{
    if (lastEntry_ && lastEntryFont_ == &f && lastEntryText_ == text)
        return *lastEntry_;
    auto it = f.texts.find(text);
    if (it == f.texts.end()) {
        // Any change of the font's texts may move entries: the last one goes.
        lastEntry_ = nullptr;
        TextEntry entry;
        if (auto older = f.olderTexts.find(text); older != f.olderTexts.end()) {
            entry = std::move(*older);
            f.olderTexts.erase(older);
        }
        if (f.texts.size() >= textCacheSize) {
            f.olderTexts.swap(f.texts);
            f.texts.clear();
        }
        it = f.texts.insert(text, std::move(entry));
    }
    lastEntryFont_ = &f;
    lastEntryText_ = text;
    lastEntry_ = &*it;
    return *it;
}

double Surface::lineWidth(CachedFont& f, const QString& line)
{
    if (line.isEmpty())
        return 0;
    TextEntry& e = textEntry(f, line);
    if (e.width < 0)
        e.width = QFontMetricsF(f.font).horizontalAdvance(drawnText(f, line));
    return e.width;
}

double Surface::TextWidth(const QString& text)
{
    CachedFont& f = cachedFont();
    double widest = 0;
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        widest = lineWidth(f, text);
    else
        for (const QString& line : splitLines(text))
            widest = std::max(widest, lineWidth(f, line));
    return widest * unitsPerPixelX(scaleMode_);
}

double Surface::MeasureTextWidth(const QString& text)
{
    CachedFont& f = cachedFont();
    const QFontMetricsF fm(f.font);
    double widest = 0;
    const auto measure = [&](const QString& line) {
        if (line.isEmpty())
            return;
        // A text kept from drawing has its width already.
        const auto kept = f.texts.constFind(line);
        const double w = kept != f.texts.cend() && kept->width >= 0 ? kept->width
                                                                    : fm.horizontalAdvance(drawnText(f, line));
        widest = std::max(widest, w);
    };
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        measure(text);
    else
        for (const QString& line : splitLines(text))
            measure(line);
    return widest * unitsPerPixelX(scaleMode_);
}

double Surface::TextHeight(const QString& text)
{
    CachedFont& f = cachedFont();
    qsizetype lines = 1;
    if (text.contains(u'\r') || text.contains(u'\n'))
        lines = splitLines(text).size();
    return f.height * static_cast<double>(lines) * unitsPerPixelY(scaleMode_);
}

namespace {

// Qt places a laid-out text's underline and strike-out by the painter's
// translation (and rotation) a second time, so they miss the text whenever
// the painter is moved or turned. The glyphs are drawn without them (the
// font has none) and the lines are drawn here as Qt draws them for an
// unmoved text: from the text's start to its advance, at the font's
// underline position, rounded the same way. `at` is the text's top-left
// corner in the painter's present coordinates; `advance` the text's width
// in the font (measured once per text, needed only for the lines).
void drawLaidOut(QPainter& p, const QFont& font, double layoutAscent, const FontSpec& lines,
                 const QStaticText& laid, QPointF at, double advance)
{
    p.drawStaticText(at, laid);
    if (!lines.underline && !lines.strikethrough)
        return;
    const QFontMetricsF fm(font);
    const double baseline = at.y() + layoutAscent;
    const double x1 = std::floor(at.x());
    const double x2 = std::floor(at.x() + advance);
    const QPen textPen = p.pen();
    p.setPen(QPen(textPen.color(), fm.lineWidth(), Qt::SolidLine, Qt::FlatCap));
    if (lines.underline) {
        const double offset = fm.underlinePos();
        double below = std::ceil(offset) + 0.5;
        if (offset <= fm.descent())
            below = std::min(below, fm.descent() - 0.5);
        p.drawLine(QLineF(x1, baseline + below, x2, baseline + below));
    }
    if (lines.strikethrough) {
        const double y = baseline - fm.ascent() / 3.0;
        p.drawLine(QLineF(x1, y, x2, y));
    }
    p.setPen(textPen);
}

}  // namespace

// Text is drawn copying whatever the raster mode, in the fore colour, at its
// cell's top-left corner, turned about that corner by the font's escapement.
void Surface::drawText(double px, double py, const QString& text)
{
    CachedFont& f = cachedFont();
    // On a page painted straight into its image, a text is recorded on its
    // own and played into the page at once: Qt lays out a played text anew,
    // and its glyphs differ from a text drawn directly by a fraction of a
    // pixel; recorded, it comes out as the page recorded whole would have it.
    std::optional<QPicture> recorded;
    std::optional<QPainter> recorder;
    if (device_ && pageImaged_) {
        recorded.emplace();
        recorder.emplace(&*recorded);
        recorder->setRenderHint(QPainter::Antialiasing, false);
        recorder->setRenderHint(QPainter::TextAntialiasing, true);
        painterFont_ = nullptr;
    }
    QPainter& p = recorder ? *recorder : painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TextEntry& entry = textEntry(f, text);
    if (!entry.laidOut) {
        QStaticText laidOut(drawnText(f, text));
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), f.font);
        entry.laidOut = std::move(laidOut);
    }
    const QStaticText& laid = *entry.laidOut;
    const bool opaque = !fontTransparent_;
    const double width = opaque || font_.underline || font_.strikethrough ? lineWidth(f, text) : 0;
    // The baseline lies the cell's whole-pixel ascent below its top.
    const double lift = f.ascent - f.layoutAscent;
    // The painter takes the font only when it draws the text itself.
    auto useFont = [&] {
        if (painterFont_ != &f) {
            p.setFont(f.font);
            painterFont_ = &f;
        }
    };
    if (font_.escapement == 0) {
        if (opaque)
            p.fillRect(QRectF(px, py, width, f.height), toQColor(backColor_));
        if (!drawTextSprite(f, entry, px, py, lift, width)) {
            useFont();
            p.setPen(toQColor(foreColor_));
            drawLaidOut(p, f.font, f.layoutAscent, font_, laid, QPointF(px, py + lift), width);
        }
    } else {
        if (opaque) {
            p.save();
            p.translate(px, py);
            p.rotate(-font_.escapement / 10.0);
            p.fillRect(QRectF(0, 0, width, f.height), toQColor(backColor_));
            p.restore();
        }
        if (!drawTextSprite(f, entry, px, py, lift, width)) {
            useFont();
            p.save();
            p.translate(px, py);
            p.rotate(-font_.escapement / 10.0);
            p.setPen(toQColor(foreColor_));
            drawLaidOut(p, f.font, f.layoutAscent, font_, laid, QPointF(0, lift), width);
            p.restore();
        }
    }
    if (recorder) {
        recorder->end();
        painterFont_ = nullptr;
        // The page's painter in the state the text's own painter began with.
        QPainter& page = painter();
        page.setCompositionMode(QPainter::CompositionMode_SourceOver);
        page.setPen(QPen());
        page.setBrush(QBrush());
        page.setFont(QFont());
        page.drawPicture(0, 0, *recorded);
    }
    touched();
}

// A text on a surface that keeps sprites comes from its sprite; false when
// the text is to be drawn directly (no sprites kept, a sprite too large).
bool Surface::drawTextSprite(CachedFont& f, TextEntry& entry, double px, double py, double lift, double advance)
{
    if (!sprites_)
        return false;
    const double wholeX = std::floor(px), wholeY = std::floor(py);
    const auto color = static_cast<unsigned>(foreColor_);
    const TextSprites::Sprite* sprite =
        sprites_->hinted(entry.sprite, font_.escapement, color, px - wholeX, py - wholeY);
    if (!sprite) {
        const QStaticText& laid = *entry.laidOut;
        const TextSprites::Key key{&f, laid.text(), font_.escapement, color, px - wholeX, py - wholeY};
        sprite = sprites_->find(key);
        if (!sprite) {
            // The laid-out text and the cell, with room for ink beyond them
            // (overhangs of italics, bearings, antialiased edges), turned as the
            // text is. Measuring the ink itself would lay the text out again.
            const double degrees = -font_.escapement / 10.0;
            const double across = 2 + std::ceil(f.height / 4), along = 2 + std::ceil(f.height / 8);
            QRectF cell = QRectF(QPointF(0, lift), laid.size()).united(QRectF(0, 0, 1, f.height));
            cell.adjust(-across, -along, across, along);
            QTransform turn;
            turn.translate(key.fracX, key.fracY);
            turn.rotate(degrees);
            const QColor qcolor = toQColor(foreColor_);
            sprite = sprites_->make(key, turn.mapRect(cell), [&](QPainter& q) {
                q.translate(key.fracX, key.fracY);
                q.rotate(degrees);
                q.setFont(f.font);
                q.setPen(qcolor);
                drawLaidOut(q, f.font, f.layoutAscent, font_, laid, QPointF(0, lift), advance);
            });
            if (!sprite)
                return false;
        }
        sprites_->remember(entry.sprite, key, sprite);
    }
    painter().drawImage(QPoint(static_cast<int>(wholeX) + sprite->offset.x(),
                               static_cast<int>(wholeY) + sprite->offset.y()),
                        sprite->image);
    return true;
}

// ---------------------------------------------------------------- units

double Surface::unitsPerPixelX(ScaleMode m) const
{
    switch (m) {
    case ScaleMode::Twips: return 1440.0 / dpiX_;
    case ScaleMode::Points: return 72.0 / dpiX_;
    case ScaleMode::Millimetres: return 25.4 / dpiX_;
    case ScaleMode::Pixels: break;
    }
    return 1.0;
}

double Surface::unitsPerPixelY(ScaleMode m) const
{
    switch (m) {
    case ScaleMode::Twips: return 1440.0 / dpiY_;
    case ScaleMode::Points: return 72.0 / dpiY_;
    case ScaleMode::Millimetres: return 25.4 / dpiY_;
    case ScaleMode::Pixels: break;
    }
    return 1.0;
}

void Surface::setScaleMode(int mode)
{
    switch (mode) {
    case 1: scaleMode_ = ScaleMode::Twips; break;
    case 2: scaleMode_ = ScaleMode::Points; break;
    case 3: scaleMode_ = ScaleMode::Pixels; break;
    case 6: scaleMode_ = ScaleMode::Millimetres; break;
    default: invalidValue();
    }
}

double Surface::ScaleX(double value, ScaleMode from, ScaleMode to) const
{
    return value / unitsPerPixelX(from) * unitsPerPixelX(to);
}

double Surface::ScaleY(double value, ScaleMode from, ScaleMode to) const
{
    return value / unitsPerPixelY(from) * unitsPerPixelY(to);
}

double Surface::ScaleWidth() const
{
    return size_.width() * unitsPerPixelX(scaleMode_);
}

double Surface::ScaleHeight() const
{
    return size_.height() * unitsPerPixelY(scaleMode_);
}

double Surface::toPixelX(double v) const
{
    return v / unitsPerPixelX(scaleMode_);
}

double Surface::toPixelY(double v) const
{
    return v / unitsPerPixelY(scaleMode_);
}

int Surface::pixX(double v) const
{
    return toInt(toPixelX(v));
}

int Surface::pixY(double v) const
{
    return toInt(toPixelY(v));
}

// ---------------------------------------------------------------- methods

namespace {

// What a box takes from the surface's state when it is asked for.
struct BoxLook {
    int width;
    int drawStyle;
    int drawMode;
    int fillStyle;
    VbColor fillColor;
    QPen pen;  // the outline's own pen
};

// A box with both corners inside: B outlines it in the line colour and fills
// its inside by FillColor and FillStyle, BF fills all of it in the line colour.
void boxOn(DrawCanvas& c, const BoxLook& look, int x1, int y1, int x2, int y2, VbColor lineColor, LineBox kind)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Straight into the picture where the mode allows: a box is the most
    // common fill of a redraw.
    const auto fill = [&c](const QRect& r, const QColor& colour) {
        fillRects(c, std::span<const QRect>(&r, 1), colour);
    };
    const int w = look.width;
    // A pen of width w on pixel c covers c - (w-1)/2 to c + w/2.
    const int lo = (w - 1) / 2, hi = w / 2;
    if (kind == LineBox::BF) {
        fill(QRect(QPoint(x1 - lo, y1 - lo), QPoint(x2 + hi, y2 + hi)), toQColor(lineColor));
        return;
    }
    int ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;  // outline, pen centred on it
    if (look.drawStyle == DrawStyle::InsideSolid && w > 1) {
        ox1 += lo;
        oy1 += lo;
        ox2 -= hi;
        oy2 -= hi;
    }
    const QPen& pen = look.pen;
    if (look.drawMode == DrawMode::CopyPen && look.fillStyle == FillStyle::Solid && w > 1 && w <= 3 &&
        pen.style() != Qt::NoPen) {
        // Copying, a solid frame and its inside are set once each: the frame
        // as four bands around the inside (one box when both colours agree),
        // so every pixel of the box is written once.
        const QRect outer(QPoint(ox1 - lo, oy1 - lo), QPoint(ox2 + hi, oy2 + hi));
        const QRect inner(QPoint(ox1 + hi + 1, oy1 + hi + 1), QPoint(ox2 - lo - 1, oy2 - lo - 1));
        const QColor line = toQColor(lineColor), inside = toQColor(look.fillColor);
        if (!inner.isValid() || line == inside) {
            fill(outer, line);
            return;
        }
        fill(QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1)), line);
        fill(QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())), line);
        fill(inner, inside);
        fill(QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom())), line);
        fill(QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight()), line);
        return;
    }
    if (look.fillStyle == FillStyle::Solid || isHatch(look.fillStyle)) {
        // The inside only, so raster modes do not meet the outline twice.
        const bool outlined = pen.style() != Qt::NoPen;
        const QRect inner(QPoint(ox1 + (outlined ? hi + 1 : 0), oy1 + (outlined ? hi + 1 : 0)),
                          QPoint(ox2 - (outlined ? lo + 1 : 0), oy2 - (outlined ? lo + 1 : 0)));
        if (look.fillStyle != FillStyle::Solid) {
            if (inner.isValid()) {
                QPainterPath inside;
                inside.addRect(QRectF(inner));
                fillHatch(c, inside.translated(kFillShift), look.fillStyle, toQColor(look.fillColor));
            }
        } else if (inner.isValid())
            fill(inner, toQColor(look.fillColor));
    }
    if (pen.style() == Qt::NoPen)
        return;
    if (pen.isCosmetic()) {
        const QPoint loop[] = {{ox1, oy1}, {ox2, oy1}, {ox2, oy2}, {ox1, oy2}, {ox1, oy1}};
        strokePolylineOn(c, pen, loop);
    } else if (w <= 3) {
        // Up to width 3 the round joins cover whole corner squares: the
        // outline is four bands, each pixel once.
        const QColor colour = pen.color();
        const int left = ox1 - lo, right = ox2 + hi, top = oy1 - lo, bottom = oy2 + hi;
        const int innerTop = oy1 + hi + 1, innerBottom = oy2 - lo - 1;
        const int innerLeft = ox1 + hi + 1, innerRight = ox2 - lo - 1;
        if (innerTop > innerBottom || innerLeft > innerRight) {
            fill(QRect(QPoint(left, top), QPoint(right, bottom)), colour);
        } else {
            fill(QRect(QPoint(left, top), QPoint(right, innerTop - 1)), colour);
            fill(QRect(QPoint(left, innerBottom + 1), QPoint(right, bottom)), colour);
            fill(QRect(QPoint(left, innerTop), QPoint(innerLeft - 1, innerBottom)), colour);
            fill(QRect(QPoint(innerRight + 1, innerTop), QPoint(right, innerBottom)), colour);
        }
    } else {
        QPainterPath outline;
        outline.addRect(QRectF(ox1, oy1, ox2 - ox1, oy2 - oy1));
        strokeCurveOn(c, outline, pen, false);
    }
}

}  // namespace

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<VbColor> color,
                   LineBox box)
{
    const VbColor c = color.value_or(foreColor_);
    if (color)
        checkColor(c);
    const int px1 = pixX(x1), py1 = pixY(y1), px2 = pixX(x2), py2 = pixY(y2);
    currentX_ = x2;
    currentY_ = y2;
    if (drawMode_ == DrawMode::Nop)
        return;
    // Rows the line or box may reach: its ends widened by the pen.
    const double reach = drawWidth_ + 1;
    const double top = std::min(py1, py2) - reach, bottom = std::max(py1, py2) + reach;
    // About the pixels it meets: a filled box its area, an outline or a line
    // its length by the pen.
    const double w = std::abs(double(px2) - px1) + 1, h = std::abs(double(py2) - py1) + 1;
    if (box != LineBox::None) {
        const BoxLook look{drawWidth_, drawStyle_, drawMode_, fillStyle_, fillColor_, ownPen(c)};
        const double work = box == LineBox::B && fillStyle_ == FillStyle::Transparent ? 2 * (w + h) * reach : w * h;
        drawOrKeep(top, bottom, work, [look, px1, py1, px2, py2, c, box](DrawCanvas& dc) {
            boxOn(dc, look, px1, py1, px2, py2, c, box);
        });
    } else {
        const QPen pen = ownPen(c);
        drawOrKeep(top, bottom, (w + h) * reach, [pen, px1, py1, px2, py2](DrawCanvas& dc) {
            const QPoint pts[] = {{px1, py1}, {px2, py2}};
            strokePolylineOn(dc, pen, pts);
        });
    }
    touched();
}

void Surface::Lines(std::span<const QLineF> lines, std::optional<VbColor> color)
{
    if (lines.empty())
        return;
    const VbColor c = color.value_or(foreColor_);
    if (color)
        checkColor(c);
    std::vector<QPoint> ends;
    ends.reserve(lines.size() * 2);
    int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    double length = 0;
    for (const QLineF& l : lines) {
        ends.emplace_back(pixX(l.x1()), pixY(l.y1()));
        ends.emplace_back(pixX(l.x2()), pixY(l.y2()));
        const QPoint a = ends[ends.size() - 2], b = ends.back();
        top = std::min({top, a.y(), b.y()});
        bottom = std::max({bottom, a.y(), b.y()});
        length += std::abs(double(b.x()) - a.x()) + std::abs(double(b.y()) - a.y()) + 1;
    }
    currentX_ = lines.back().x2();
    currentY_ = lines.back().y2();
    if (drawMode_ == DrawMode::Nop)
        return;
    const int reach = drawWidth_ + 1;
    const QPen pen = ownPen(c);
    drawOrKeep(double(top) - reach, double(bottom) + reach, length * reach,
               [pen, reach, ends = std::move(ends)](DrawCanvas& dc) {
        for (size_t i = 0; i + 1 < ends.size(); i += 2) {
            // A line whose rows all lie outside the picture (or the
            // canvas's strip of it) changes nothing.
            const int lo = std::min(ends[i].y(), ends[i + 1].y()), hi = std::max(ends[i].y(), ends[i + 1].y());
            if (dc.image && (hi + reach < dc.clip.top() || lo - reach > dc.clip.bottom()))
                continue;
            strokePolylineOn(dc, pen, std::span<const QPoint>(&ends[i], 2));
        }
    });
    touched();
}

void Surface::LineFromCurrent(double x2, double y2, std::optional<VbColor> color, LineBox box)
{
    Line(currentX_, currentY_, x2, y2, color, box);
}

void Surface::Circle(double x, double y, double radius, std::optional<VbColor> color,
                     std::optional<double> start, std::optional<double> end,
                     std::optional<double> aspect)
{
    const VbColor c = color.value_or(foreColor_);
    if (color)
        checkColor(c);
    currentX_ = x;
    currentY_ = y;
    const double a = aspect.value_or(1.0);
    if (!(a > 0))
        invalidValue();
    const double r = std::abs(toPixelX(radius));
    const double rx = a < 1.0 ? r : r / a;
    const double ry = a < 1.0 ? r * a : r;
    if (drawMode_ == DrawMode::Nop)
        return;
    const QPointF centre(pixX(x), pixY(y));
    const QRectF bounds(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    const QPen pen = ownPen(c);
    const QBrush fill = fillStyle_ == FillStyle::Solid ? QBrush(toQColor(fillColor_)) : QBrush();
    if (!start && !end) {
        const int style = fillStyle_;
        const QColor hatch = toQColor(fillColor_);
        const double reach = drawWidth_ + 1;
        // About the pixels it meets: a filled one its box, an outline its
        // round by the pen.
        const double work = style == FillStyle::Transparent ? 4 * (rx + ry) * reach : 4 * (rx + 1) * (ry + 1);
        drawOrKeep(bounds.top() - reach, bounds.bottom() + reach, work,
                   [bounds, pen, fill, style, hatch](DrawCanvas& dc) {
                       // Made by each strip for itself: a path caches what
                       // the painter asks of it.
                       QPainterPath shape;
                       shape.addEllipse(bounds);
                       if (isHatch(style))
                           fillHatch(dc, shape.translated(0.5, 0.5).translated(kFillShift), style, hatch);
                       else
                           fillAreaOn(dc, shape.translated(0.5, 0.5), fill);
                       strokeCurveOn(dc, shape, pen, true);
                   });
        touched();
        return;
    }
    if (!applyPenMode())
        return;
    // An arc runs counter-clockwise from start to end; a negative angle also
    // draws the radius to it, and two negative angles make a filled pie.
    const double s = start.value_or(0.0);
    const double e = end.value_or(2 * std::numbers::pi);
    const double sDeg = std::abs(s) * 180.0 / std::numbers::pi;
    double span = (std::abs(e) - std::abs(s)) * 180.0 / std::numbers::pi;
    if (span <= 0)
        span += 360.0;
    QPainterPath path;
    if (s < 0) {
        path.moveTo(centre);
        QPainterPath probe;
        probe.arcMoveTo(bounds, sDeg);
        path.lineTo(probe.currentPosition());
    } else {
        path.arcMoveTo(bounds, sDeg);
    }
    path.arcTo(bounds, sDeg, span);
    if (e < 0)
        path.lineTo(centre);
    if (s < 0 && e < 0) {
        path.closeSubpath();
        fillArea(path.translated(0.5, 0.5), fill);
    }
    strokeCurve(path, pen);
    touched();
}

void Surface::PSet(double x, double y, std::optional<VbColor> color)
{
    const VbColor c = color.value_or(foreColor_);
    if (color)
        checkColor(c);
    currentX_ = x;
    currentY_ = y;
    if (!applyPenMode())
        return;
    const int px = pixX(x), py = pixY(y);
    QPainter& p = painter();
    if (drawWidth_ <= 1) {
        p.fillRect(QRect(px, py, 1, 1), toQColor(c));
    } else {
        // A filled dot of the pen's diameter around the point, row by row:
        // the dotted and dashed lines set thousands of them.
        QVarLengthArray<QRect, 64> rows;
        dotRows(QPoint(px, py), drawWidth_, rows);
        DrawCanvas dc = canvas();
        fillRects(dc, std::span<const QRect>(rows.constData(), static_cast<size_t>(rows.size())), toQColor(c));
    }
    touched();
}

void Surface::Print(const QString& text, bool lineEnd)
{
    CachedFont& f = cachedFont();
    double px = toPixelX(currentX_);
    double py = toPixelY(currentY_);
    // One line, the common case, needs no list of lines.
    const bool oneLine = !text.contains(u'\r') && !text.contains(u'\n');
    const QStringList lines = oneLine ? QStringList() : splitLines(text);
    const qsizetype count = oneLine ? 1 : lines.size();
    auto line = [&](qsizetype i) -> const QString& { return oneLine ? text : lines[i]; };
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0) {
            // A line end inside the text starts the next line at the left edge.
            px = 0;
            py += f.height;
        }
        if (!line(i).isEmpty())
            drawText(px, py, line(i));
    }
    if (lineEnd) {
        currentX_ = 0;
        currentY_ = (py + f.height) * unitsPerPixelY(scaleMode_);
    } else {
        currentX_ = (px + lineWidth(f, line(count - 1))) * unitsPerPixelX(scaleMode_);
        currentY_ = py * unitsPerPixelY(scaleMode_);
    }
}

void Surface::PaintPicture(const QImage& picture, double x, double y, std::optional<double> width,
                           std::optional<double> height, std::optional<double> srcX,
                           std::optional<double> srcY, std::optional<double> srcWidth,
                           std::optional<double> srcHeight)
{
    if (picture.isNull())
        throw vb::VbError(vb::err::InvalidCall,
                          QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    const QRectF dst(toPixelX(x), toPixelY(y), width ? toPixelX(*width) : picture.width(),
                     height ? toPixelY(*height) : picture.height());
    const double sx = srcX ? toPixelX(*srcX) : 0.0;
    const double sy = srcY ? toPixelY(*srcY) : 0.0;
    const QRectF src(sx, sy, srcWidth ? toPixelX(*srcWidth) : picture.width() - sx,
                     srcHeight ? toPixelY(*srcHeight) : picture.height() - sy);
    if (device_ && pageImaged_) {
        // As a recorded page's part is played: a painter of its own.
        endPainting();
        QPainter p(&pageImage_);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(dst, picture, src);
        pageDirty_ = true;
        return;
    }
    if (device_) {
        // Kept as it is, in order with the recorded drawing around it.
        endPainting();
        pageParts_.push_back(PagePart{std::move(page_), picture, dst, src});
        page_ = QPicture();
        pageDirty_ = true;
        return;
    }
    QPainter& p = painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(dst, picture, src);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    touched();
}

void Surface::Cls()
{
    currentX_ = 0;
    currentY_ = 0;
    if (device_) {
        endPainting();
        forgetRecordedPage();
        return;
    }
    // With persistent drawing off, clearing drops only what the screen shows
    // beyond the stored image.
    endPainting();
    if (autoRedraw_)
        clearImage(stored_);
    screenValid_ = false;
}

VbColor Surface::Point(double x, double y)
{
    const int px = pixX(x), py = pixY(y);
    if (device_ || !PtVisible(px, py))
        return -1;
    settle();
    const QImage& img = autoRedraw_ ? stored_ : (screenValid_ ? screen_ : stored_);
    return fromQRgb(img.pixel(px, py));
}

// ---------------------------------------------------------------- image surface

void Surface::setPicture(const QImage& picture)
{
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    if (device_)
        return;
    endPainting();
    clearImage(stored_);
    screenValid_ = false;
}

void Surface::setAutoRedraw(bool on)
{
    if (on == autoRedraw_)
        return;
    endPainting();
    autoRedraw_ = on;
}

QImage Surface::Image()
{
    settle();
    if (autoRedraw_)
        return stored_;
    return screenImage();
}

QImage Surface::screenImage()
{
    settle();
    return screenValid_ ? screen_ : stored_;
}

void Surface::Refresh()
{
    settle();
    if (painting_ == &screen_)
        endPainting();
    screenValid_ = false;
    screen_ = QImage();
}

void Surface::resize(QSize pixels)
{
    pixels = pixels.expandedTo(QSize(1, 1));
    if (pixels == size_ || device_)
        return;
    endPainting();
    QImage grown(pixels, QImage::Format_RGB32);
    grown.setDotsPerMeterX(stored_.dotsPerMeterX());
    grown.setDotsPerMeterY(stored_.dotsPerMeterY());
    clearImage(grown);
    {
        QPainter p(&grown);
        p.drawImage(0, 0, stored_);
    }
    stored_ = std::move(grown);
    size_ = pixels;
    screenValid_ = false;
    screen_ = QImage();
}

// ---------------------------------------------------------------- device surface

namespace {
// A recorded picture is played back scaled by the device's resolution over
// its own; the page was recorded in device pixels already.
void playUnscaled(QPainter& out, const QPicture& page)
{
    out.save();
    out.scale(double(page.logicalDpiX()) / out.device()->logicalDpiX(),
              double(page.logicalDpiY()) / out.device()->logicalDpiY());
    out.drawPicture(0, 0, page);
    out.restore();
}

// `onDevice`: the output is the device, which scales recorded pictures;
// an image composed for it does not.
template <typename Part>
void playParts(QPainter& out, const std::vector<Part>& parts, const QPicture& tail, bool onDevice)
{
    auto play = [&](const QPicture& picture) {
        if (onDevice)
            playUnscaled(out, picture);
        else
            out.drawPicture(0, 0, picture);
    };
    for (const Part& part : parts) {
        play(part.before);
        out.save();
        out.setRenderHint(QPainter::SmoothPixmapTransform, true);
        out.drawImage(part.target, part.image, part.source);
        out.restore();
    }
    play(tail);
}

// Printers know no raster modes: such a page is composed as an image.
// `img` is taken again when nobody else holds it and its size fits: a fresh
// page-sized image at 600 dpi is 140 MB of new memory for every page.
template <typename Part>
void composePage(QImage& img, const std::vector<Part>& parts, const QPicture& page, QSize size)
{
    if (img.size() != size || img.format() != QImage::Format_RGB32 || !img.isDetached())
        img = QImage(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    playParts(p, parts, page, false);
}
}  // namespace

void Surface::setPaintRasterPagesDirectly(bool on)
{
    paintRasterPagesDirectly = on;
}

// The page will be an image anyway: what was recorded so far is played into
// it now, and the rest is painted straight into it, not recorded and played
// again at the page's end.
void Surface::startPageImage()
{
    endPainting();
    composePage(pageImage_, pageParts_, page_, size_);
    page_ = QPicture();
    pageParts_.clear();
    pageImaged_ = true;
}

void Surface::sendRecordedPage()
{
    pageSent_ = true;
    if (!devicePainter_)
        devicePainter_ = std::make_unique<QPainter>(device_);
    // A device that refused the document (an output file that cannot be
    // written) takes no page; its owner reports the failure.
    if (!devicePainter_->isActive())
        return;
    // A page shows its printable area only: what lies beyond (a text or a
    // scale bar crossing the page's edge) stays off the sheet's outer strips.
    devicePainter_->setClipRect(QRect(QPoint(0, 0), size_));
    if (pageImaged_) {
        devicePainter_->drawImage(0, 0, pageImage_);
    } else if (pageRaster_) {
        composePage(pageImage_, pageParts_, page_, size_);
        devicePainter_->drawImage(0, 0, pageImage_);
    } else
        playParts(*devicePainter_, pageParts_, page_, true);
}

void Surface::forgetRecordedPage()
{
    page_ = QPicture();
    pageParts_.clear();
    pageImaged_ = false;  // its image stays for the next such page
    pageRaster_ = false;
    pageDirty_ = false;
}

void Surface::closeDevicePainter()
{
    if (devicePainter_ && devicePainter_->isActive())
        devicePainter_->end();
    devicePainter_.reset();
    pageImage_ = QImage();
}

void Surface::NewPage()
{
    if (!device_)
        return;
    endPainting();
    sendRecordedPage();
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_))
        paged->newPage();
    forgetRecordedPage();
}

void Surface::EndDoc()
{
    if (!device_)
        return;
    endPainting();
    if (pageDirty_)
        sendRecordedPage();
    closeDevicePainter();
    forgetRecordedPage();
}

void Surface::KillDoc()
{
    if (!device_)
        return;
    endPainting();
    if (auto* printer = dynamic_cast<QPrinter*>(device_); printer && devicePainter_)
        printer->abort();
    closeDevicePainter();
    forgetRecordedPage();
}

}  // namespace gdi
