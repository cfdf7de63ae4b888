// The colour trace of the area digitiser on pictures built in code: the ring
// tables, the colour helpers, the tolerance, the start search, the walk round
// a region and the thinning of its outline.
#include "entries/ColourTrace.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace entries;

namespace {

// Plain coordinate pair that the tests compare with ==, so that expected outlines can be written
// as short lists without the other members of BoundaryPoint.
struct Pt {
    int x, y;
    bool operator==(const Pt&) const = default;
    bool operator<(const Pt& o) const { return std::tie(x, y) < std::tie(o.x, o.y); }
};

// GoogleTest finds this operator by argument-dependent lookup because it sits in the same
// namespace as Pt. Without it, a failed comparison would print raw bytes instead of coordinates.
std::ostream& operator<<(std::ostream& os, const Pt& p)
{
    return os << '(' << p.x << ',' << p.y << ')';
}

// Reads pairs written as "(x,y)" and separated by spaces. A pair must hold no space itself,
// because the text is split at spaces first, and it must hold a comma, because both halves are
// indexed without a check.
std::vector<Pt> parseOffsets(const char* text)
{
    std::vector<Pt> out;
    for (const QString& item : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts)) {
        // Cuts the brackets off before splitting: "(-1,0)" has 6 characters, so mid(1, 4) leaves
        // "-1,0".
        const QStringList xy = item.mid(1, item.size() - 2).split(u',');
        // toInt gives 0 for text that is not a number, so a typing error in a table shows up as a
        // zero coordinate and not as a parse error.
        out.push_back({xy[0].toInt(), xy[1].toInt()});
    }
    return out;
}

std::vector<Pt> pointsOf(const std::vector<BoundaryPoint>& points)
{
    std::vector<Pt> out;
    for (const BoundaryPoint& p : points)
        out.push_back({p.x, p.y});
    return out;
}

// White picture with black rectangles (x, y, width, height).
QImage picture(QSize size, std::initializer_list<QRect> black, QImage::Format format = QImage::Format_RGB888)
{
    QImage image(size, format);
    image.fill(Qt::white);
    QPainter p(&image);
    // fillRect with an integer rectangle paints exactly width × height pixels and no outline.
    // QRect(40, 30, 120, 80) therefore ends at column 159 and row 109, which the expected border
    // points rely on.
    for (const QRect& r : black)
        p.fillRect(r, Qt::black);
    return image;
}

// A canvas that records every read.
class RecordingCanvas final : public TraceCanvas {
public:
    // Keeps only a reference, so the wrapped canvas must outlive this one.
    explicit RecordingCanvas(TraceCanvas& inner) : inner_(inner) {}
    std::int32_t pixel(int x, int y) override
    {
        // The position is stored at the time of the call, so the list keeps the exact order of
        // reads, repeated positions included.
        reads.push_back({x, y});
        return inner_.pixel(x, y);
    }
    void setPixel(int x, int y, std::int32_t colour) override
    {
        marks.push_back({x, y});
        inner_.setPixel(x, y, colour);
    }
    void clearDrawing() override
    {
        ++clears;
        inner_.clearDrawing();
    }
    std::vector<Pt> reads;
    std::vector<Pt> marks;
    int clears = 0;

private:
    TraceCanvas& inner_;
};

// The whole trace as the digitiser runs it, up to the thinned outline.
struct Trace {
    // The result of the last step that ran. If it is not Done, the later steps were skipped and
    // their members keep what they had.
    TraceEnd end = TraceEnd::Done;
    int startY = 0;
    std::vector<BoundaryPoint> points;
    int radius = 0;
};

// Runs the steps in the order they depend on each other: sample, limits, start row, walk,
// thinning. It stops at the first step that does not end with Done. An empty tooManyRuns is handed
// on as it is.
Trace trace(TraceCanvas& canvas, int x, int y, int slider, const std::function<bool()>& tooManyRuns = {})
{
    Trace t;
    const RingTables rings = buildRingTables();
    // Sampling has to come before the walk, which paints its trail into the same picture and would
    // change the colours being sampled.
    const ColourSample sample = sampleColours(canvas, x, y, slider, rings);
    const ColourLimits limits = colourLimits(sample, slider);
    t.startY = y;
    // startY goes in as the clicked row and is moved by findStart to the row where the walk
    // begins.
    t.end = findStart(canvas, x, t.startY, limits);
    if (t.end != TraceEnd::Done)
        return t;
    // The radius depends on the sample as well as on the slider: a uniform sample below 20 % gives
    // ring 1, the other combinations tested below give ring 3.
    t.radius = firstRadius(slider, sample.uniform);
    t.end = walkBoundary(canvas, x, t.startY, t.radius, limits, rings, t.points, tooManyRuns);
    if (t.end != TraceEnd::Done)
        return t;
    t.end = thinBoundary(canvas, t.points);
    return t;
}

}  // namespace

