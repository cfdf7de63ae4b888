/*
 * Cuts a rectangle out of a picture and scales it to a target size, or scales the whole picture
 * down. Both paths first bring the picture into one of four directly readable formats, then choose
 * between nearest-pixel sampling, a quick 2x2 average and Qt's smooth scaling by the requested
 * quality and the sizes. Clips are drawn onto a white 32-bit image, so whatever part of the
 * rectangle lies outside the picture stays white. Whole-picture scaling returns a compact format
 * instead, except that an RGB32 source can stay RGB32. The stored picture is only read.
 */
#include "platform/gdi/MapClip.h"

#include "platform/gdi/Image.h"
#include "platform/runtime/VbError.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <vector>

namespace gdi {

namespace {

// The formats read directly; any other is first turned into its compact
// map form.
bool readable(QImage::Format f)
{
    // A format added here also needs its own case in nearestToRgb32 and halve: their default
    // branches read pixels as RGB32 and as palette indexes respectively.
    return f == QImage::Format_RGB888 || f == QImage::Format_Indexed8 || f == QImage::Format_Grayscale8 ||
           f == QImage::Format_RGB32;
}

// Holds only for formats that readable accepts; the final 1 stands for both Indexed8 and
// Grayscale8.
int bytesPerPixel(QImage::Format f)
{
    return f == QImage::Format_RGB888 ? 3 : f == QImage::Format_RGB32 ? 4 : 1;
}

// Sample positions of nearest-pixel scaling: the source pixel under the
// centre of each target pixel, -1 outside the source.
std::vector<int> nearestMap(int regionStart, int regionLength, int targetLength, int sourceLength)
{
    // For example a region starting at 10 with length 4 and a target of 2 has step 2, and the
    // centres 0.5 and 1.5 pick source pixels 11 and 13.
    std::vector<int> map(static_cast<size_t>(targetLength));
    const double step = double(regionLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const int s = regionStart + int(std::floor((i + 0.5) * step));
        map[size_t(i)] = s >= 0 && s < sourceLength ? s : -1;
    }
    return map;
}

// Target pixels whose row or column maps to -1 are skipped and keep what out already holds. The
// image must have 32-bit pixels, since fetch returns a QRgb that is stored directly.
template <typename Fetch>
void nearestRows(const QImage& source, const std::vector<int>& xs, const std::vector<int>& ys, QImage& out,
                 Fetch fetch)
{
    const int w = out.width();
    for (int y = 0; y < out.height(); ++y) {
        if (ys[size_t(y)] < 0)
            continue;
        const uchar* src = source.constScanLine(ys[size_t(y)]);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int sx = xs[size_t(x)];
            if (sx >= 0)
                dst[x] = fetch(src, sx);
        }
    }
}

void nearestToRgb32(const QImage& source, const QRect& region, QImage& out)
{
    const std::vector<int> xs = nearestMap(region.x(), region.width(), out.width(), source.width());
    const std::vector<int> ys = nearestMap(region.y(), region.height(), out.height(), source.height());
    switch (source.format()) {
    case QImage::Format_RGB888:
        nearestRows(source, xs, ys, out,
                    [](const uchar* s, int i) { return qRgb(s[3 * i], s[3 * i + 1], s[3 * i + 2]); });
        break;
    case QImage::Format_Indexed8: {
        const QVector<QRgb> table = source.colorTable();
        QRgb lut[256];
        // A pixel may hold an index beyond a short palette; filling all 256 entries turns it black
        // instead of reading past the table. Palette alpha is forced to opaque.
        for (int i = 0; i < 256; ++i)
            lut[i] = i < table.size() ? (table[i] | 0xFF000000) : qRgb(0, 0, 0);
        nearestRows(source, xs, ys, out, [&lut](const uchar* s, int i) { return lut[s[i]]; });
        break;
    }
    case QImage::Format_Grayscale8:
        nearestRows(source, xs, ys, out, [](const uchar* s, int i) { return qRgb(s[i], s[i], s[i]); });
        break;
    default:  // RGB32
        nearestRows(source, xs, ys, out,
                    [](const uchar* s, int i) { return reinterpret_cast<const QRgb*>(s)[i] | 0xFF000000; });
        break;
    }
}

void smoothToRgb32(const QImage& source, const QRect& region, QImage& out)
{
    const QRect inside = region & source.rect();
    if (inside.isEmpty())
        return;
    const double fx = double(out.width()) / region.width();
    const double fy = double(out.height()) / region.height();
    // The visible part keeps its place within the region: with a region from x = -10, 100 wide,
    // drawn 50 wide, a picture starting at 0 lands at (0 + 10) * 0.5 = 5.
    const QRectF targetRect((inside.x() - region.x()) * fx, (inside.y() - region.y()) * fy, inside.width() * fx,
                            inside.height() * fy);
    QPainter painter(&out);
    // One shrinking axis is enough to take this path, even when the other axis grows.
    if (fx < 1.0 || fy < 1.0) {
        // Reducing: average the covered pixels.
        QImage part = source.copy(inside).convertToFormat(QImage::Format_RGB32);
        // A thin strip can round to zero, as one pixel at scale 0.3 does, and would then vanish;
        // it keeps at least one pixel.
        const QSize size(std::max(1, int(std::lround(targetRect.width()))),
                         std::max(1, int(std::lround(targetRect.height()))));
        painter.drawImage(targetRect.topLeft(), part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return;
    }
    // Enlarging: bilinear, with a one-pixel margin so the edges blend with
    // their real neighbours. Only the region is copied, which also keeps the
    // coordinates small for the raster engine on very wide pictures.
    const QRect grown = inside.adjusted(-1, -1, 1, 1) & source.rect();
    const QImage part = source.copy(grown).convertToFormat(QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The source rectangle is relative to the copy: it starts at 1 where a margin was added and at
    // 0 where the picture's own edge left no room.
    painter.drawImage(targetRect, part, QRectF(inside.topLeft() - grown.topLeft(), inside.size()));
}

// Nearest-pixel scaling of the whole picture in its own format.
QImage nearestSameFormat(const QImage& source, QSize target)
{
    QImage out = allocateImage(target, source.format());
    if (out.isNull())
        makePersistentImage(target, source.format());  // reports the failure as 480
    // Pixels are copied as raw indexes, which mean nothing without the same palette.
    if (source.format() == QImage::Format_Indexed8)
        out.setColorTable(source.colorTable());
    const int bpp = bytesPerPixel(source.format());
    // The region is the whole picture, so no entry is -1 and the loop below needs no check.
    const std::vector<int> xs = nearestMap(0, source.width(), target.width(), source.width());
    const std::vector<int> ys = nearestMap(0, source.height(), target.height(), source.height());
    for (int y = 0; y < target.height(); ++y) {
        const uchar* src = source.constScanLine(ys[size_t(y)]);
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < target.width(); ++x)
            std::memcpy(dst + bpp * x, src + bpp * xs[size_t(x)], size_t(bpp));
    }
    return out;
}

// 2x2 box average for halving; an odd last row or column averages with
// itself.
template <int C, typename Fetch>
void halveRow(const uchar* r0, const uchar* r1, uchar* out, int targetWidth, int sourceWidth, Fetch fetch)
{
    for (int x = 0; x < targetWidth; ++x) {
        const int a = 2 * x;
        const int b = std::min(a + 1, sourceWidth - 1);
        uchar p00[C], p01[C], p10[C], p11[C];
        fetch(r0, a, p00);
        fetch(r0, b, p01);
        fetch(r1, a, p10);
        fetch(r1, b, p11);
        // Adding 2 before the shift rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 >> 2 gives 2.
        for (int c = 0; c < C; ++c)
            out[C * x + c] = uchar((p00[c] + p01[c] + p10[c] + p11[c] + 2) >> 2);
    }
}

template <int C>
void halveDirect(const uchar* r0, const uchar* r1, uchar* out, int targetWidth, int sourceWidth)
{
    // A source 5 wide with a target of 3 has two full pairs; the third column goes to halveRow
    // with one source pixel left, which is averaged with itself.
    const int full = std::min(targetWidth, sourceWidth / 2);  // pairs that need no clamping
    for (int x = 0; x < full; ++x) {
        const uchar* a0 = r0 + 2 * C * x;
        const uchar* a1 = r1 + 2 * C * x;
        for (int c = 0; c < C; ++c)
            out[C * x + c] = uchar((a0[c] + a0[C + c] + a1[c] + a1[C + c] + 2) >> 2);
    }
    if (full < targetWidth)
        halveRow<C>(r0 + 2 * C * full, r1 + 2 * C * full, out + C * full, targetWidth - full,
                    sourceWidth - 2 * full, [](const uchar* r, int i, uchar* px) {
                        for (int c = 0; c < C; ++c)
                            px[c] = r[C * i + c];
                    });
}

QImage halve(const QImage& source, QSize target)
{
    const QImage::Format f = source.format();
    // Averages of palette colours need not be in the palette, so Indexed8 comes out as RGB888.
    const QImage::Format outFormat =
        f == QImage::Format_Grayscale8 ? f : f == QImage::Format_RGB32 ? f : QImage::Format_RGB888;
    QImage out = allocateImage(target, outFormat);
    if (out.isNull())
        makePersistentImage(target, outFormat);  // reports the failure as 480
    const int sw = source.width();
    const int sh = source.height();
    QRgb lut[256];
    const QVector<QRgb> table = source.colorTable();
    for (int i = 0; i < 256; ++i)
        lut[i] = i < table.size() ? table[i] : qRgb(0, 0, 0);
    for (int y = 0; y < target.height(); ++y) {
        const uchar* r0 = source.constScanLine(std::min(2 * y, sh - 1));
        const uchar* r1 = source.constScanLine(std::min(2 * y + 1, sh - 1));
        uchar* dst = out.scanLine(y);
        switch (f) {
        case QImage::Format_RGB888:
            halveDirect<3>(r0, r1, dst, target.width(), sw);
            break;
        case QImage::Format_Grayscale8:
            halveDirect<1>(r0, r1, dst, target.width(), sw);
            break;
        case QImage::Format_RGB32:
            halveDirect<4>(r0, r1, dst, target.width(), sw);
            break;
        default:  // Indexed8
            halveRow<3>(r0, r1, dst, target.width(), sw, [&](const uchar* r, int i, uchar* px) {
                const QRgb c = lut[r[i]];
                px[0] = uchar(qRed(c));
                px[1] = uchar(qGreen(c));
                px[2] = uchar(qBlue(c));
            });
            break;
        }
    }
    return out;
}

bool isHalf(int source, int target)
{
    // Odd sizes may round either way: 101 accepts 50 and 51, while 100 accepts only 50. With 50
    // the last source column or row is left out.
    return std::abs(2 * target - source) <= 1;
}

}  // namespace

QImage PictureClip::reduced(QSize target, StretchQuality quality) const
{
    // An empty target throws 480 here; a missing picture gives a white image of the target size.
    if (picture_.isNull() || target.isEmpty())
        return makePersistentImage(target, QImage::Format_RGB888);
    QImage source = picture_;
    if (!readable(source.format()))
        source = toMapFormat(source);
    if (target == source.size())
        return source;
    // Tested before the halving case, because coarse scaling must not blend pixels.
    if (quality == StretchQuality::Coarse)
        return nearestSameFormat(source, target);
    if (isHalf(source.width(), target.width()) && isHalf(source.height(), target.height()))
        return halve(source, target);
    const QImage::Format keep = source.format() == QImage::Format_Grayscale8 ? source.format() : QImage::Format_RGB888;
    QImage scaled = source.convertToFormat(QImage::Format_RGB32)
                        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        makePersistentImage(target, keep);  // reports the failure as 480
    return scaled.convertToFormat(keep);
}

QImage PictureClip::clipStretched(const QRect& regionIn, QSize target, StretchQuality quality) const
{
    // Made first, so an unusable target size throws 480 whatever the picture holds, and each early
    // return below hands back plain white.
    QImage out = makePersistentImage(target, QImage::Format_RGB32, Qt::white);
    const QRect region = regionIn.normalized();
    if (picture_.isNull() || region.isEmpty())
        return out;
    const QRect inside = region & picture_.rect();
    if (inside.isEmpty())
        return out;
    QImage source = picture_;
    QRect sourceRegion = region;
    if (!readable(source.format())) {
        // Only the visible part is converted, so the region moves into the copy's coordinates. A
        // region at x = 90, 20 wide, on a picture 100 wide becomes 0 to 19, of which the copy
        // covers 0 to 9.
        source = toMapFormat(picture_.copy(inside));
        sourceRegion = region.translated(-inside.topLeft());
    }
    // At equal size the step is 1 and each pixel maps to itself, so nearest sampling copies
    // exactly and smoothing would gain nothing.
    if (quality == StretchQuality::Coarse || sourceRegion.size() == target)
        nearestToRgb32(source, sourceRegion, out);
    else
        smoothToRgb32(source, sourceRegion, out);
    return out;
}

QImage PictureClip::Clip(StretchQuality quality) const
{
    // Each axis falls back on its own: a stretch of zero or less keeps the clip's size on that
    // axis.
    const QSize target(StretchX > 0 ? StretchX : ClipWidth, StretchY > 0 ? StretchY : ClipHeight);
    return clipStretched(QRect(ClipX, ClipY, ClipWidth, ClipHeight), target, quality);
}

PictureClip& PictureClipArray::operator[](int index)
{
    if (index < 0 || index >= Count)
        throw vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return clips_[size_t(index)];
}

const PictureClip& PictureClipArray::operator[](int index) const
{
    // Shares the range check above; the cast changes nothing, as that operator only looks up the
    // element and the result is const again.
    return const_cast<PictureClipArray&>(*this)[index];
}

void PictureClipArray::clearAll()
{
    // Elements are reset in place, so references obtained through the index operator still refer
    // to the same clips, now with default values.
    for (PictureClip& clip : clips_)
        clip = PictureClip();
}

}  // namespace gdi
