// Shapes of an image surface kept in drawing order and drawn later, in
// horizontal strips of the picture on several threads at once. Each strip has
// its own painter clipped to its rows and draws every kept shape that reaches
// into it, in the order kept: aliased fills and strokes clipped to a
// rectangle set exactly the pixels the whole shape sets there, and raster
// modes meet each pixel in the same order, so the picture is the one drawing
// in one piece gives. Internal to the surface.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace gdi {

// Where one drawing call paints: the painter, the image it paints on (null
// on a device: a recorded page or the printer) and the pixels it may change.
struct DrawCanvas {
    QPainter& p;
    QImage* image;
    QRect clip;  // the whole image, or the strip the painter is clipped to
    bool strip;  // a strip's canvas: its painter's clip is `clip` and nothing more
    bool onPage = false;  // a printer's page: paths go whole, never in bands
};

// The image a canvas's solid fills and strokes may be written into directly
// (see directTarget), or null.
QImage* directImage(const DrawCanvas& c);

class StripQueue {
public:
    using Op = std::function<void(DrawCanvas&)>;
    StripQueue();
    // Draws what a run begun early still holds.
    ~StripQueue();
    // Keeps a call that changes nothing outside rows top..bottom and meets
    // about `work` pixels.
    void add(int top, int bottom, double work, QPainter::CompositionMode mode, Op op);
    bool empty() const { return ops_.empty() && !live_; }
    // Enough calls are kept to begin drawing them while more are kept.
    bool wantsEarlyStart() const;
    // Whether the next call is better drawn at once (nothing may be kept):
    // while every run draws one or two calls (a frame and its text, row by
    // row), keeping them only costs; now and then they are kept again.
    bool drawNextAtOnce();
    // Begins drawing the kept calls, and those kept later, in strips of
    // `image` (which `painter` paints, idle until run), when that pays and
    // nothing else draws in strips at the moment; run finishes them.
    void startEarly(QImage& image, const QPainter& painter);
    // Draws the kept calls on `image` and forgets them: in strips when they
    // are work enough on a tall enough picture, else one after another
    // on `painter` (active on `image`), as drawing them at once would have.
    void run(QImage& image, QPainter& painter);

private:
    struct Entry {
        int top, bottom;
        QPainter::CompositionMode mode;
        Op op;
    };
    struct Live;
    void handOver();
    void finishLive();
    std::vector<Entry> ops_;
    std::unique_ptr<Live> live_;
    bool triedEarly_ = false;
    double work_ = 0;  // of the calls kept since the last run
    int smallRuns_ = 0;   // runs in a row that drew one or two calls
    int atOnceLeft_ = 0;  // calls still to be drawn at once
    // Where the last run begun early found its strips' work alike, for the
    // next one (a redraw resembles the one before).
    std::vector<int> lastEdges_;
};
}  // namespace gdi