// Each table holds one full turn followed by its first half plus one entry, e.g. 8 + 5 = 13
// offsets for radius 1. The repeat keeps a run of inside pixels in one piece when it passes the
// west, where the table begins.
TEST(ColourTrace, RingTablesAreOneClockwiseTurnFromTheWestAndTheUpperHalfAgain)
{
    struct Case {
        int radius;
        const char* turn;
        int repeat;
    };
    // The turns are spelled out because they follow no simple symmetry. Ring 3 goes (1,-3),
    // (2,-2), (3,-1) at the upper right, but (-3,-2), (-2,-2), (-2,-3) at the upper left.
    const Case cases[] = {
        {1, "(-1,0) (-1,-1) (0,-1) (1,-1) (1,0) (1,1) (0,1) (-1,1)", 5},
        {2,
         "(-2,0) (-2,-1) (-1,-1) (-1,-2) (0,-2) (1,-2) (1,-1) (2,-1) (2,0) (2,1) (1,1) (1,2) (0,2) (-1,2) (-1,1) "
         "(-2,1)",
         9},
        {3,
         "(-3,0) (-3,-1) (-3,-2) (-2,-2) (-2,-3) (-1,-3) (0,-3) (1,-3) (2,-2) (3,-1) (3,0) (3,1) (3,2) (2,2) (2,3) "
         "(1,3) (0,3) (-1,3) (-2,2) (-3,1)",
         11},
        {4,
         "(-4,0) (-4,-1) (-4,-2) (-3,-2) (-3,-3) (-2,-3) (-2,-4) (-1,-4) (0,-4) (1,-4) (2,-4) (2,-3) (3,-3) (3,-2) "
         "(4,-2) (4,-1) (4,0) (4,1) (4,2) (3,2) (3,3) (2,3) (2,4) (1,4) (0,4) (-1,4) (-2,4) (-2,3) (-3,3) (-3,2) "
         "(-4,2) (-4,1)",
         17},
        {5,
         "(-5,0) (-5,-1) (-5,-2) (-4,-2) (-4,-3) (-4,-4) (-3,-4) (-2,-4) (-2,-5) (-1,-5) (0,-5) (1,-5) (2,-5) "
         "(2,-4) (3,-4) (4,-3) (4,-2) (5,-2) (5,-1) (5,0) (5,1) (5,2) (4,2) (4,3) (4,4) (3,4) (2,4) (2,5) (1,5) "
         "(0,5) (-1,5) (-2,5) (-2,4) (-3,4) (-4,3) (-4,2) (-5,2) (-5,1)",
         20},
    };
    const RingTables rings = buildRingTables();
    // Turn plus repeat for radius 1 to 5, e.g. 16 + 9 = 25 for radius 2. This list is indexed by
    // radius - 1, while the tables are indexed by the radius itself.
    const int lengths[] = {13, 25, 31, 49, 58};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        std::vector<Pt> expected = parseOffsets(c.turn);
        // The index stays below the length of the turn, so only original entries are copied. The
        // argument refers into the vector that grows, which the standard requires push_back to
        // handle.
        for (int i = 0; i < c.repeat; ++i)
            expected.push_back(expected[size_t(i)]);
        std::vector<Pt> built;
        // Reads only as many entries as the table declares, so a wrong length makes the comparison
        // of the two vectors fail as well.
        for (int k = 0; k < rings.length[size_t(c.radius)]; ++k) {
            const auto o = rings.offsets[size_t(c.radius)][size_t(k)];
            built.push_back({o.dx, o.dy});
        }
        EXPECT_EQ(built, expected);
        EXPECT_EQ(rings.length[size_t(c.radius)], lengths[c.radius - 1]);
    }
}

