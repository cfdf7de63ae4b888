// Tracing the outline of a region of similar colour around a clicked pixel,
// as the area digitiser (frmDigi) does it: the colours around the click set
// a tolerance, a search straight up finds the start, a walk with ring scans
// goes round the region clockwise, and thinning drops the points that add
// nothing. Everything works over a small pixel canvas, so the same code runs
// on the map window's surface and on pictures in memory.
//
// Colours are the window system's numbers: blue·65536 + green·256 + red;
// a pixel outside the canvas reads -1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;

namespace gdi {
class Surface;
}

namespace entries {

// What the trace reads and marks.
class TraceCanvas {
public:
    virtual ~TraceCanvas() = default;
    // The colour of pixel (x, y), with everything drawn over it; -1 outside.
    virtual std::int32_t pixel(int x, int y) = 0;
    // Marks one pixel; later reads see the mark.
    virtual void setPixel(int x, int y, std::int32_t colour) = 0;
    // Removes every mark and everything else drawn; the picture stays.
    virtual void clearDrawing() = 0;
};

// A drawing surface as canvas (the map window's): reads see its picture, what
// is drawn over it and the marks; clearing clears to its picture.
class SurfaceCanvas final : public TraceCanvas {
public:
    explicit SurfaceCanvas(gdi::Surface& surface) : surface_(surface) {}
    std::int32_t pixel(int x, int y) override;
    void setPixel(int x, int y, std::int32_t colour) override;
    void clearDrawing() override;

private:
    gdi::Surface& surface_;
};

// A picture in memory as canvas (tests, benchmarks). Marks go into the
// picture; clearing puts back what they covered. Pictures of 32 bits per
// pixel and RGB888 are read and marked directly.
class ImageCanvas final : public TraceCanvas {
public:
    explicit ImageCanvas(QImage& image);
    std::int32_t pixel(int x, int y) override;
    void setPixel(int x, int y, std::int32_t colour) override;
    void clearDrawing() override;

private:
    struct Covered {
        int x, y;
        std::int32_t colour;
    };
    QImage& image_;
    std::vector<Covered> covered_;
};

// One boundary point: keep is -1 (kept) or 0 (dropped by the thinning);
// x, y in the canvas's pixels.
struct BoundaryPoint {
    std::int16_t keep = -1;
    std::int16_t x = 0;
    std::int16_t y = 0;
};

inline constexpr int kMaxBoundaryPoints = 10000;

// The ring tables: for radius 1 to 5 the offsets of one clockwise turn from
// the west over the top, then the upper half again, so a scan can run past
// the start of the turn (13, 25, 31, 49, 58 entries).
struct RingTables {
    struct Offset {
        std::int8_t dx = 0;
        std::int8_t dy = 0;  // negative upwards
    };
    std::array<std::array<Offset, 60>, 6> offsets{};  // [radius][entry], radius 1..5
    std::array<int, 6> length{};
};
RingTables buildRingTables();

// The colours sampled around the click and the limits they give.
struct ColourSample {
    std::array<int, 3> minimum{255, 255, 255};  // red, green, blue
    std::array<int, 3> maximum{0, 0, 0};
    // Minimum and maximum are equal in every channel.
    bool uniform = false;
    // Every pixel read, in reading order: its entry in its ring (from 1) and
    // its colour; the colour strip draws one column per entry.
    struct Read {
        int entry;
        std::int32_t colour;
    };
    std::vector<Read> reads;
};

struct ColourLimits {
    std::array<int, 3> low{};
    std::array<int, 3> high{};
    bool inside(std::int32_t colour) const;
};

// The rings sampled for a slider position (0..100): its tenth, 2 to 5.
int samplingRadius(int slider);
ColourSample sampleColours(TraceCanvas& canvas, int x, int y, int slider, const RingTables& rings);
ColourLimits colourLimits(const ColourSample& sample, int slider);
// The radius the walk's ring scans start at: 1 for a uniform region below
// 20 %, else 3.
int firstRadius(int slider, bool uniform);

// How a stage of the trace ended.
enum class TraceEnd {
    Done,
    TopOfWindow,    // the start search reached the top row
    NoStart,        // no start within 9000 rows
    NoRun,          // no ring up to radius 5 has an inside run
    BufferFull,     // more than kMaxBoundaryPoints points
    Cancelled,      // the user ended the trace
    TooManyCycles,  // thinning needs more than 20 cycles
    TooFewPoints,   // fewer than three points after thinning
};

// Walks up from (x, y) to the second pixel outside the limits; y becomes the
// row three below it.
TraceEnd findStart(TraceCanvas& canvas, int x, int& y, const ColourLimits& limits);

// Walks the boundary from the start point, appending the points to `points`
// and leaving the trail marks. tooManyRuns is asked, once per ring scan, when
// a scan finds more than 15 runs: true goes on with the 15 recorded.
TraceEnd walkBoundary(TraceCanvas& canvas, int startX, int startY, int radius, const ColourLimits& limits,
                      const RingTables& rings, std::vector<BoundaryPoint>& points,
                      const std::function<bool()>& tooManyRuns);

// Drops collinear points and small zigzags, in at most 20 cycles.
TraceEnd thinBoundary(TraceCanvas& canvas, std::vector<BoundaryPoint>& points);

// The component (1 red, 2 green, 3 blue) of a colour number; -1 for another
// component or a colour outside 0..16777215.
std::int16_t GetRGB(std::int32_t colour, std::int16_t component);

// The length of an offset, rounded to the nearest whole number.
std::int16_t Entfernung(float dx, float dy);

// The slope dy / dx of an offset in single precision, a zero part taken as
// 0.001 and a part above 1000 as 1000.
float traceSlope(float dx, float dy);

}  // namespace entries
