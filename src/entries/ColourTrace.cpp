#include "entries/ColourTrace.h"

#include "common/StandardColours.h"
#include "platform/gdi/Surface.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace entries {

namespace {

// The nearest whole number, halves to the even one.
int nearest(double v)
{
    return int(std::nearbyint(v));
}

// One run of inside pixels in a ring scan: where it starts and how long it is.
struct ColourRun {
    int radius = 0;
    int entry = 0;
    int length = 0;
};

constexpr int kMaxRuns = 15;
constexpr int kStartSearchRows = 9000;
constexpr int kMaxThinningCycles = 20;
// The trail behind the walker: near-black behind the first five points, so
// the walk can close there, red behind the others.
constexpr std::int32_t kFirstTrail = gdi::vbRGB(1, 0, 0);
constexpr std::int32_t kTrail = gdi::vbRGB(255, 0, 0);

float slopeOf(const BoundaryPoint& a, const BoundaryPoint& b)
{
    return traceSlope(float(a.x - b.x), float(a.y - b.y));
}

std::int16_t distanceOf(const BoundaryPoint& a, const BoundaryPoint& b)
{
    return Entfernung(float(a.x - b.x), float(a.y - b.y));
}

// Moves the kept points to the front, in their order, after clearing the
// canvas; each is painted light red.
void compact(TraceCanvas& canvas, std::vector<BoundaryPoint>& points)
{
    canvas.clearDrawing();
    const std::int32_t lightRed = common::standardColour(12);
    std::erase_if(points, [](const BoundaryPoint& p) { return p.keep != -1; });
    for (const BoundaryPoint& p : points)
        canvas.setPixel(p.x, p.y, lightRed);
}

}  // namespace

// ------------------------------------------------------------------ canvas

std::int32_t SurfaceCanvas::pixel(int x, int y)
{
    return surface_.Point(x, y);
}

void SurfaceCanvas::setPixel(int x, int y, std::int32_t colour)
{
    surface_.SetPixel(x, y, colour);
}

void SurfaceCanvas::clearDrawing()
{
    surface_.Cls();
}

ImageCanvas::ImageCanvas(QImage& image) : image_(image) {}

std::int32_t ImageCanvas::pixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return -1;
    switch (image_.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: {
        const QRgb c = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
        return gdi::vbRGB(qRed(c), qGreen(c), qBlue(c));
    }
    case QImage::Format_RGB888: {
        const uchar* p = image_.constScanLine(y) + 3 * x;
        return gdi::vbRGB(p[0], p[1], p[2]);
    }
    default: {
        const QRgb c = image_.pixel(x, y);
        return gdi::vbRGB(qRed(c), qGreen(c), qBlue(c));
    }
    }
}

void ImageCanvas::setPixel(int x, int y, std::int32_t colour)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    covered_.push_back({x, y, pixel(x, y)});
    const int r = colour & 0xff, g = (colour >> 8) & 0xff, b = (colour >> 16) & 0xff;
    if (image_.format() == QImage::Format_RGB888) {
        uchar* p = image_.scanLine(y) + 3 * x;
        p[0] = uchar(r);
        p[1] = uchar(g);
        p[2] = uchar(b);
        return;
    }
    image_.setPixel(x, y, qRgb(r, g, b));
}

void ImageCanvas::clearDrawing()
{
    // Latest first: a pixel marked twice gets its first colour back.
    for (auto it = covered_.rbegin(); it != covered_.rend(); ++it) {
        const int r = it->colour & 0xff, g = (it->colour >> 8) & 0xff, b = (it->colour >> 16) & 0xff;
        if (image_.format() == QImage::Format_RGB888) {
            uchar* p = image_.scanLine(it->y) + 3 * it->x;
            p[0] = uchar(r);
            p[1] = uchar(g);
            p[2] = uchar(b);
        } else {
            image_.setPixel(it->x, it->y, qRgb(r, g, b));
        }
    }
    covered_.clear();
}

// ------------------------------------------------------------------ rings