TEST(ColourTrace, ColourComponentsDistancesAndSlopes)
{
    struct Rgb {
        std::int32_t colour;
        std::int16_t component;
        std::int16_t expected;
    };
    // Component 1 is the lowest byte, so 0x123456 gives 0x56, 0x34 and 0x12 for components 1 to 3.
    // Colours outside 0 to 0xFFFFFF and components outside 1 to 3 give -1, which no real component
    // can have.
    for (const Rgb c : {Rgb{16777215, 1, 255}, Rgb{16777215, 2, 255}, Rgb{16777215, 3, 255}, Rgb{-1, 1, -1},
                        Rgb{-1, 3, -1}, Rgb{16777215, 4, -1}, Rgb{16777215, 0, -1}, Rgb{16777216, 1, -1},
                        Rgb{0x123456, 1, 0x56}, Rgb{0x123456, 2, 0x34}, Rgb{0x123456, 3, 0x12}}) {
        SCOPED_TRACE(testing::Message() << c.colour << " " << c.component);
        EXPECT_EQ(GetRGB(c.colour, c.component), c.expected);
    }
    struct Distance {
        float dx, dy;
        std::int16_t expected;
    };
    // The length is rounded to a whole number: (2, 2) is 2.83 and gives 3, (2, 1) is 2.24 and
    // gives 2. Signs do not matter.
    for (const Distance d : {Distance{0, -5, 5}, Distance{-3, 0, 3}, Distance{2, 2, 3}, Distance{2, 1, 2},
                             Distance{0, 0, 0}, Distance{-7, 24, 25}}) {
        SCOPED_TRACE(testing::Message() << d.dx << " " << d.dy);
        EXPECT_EQ(Entfernung(d.dx, d.dy), d.expected);
    }
    // Axis-parallel offsets compare equal only when they are equal; a
    // reversal along a diagonal counts as the same slope.
    struct Slopes {
        Pt a, b;
        bool equal;
    };
    // (2000, 1) and (3000, 1) have different slopes but must compare equal, so very flat
    // directions count as one. The vertical offsets 3 and 5 must differ although their direction
    // is the same; thinning relies on this to keep vertical segments of unequal length.
    for (const Slopes s : {Slopes{{0, 3}, {0, 5}, false}, Slopes{{0, 3}, {0, 3}, true}, Slopes{{4, 0}, {-4, 0}, false},
                           Slopes{{1, 1}, {2, 2}, true}, Slopes{{1, 1}, {-1, -1}, true},
                           Slopes{{2000, 1}, {3000, 1}, true}, Slopes{{1, 2}, {2, 1}, false}}) {
        SCOPED_TRACE(testing::Message() << s.a << s.b);
        EXPECT_EQ(traceSlope(float(s.a.x), float(s.a.y)) == traceSlope(float(s.b.x), float(s.b.y)), s.equal);
    }
}

TEST(ColourTrace, ToleranceWidensTheSampledColoursByTheSliderShare)
{
    ColourSample grey;
    grey.minimum = {100, 100, 100};
    grey.maximum = {100, 120, 140};
    struct Case {
        int slider;
        std::array<int, 3> low, high;
    };
    // Each limit moves by the slider's share of its distance to 0 or 255. At 50 %, low goes from
    // 100 to 50, and high from 100 by half of 155 to 177.5, which becomes 178. At 100 % every
    // colour is inside.
    for (const Case c : {Case{0, {100, 100, 100}, {100, 120, 140}}, Case{50, {50, 50, 50}, {178, 188, 198}},
                         Case{100, {0, 0, 0}, {255, 255, 255}}}) {
        SCOPED_TRACE(c.slider);
        const ColourLimits l = colourLimits(grey, c.slider);
        EXPECT_EQ(l.low, c.low);
        EXPECT_EQ(l.high, c.high);
    }
    // Black sampled at 50 %: 127.5 goes to the even 128.
    ColourSample black;
    black.minimum = black.maximum = {0, 0, 0};
    const ColourLimits l = colourLimits(black, 50);
    EXPECT_EQ(l.high, (std::array<int, 3>{128, 128, 128}));
    EXPECT_TRUE(l.inside(1));  // RGB(1, 0, 0)
    EXPECT_FALSE(l.inside(0xFF));  // red
    // An invalid colour must count as outside even where the lower limits are already 0.
    EXPECT_FALSE(l.inside(-1));
    struct Radius {
        int slider, radius;
    };
    // The values fit slider / 10, rounded with halves to the even number and held between 2 and 5:
    // 25 gives 2.5 and so 2, 35 gives 3.5 and so 4, 45 gives 4.5 and so 4. Sliders 0 and 100 hit
    // the two bounds.
    for (const Radius r : {Radius{0, 2}, Radius{24, 2}, Radius{25, 2}, Radius{26, 3}, Radius{35, 4}, Radius{45, 4},
                           Radius{50, 5}, Radius{100, 5}}) {
        SCOPED_TRACE(r.slider);
        EXPECT_EQ(samplingRadius(r.slider), r.radius);
    }
    struct First {
        int slider;
        bool uniform;
        int radius;
    };
    // Ring 1 needs both conditions, a uniform sample and a slider below 20. The rows at 19 and 20
    // fix the boundary, and the third row shows that a low slider alone is not enough.
    for (const First f : {First{19, true, 1}, First{0, true, 1}, First{19, false, 3}, First{20, true, 3}}) {
        SCOPED_TRACE(testing::Message() << f.slider << " " << f.uniform);
        EXPECT_EQ(firstRadius(f.slider, f.uniform), f.radius);
    }
}

// Follows one region through every step and checks the picture as well as the points, because the
// walk and the thinning both leave marks in the image they read.
TEST(ColourTrace, BlackRectangleIsWalkedClockwiseAlongItsBorderAndThinnedToItsCorners)
{
    const QRect rect(40, 30, 120, 80);  // columns 40..159, rows 30..109
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
        SCOPED_TRACE(int(format));
        const QImage original = picture({200, 150}, {rect}, format);
        // QImage shares its data until the first write, so the marks go into a separate copy and
        // original stays available for the comparison at the end.
        QImage image = original;
        ImageCanvas canvas(image);
        const RingTables rings = buildRingTables();
        const ColourSample sample = sampleColours(canvas, 100, 70, 50, rings);
        EXPECT_TRUE(sample.uniform);
        const ColourLimits limits = colourLimits(sample, 50);
        int y = 70;
        ASSERT_EQ(findStart(canvas, 100, y, limits), TraceEnd::Done);
        // The start lies three rows below the second outside pixel met on the way up: rows 29 and
        // 28 are outside, and 28 + 3 = 31.
        EXPECT_EQ(y, 31);  // the second row above the rectangle is 28
        std::vector<BoundaryPoint> walked;
        ASSERT_EQ(walkBoundary(canvas, 100, y, firstRadius(50, true), limits, rings, walked, {}), TraceEnd::Done);
        ASSERT_GT(walked.size(), 100u);
        // Every point lies on the border; the first step goes right.
        for (const BoundaryPoint& p : walked) {
            SCOPED_TRACE(testing::Message() << (Pt{p.x, p.y}));
            EXPECT_TRUE(rect.contains(p.x, p.y));
            EXPECT_TRUE(p.x == rect.left() || p.x == rect.right() || p.y == rect.top() || p.y == rect.bottom());
        }
        // From (100, 31) on ring 3, offsets with dy = -1 still touch row 30 and those with dy = -2
        // are outside. The long inside run begins at (3,-1), table index 9, and lasts to the
        // repeated (-3,-1) at index 21, so the first step is (103, 30).
        EXPECT_EQ((Pt{walked[0].x, walked[0].y}), (Pt{103, 30}));
        // Clockwise on the screen: the signed area in window pixels is positive.
        long long area = 0;
        // Shoelace sum over the closed outline, which gives twice the signed area. With y growing
        // downwards, the square (0,0), (1,0), (1,1), (0,1) gives +2, so clockwise on the screen is
        // positive.
        for (size_t i = 0; i < walked.size(); ++i) {
            const BoundaryPoint& a = walked[i];
            const BoundaryPoint& b = walked[(i + 1) % walked.size()];
            area += (long long)a.x * b.y - (long long)b.x * a.y;
        }
        EXPECT_GT(area, 0);
        // The trail: near-black behind the first five points, red behind the
        // others, the last five unmarked.
        const size_t n = walked.size();
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            // With black sampled at 50 % the upper limit is 128, so colour 1 still counts as
            // inside while 0xFF counts as outside. The first five points thus stay visible to the
            // walk and the red ones look like background. Writing i + 5 < n avoids an unsigned
            // subtraction.
            const std::int32_t expected = i < 5 ? 1 : i + 5 < n ? 0xFF : 0;
            EXPECT_EQ(canvas.pixel(walked[i].x, walked[i].y), expected);
        }

        std::vector<BoundaryPoint> thinned = walked;
        ASSERT_EQ(thinBoundary(canvas, thinned), TraceEnd::Done);
        // The corners are cut by up to two pixels because the walk moves in ring-sized steps. The
        // first and last points, (103, 30) and (94, 30), stay in the list although they lie in the
        // middle of the top edge.
        EXPECT_EQ(pointsOf(thinned), (std::vector<Pt>{{103, 30}, {157, 30}, {159, 32}, {159, 107}, {157, 109},
                                                       {40, 109}, {40, 31}, {43, 30}, {94, 30}}));
        // What is left on the picture: the kept points in light red, all
        // other marks cleared.
        int changed = 0;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px)
                changed += image.pixel(px, py) != original.pixel(px, py);
        // The counts agree only if every cleared mark got its original colour back and no two kept
        // points share a pixel.
        EXPECT_EQ(changed, int(thinned.size()));
        for (const BoundaryPoint& p : thinned)
            EXPECT_EQ(canvas.pixel(p.x, p.y), 0x0000FF);
    }
}