RingTables buildRingTables()
{
    RingTables t;
    for (int r = 1; r <= 5; ++r) {
        auto& list = t.offsets[size_t(r)];
        // The write position: list[n] is the last offset stored (list[0]
        // stays (0, 0), which no ring holds).
        int n = 0;
        // x runs in steps of 0.1 held in single precision, as the loop
        // variable of a single-precision loop does.
        const auto run = [&](float from, float to, float step, int sign) {
            for (float x = from; step > 0 ? x <= to : x >= to; x = float(x + step)) {
                const int dx = nearest(x);
                const float square = float(r * r) - x * x;
                const int dy = sign * nearest(std::sqrt(double(nearest(square))));
                if (list[size_t(n)].dx == dx && list[size_t(n)].dy == dy)
                    continue;
                ++n;
                list[size_t(n)] = {std::int8_t(dx), std::int8_t(dy)};
            }
        };
        const float fr = float(r);
        run(-fr, fr, 0.1f, -1);
        --n;  // the junction point is not doubled
        run(fr, -fr, -0.1f, 1);
        --n;
        run(-fr, fr, 0.1f, -1);
        // Stored from index 1 above; the table keeps them from 0.
        std::copy(list.begin() + 1, list.begin() + 1 + n, list.begin());
        list[size_t(n)] = {};
        t.length[size_t(r)] = n;
    }
    return t;
}

// ------------------------------------------------------------------ colours

std::int16_t GetRGB(std::int32_t colour, std::int16_t component)
{
    if (component < 1 || component > 3 || colour < 0 || colour >= 0x1000000)
        return -1;
    return std::int16_t((colour >> (8 * (component - 1))) & 0xff);
}

std::int16_t Entfernung(float dx, float dy)
{
    return std::int16_t(nearest(std::sqrt(double(dx * dx + dy * dy))));
}

float traceSlope(float dx, float dy)
{
    if (dy == 0)
        dy = 0.001f;
    else if (dy > 1000)
        dy = 1000;
    if (dx == 0)
        dx = 0.001f;
    else if (dx > 1000)
        dx = 1000;
    return dy / dx;
}

bool ColourLimits::inside(std::int32_t colour) const
{
    if (colour < 0 || colour >= 0x1000000)
        return false;
    const int r = colour & 0xff, g = (colour >> 8) & 0xff, b = (colour >> 16) & 0xff;
    return r >= low[0] && r <= high[0] && g >= low[1] && g <= high[1] && b >= low[2] && b <= high[2];
}

int samplingRadius(int slider)
{
    return std::clamp(nearest(slider / 10.0), 2, 5);
}

ColourSample sampleColours(TraceCanvas& canvas, int x, int y, int slider, const RingTables& rings)
{
    ColourSample s;
    const int radii = samplingRadius(slider);
    for (int r = 1; r <= radii; ++r) {
        for (int j = 0; j < rings.length[size_t(r)]; ++j) {
            const RingTables::Offset o = rings.offsets[size_t(r)][size_t(j)];
            const std::int32_t c = canvas.pixel(x + o.dx, y + o.dy);
            s.reads.push_back({j + 1, c});
            for (int k = 0; k < 3; ++k) {
                const int v = GetRGB(c, std::int16_t(k + 1));
                s.minimum[size_t(k)] = std::min(s.minimum[size_t(k)], v);
                s.maximum[size_t(k)] = std::max(s.maximum[size_t(k)], v);
            }
        }
    }
    s.uniform = s.minimum == s.maximum;
    return s;
}

ColourLimits colourLimits(const ColourSample& sample, int slider)
{
    const float f = float(slider) / 100.0f;
    ColourLimits l;
    for (size_t k = 0; k < 3; ++k) {
        const float lo = float(sample.minimum[k]);
        const float hi = float(sample.maximum[k]);
        l.low[k] = std::max(0, nearest(lo - lo * f));
        l.high[k] = std::min(255, nearest(hi + (255.0f - hi) * f));
    }
    return l;
}

int firstRadius(int slider, bool uniform)
{
    return slider < 20 && uniform ? 1 : 3;
}

// ------------------------------------------------------------------ start

TraceEnd findStart(TraceCanvas& canvas, int x, int& y, const ColourLimits& limits)
{
    int outside = 0;
    for (int i = 1; i <= kStartSearchRows; ++i) {
        if (y - i < 1)
            return TraceEnd::TopOfWindow;
        if (limits.inside(canvas.pixel(x, y - i)))
            continue;
        // One stray pixel is passed over; the second one ends the search.
        if (++outside > 1) {
            y = y - i + 3;
            return TraceEnd::Done;
        }
    }
    return TraceEnd::NoStart;
}

// ------------------------------------------------------------------ walk