TEST(ColourTrace, StartSearchPassesOneStrayPixelAndStopsAtTheTopOfTheWindow)
{
    struct Case {
        const char* name;
        QRect region;
        std::vector<Pt> stray;  // white pixels inside the region
        int slider;
        TraceEnd end;
        int startY;
    };
    // Outside pixels are counted over the whole climb and need not be adjacent. With one stray
    // pixel at row 50, the second one is row 29, giving 32; with strays at 50 and 49 it is row 49,
    // giving 52. A region starting at row 1 leaves only row 0 outside, so the search reaches the
    // top and y stays at 70.
    const Case cases[] = {
        {"clean", {40, 30, 120, 80}, {}, 50, TraceEnd::Done, 31},
        {"one stray pixel", {40, 30, 120, 80}, {{100, 50}}, 50, TraceEnd::Done, 32},
        {"two stray pixels", {40, 30, 120, 80}, {{100, 50}, {100, 49}}, 50, TraceEnd::Done, 52},
        {"touching the top", {40, 0, 120, 110}, {}, 50, TraceEnd::TopOfWindow, 70},
        {"second row from the top", {40, 1, 120, 110}, {}, 50, TraceEnd::TopOfWindow, 70},
        {"outside rows 1 and 2", {40, 3, 120, 110}, {}, 50, TraceEnd::Done, 4},
        {"slider 100", {40, 30, 120, 80}, {}, 100, TraceEnd::TopOfWindow, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = picture({200, 150}, {c.region});
        for (const Pt& p : c.stray)
            image.setPixel(p.x, p.y, qRgb(255, 255, 255));
        ImageCanvas canvas(image);
        const RingTables rings = buildRingTables();
        // At sliders 50 and 100 the sampling radius is 5, so the sample stays within rows 65 to 75
        // and the stray pixels at 49 and 50 do not affect the limits.
        const ColourLimits limits = colourLimits(sampleColours(canvas, 100, 70, c.slider, rings), c.slider);
        int y = 70;
        EXPECT_EQ(findStart(canvas, 100, y, limits), c.end);
        EXPECT_EQ(y, c.startY);
    }
    // A region taller than the search: no start within 9000 rows.
    QImage tall(3, 9100, QImage::Format_RGB888);
    tall.fill(Qt::black);
    ImageCanvas canvas(tall);
    ColourLimits black;
    black.high = {10, 10, 10};
    // Row 50 is as far as 9000 rows reach from here, so the row limit ends the search before the
    // top of the picture does and the result is NoStart, not TopOfWindow.
    int y = 9050;
    EXPECT_EQ(findStart(canvas, 1, y, black), TraceEnd::NoStart);
}

TEST(ColourTrace, UniformRegionBelowTwentyPercentWalksWithTheSmallestRing)
{
    for (const int slider : {10, 30}) {
        SCOPED_TRACE(slider);
        QImage image = picture({200, 150}, {QRect(40, 30, 120, 80)});
        ImageCanvas inner(image);
        RecordingCanvas canvas(inner);
        const RingTables rings = buildRingTables();
        const ColourSample sample = sampleColours(canvas, 100, 70, slider, rings);
        ASSERT_TRUE(sample.uniform);
        const ColourLimits limits = colourLimits(sample, slider);
        int y = 70;
        ASSERT_EQ(findStart(canvas, 100, y, limits), TraceEnd::Done);
        // Drops the reads made by sampling and start search, so that index 0 is the first read of
        // the walk.
        canvas.reads.clear();
        std::vector<BoundaryPoint> points;
        ASSERT_EQ(walkBoundary(canvas, 100, y, firstRadius(slider, sample.uniform), limits, rings, points, {}),
                  TraceEnd::Done);
        // The first scan reads one ring around the start point.
        const int radius = slider < 20 ? 1 : 3;
        const int length = rings.length[size_t(radius)];
        // Has to be an ASSERT, since the loop below indexes the reads up to this length.
        ASSERT_GE(int(canvas.reads.size()), length);
        for (int k = 0; k < length; ++k) {
            const auto o = rings.offsets[size_t(radius)][size_t(k)];
            // The whole table is read in its own order, repeated half included, so those pixels
            // are read twice in one scan.
            EXPECT_EQ(canvas.reads[size_t(k)], (Pt{100 + o.dx, y + o.dy}));
        }
        // The start row is 31, so the step is (1,-1) on ring 1 and (3,-1) on ring 3. Both land on
        // the border row 30.
        EXPECT_EQ((Pt{points[0].x, points[0].y}), (Pt{100 + radius, 30}));
    }
}

// Covers the ways a walk can end other than by closing the outline. Limits are set by hand here,
// so the results do not depend on sampling.
TEST(ColourTrace, WalkEndsWithoutRunsAtTheBufferLimitAndOnCancelledRuns)
{
    const RingTables rings = buildRingTables();
    ColourLimits black;
    black.high = {10, 10, 10};
    // A lone pixel: no ring holds an inside run.
    {
        QImage image = picture({50, 50}, {QRect(20, 20, 1, 1)});
        ImageCanvas canvas(image);
        std::vector<BoundaryPoint> points;
        // The centre is not part of any ring, so the black start pixel does not help: every pixel
        // around it is white.
        EXPECT_EQ(walkBoundary(canvas, 20, 20, 3, black, rings, points, {}), TraceEnd::NoRun);
        EXPECT_TRUE(points.empty());
    }
    // A comb whose outline is far longer than the buffer: the walk stops
    // with the buffer full, every point stored.
    {
        QImage image(1600, 1000, QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(QRect(10, 900, 1580, 60), Qt::black);
        // Makes 99 teeth, 8 columns wide with gaps of 8. Each has two sides of 880 rows above the
        // base, about 174,000 pixels of outline in all.
        for (int x = 10; x < 1580; x += 16)
            p.fillRect(QRect(x, 20, 8, 900), Qt::black);
        // The painter must let go of the image before the canvas starts writing to it.
        p.end();
        ImageCanvas canvas(image);
        int y = 930;
        // Column 14 lies in the first tooth (columns 10 to 17), so the search climbs from the base
        // to the tip of that tooth.
        ASSERT_EQ(findStart(canvas, 14, y, black), TraceEnd::Done);
        std::vector<BoundaryPoint> points;
        EXPECT_EQ(walkBoundary(canvas, 14, y, 3, black, rings, points, {}), TraceEnd::BufferFull);
        EXPECT_EQ(points.size(), size_t(kMaxBoundaryPoints));
    }
    // Every other pixel of ring 4 inside: 24 runs in one scan from radius 4.
    // The question comes once per scan; OK goes on with the first of the 15
    // recorded runs (all of length 1), Cancel ends the walk.
    {
        QImage image(50, 50, QImage::Format_RGB888);
        image.fill(Qt::white);
        // The turn of ring 4 has 32 entries, an even number, so the repeated part meets the same
        // pixels at odd indices again. The 16 black pixels therefore appear as 24 separate runs
        // among the 49 entries.
        for (int k = 1; k < rings.length[4]; k += 2) {
            const auto o = rings.offsets[4][size_t(k)];
            image.setPixel(25 + o.dx, 25 + o.dy, qRgb(0, 0, 0));
        }
        for (const bool goOn : {false, true}) {
            SCOPED_TRACE(goOn);
            // The walk paints into its picture, so each answer gets a fresh copy.
            QImage copy = image;
            ImageCanvas canvas(copy);
            int asked = 0;
            std::vector<BoundaryPoint> points;
            const TraceEnd end = walkBoundary(canvas, 25, 25, 4, black, rings, points, [&] {
                ++asked;
                return goOn;
            });
            EXPECT_EQ(asked, 1);
            if (!goOn) {
                EXPECT_EQ(end, TraceEnd::Cancelled);
                EXPECT_TRUE(points.empty());
                continue;
            }
            EXPECT_EQ(end, TraceEnd::Done);
            ASSERT_FALSE(points.empty());
            // The first black offset is table index 1, (-4,-1). All runs have the same length, so
            // the earliest one wins.
            EXPECT_EQ((Pt{points[0].x, points[0].y}), (Pt{25 - 4, 25 - 1}));
        }
    }
}

// Thinning works on the steps between neighbouring points and compares their slopes as traceSlope
// does. Each case is fed directly as a list of points on a white picture, without a walk.
TEST(ColourTrace, ThinningDropsCollinearPointsAndZigzags)
{
    struct Case {
        const char* name;
        std::vector<Pt> points;
        std::vector<Pt> kept;
    };
    const Case cases[] = {
        {"vertical segments of different lengths stay",
         {{0, 0}, {0, 30}, {0, 80}, {50, 80}, {50, 0}},
         {{0, 0}, {0, 30}, {0, 80}, {50, 80}, {50, 0}}},
        {"equal diagonal steps go", {{0, 0}, {10, 10}, {20, 20}, {20, 60}, {60, 60}},
         {{0, 0}, {20, 20}, {20, 60}, {60, 60}}},
        {"a reversal along a diagonal goes", {{0, 0}, {10, 10}, {0, 0}, {0, 60}, {60, 60}},
         {{0, 0}, {0, 0}, {0, 60}, {60, 60}}},
        // Zigzags are looked for only after a collinear point went.
        {"a point two ahead close by drops the two between",
         {{0, 0}, {30, 0}, {60, 40}, {31, 1}, {31, 80}, {0, 120}, {0, 130}, {0, 140}},
         {{0, 0}, {30, 0}, {31, 80}, {0, 120}, {0, 140}}},
        {"the next two points on either side of the line to the third",
         {{0, 0}, {20, 0}, {25, 4}, {26, -3}, {30, 0}, {30, 50}, {30, 60}, {30, 70}},
         {{0, 0}, {20, 0}, {30, 0}, {30, 50}, {30, 70}}},
        {"no collinear point: zigzags stay",
         {{0, 0}, {20, 0}, {25, 4}, {26, -3}, {30, 0}, {30, 50}},
         {{0, 0}, {20, 0}, {25, 4}, {26, -3}, {30, 0}, {30, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(200, 200, QImage::Format_RGB888);
        image.fill(Qt::white);
        ImageCanvas canvas(image);
        std::vector<BoundaryPoint> points;
        for (const Pt& p : c.points)
            points.push_back({-1, std::int16_t(p.x), std::int16_t(p.y)});
        EXPECT_EQ(thinBoundary(canvas, points), TraceEnd::Done);
        EXPECT_EQ(pointsOf(points), c.kept);
    }
}

TEST(ColourTrace, SmallRegionThinsToTwoPoints)
{
    // A 5 × 5 block with a 2 × 3 spur above its right half.
    QImage image = picture({60, 60}, {QRect(25, 30, 5, 5), QRect(28, 27, 2, 3)});
    ImageCanvas canvas(image);
    // At slider 10 the sampling radius is 2, and that ring around (27, 32) just fits into the
    // block, columns 25 to 29 and rows 30 to 34. The sample is therefore uniform and the walk uses
    // ring 1.
    const Trace t = trace(canvas, 27, 32, 10);
    EXPECT_EQ(t.end, TraceEnd::Done);
    EXPECT_EQ(t.radius, 1);
    // An outline that shrinks to two points still ends with Done, so callers of the trace cannot
    // take Done to mean that the points enclose an area.
    EXPECT_EQ(pointsOf(t.points), (std::vector<Pt>{{28, 29}, {28, 27}}));
}