TraceEnd walkBoundary(TraceCanvas& canvas, int startX, int startY, int radius, const ColourLimits& limits,
                      const RingTables& rings, std::vector<BoundaryPoint>& points,
                      const std::function<bool()>& tooManyRuns)
{
    // The current point, as an offset from the start point.
    int cx = 0, cy = 0;
    std::array<ColourRun, kMaxRuns> runs;
    for (;;) {
        int nRuns = 0;
        int longest = 0;
        std::int32_t lastRead = -1;
        for (int r = radius; r <= 5 && nRuns == 0; ++r) {
            const auto& list = rings.offsets[size_t(r)];
            const int length = rings.length[size_t(r)];
            int outside = 0;
            int run = 0;
            // The run being counted is recorded (not beyond the 15th).
            bool recording = false;
            bool asked = false;
            for (int k = 0; k < length; ++k) {
                const RingTables::Offset o = list[size_t(k)];
                lastRead = canvas.pixel(startX + cx + o.dx, startY + cy + o.dy);
                if (!limits.inside(lastRead)) {
                    ++outside;
                    run = 0;
                    continue;
                }
                // Inside pixels before the first outside one belong to a run
                // that the repeat at the end of the list sees whole.
                if (outside == 0)
                    continue;
                if (++run == 1) {
                    recording = nRuns < kMaxRuns;
                    if (!recording && !asked) {
                        asked = true;
                        if (tooManyRuns && !tooManyRuns())
                            return TraceEnd::Cancelled;
                    }
                    if (recording)
                        runs[size_t(nRuns++)] = {r, k, 1};
                } else if (recording) {
                    runs[size_t(nRuns - 1)].length = run;
                }
                if (recording)
                    longest = std::max(longest, run);
            }
        }
        if (nRuns == 0)
            return TraceEnd::NoRun;
        // The first of the longest runs; its first pixel is the next point.
        const ColourRun* next = &runs[0];
        for (int i = 0; i < nRuns; ++i)
            if (runs[size_t(i)].length == longest) {
                next = &runs[size_t(i)];
                break;
            }
        const RingTables::Offset o = rings.offsets[size_t(next->radius)][size_t(next->entry)];
        cx += o.dx;
        cy += o.dy;
        const int n = int(points.size());
        if (n > 5 && std::abs(cx) < 4 && std::abs(cy) < 4)
            return TraceEnd::Done;
        if (n >= kMaxBoundaryPoints)
            return TraceEnd::BufferFull;
        points.push_back({-1, std::int16_t(startX + cx), std::int16_t(startY + cy)});
        // The trail: the walker's newest points keep the colour last read,
        // the point five steps behind it is marked.
        if (n + 1 <= 5) {
            if (lastRead >= 0)
                canvas.setPixel(startX + cx, startY + cy, lastRead);
        } else {
            const BoundaryPoint& behind = points[size_t(n - 5)];
            canvas.setPixel(behind.x, behind.y, n - 5 < 5 ? kFirstTrail : kTrail);
        }
    }
}

// ------------------------------------------------------------------ thinning

TraceEnd thinBoundary(TraceCanvas& canvas, std::vector<BoundaryPoint>& points)
{
    const std::int32_t white = common::standardColour(15);
    for (int cycle = 1;; ++cycle) {
        if (cycle > kMaxThinningCycles)
            return TraceEnd::TooManyCycles;
        // Collinear points: the slopes before and after are equal.
        bool marked = false;
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            if (slopeOf(points[i], points[i + 1]) != slopeOf(points[i - 1], points[i]))
                continue;
            points[i].keep = 0;
            canvas.setPixel(points[i].x, points[i].y, white);
            marked = true;
        }
        if (!marked)
            return TraceEnd::Done;
        compact(canvas, points);
        // Zigzags: a point two ahead close by, or the next two points on
        // either side of the line to the third.
        marked = false;
        const size_t n = points.size();
        for (size_t i = 1; i + 2 < n; ++i) {
            if (points[i].keep == 0)
                continue;
            bool drop = distanceOf(points[i], points[i + 2]) < 3;
            if (!drop && i + 3 < n && distanceOf(points[i], points[i + 3]) <= 20) {
                const float s1 = slopeOf(points[i], points[i + 1]);
                const float s2 = slopeOf(points[i], points[i + 2]);
                const float s3 = slopeOf(points[i], points[i + 3]);
                drop = (s1 > s3 && s2 < s3) || (s1 < s3 && s2 > s3);
            }
            if (drop) {
                points[i + 1].keep = 0;
                points[i + 2].keep = 0;
                marked = true;
            }
        }
        if (!marked)
            return TraceEnd::Done;
        compact(canvas, points);
    }
}

}  // namespace entries
