#include "platform/gdi/SurfaceStrips.h"

#include "platform/gdi/PixelSpans.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <latch>
#include <mutex>

namespace gdi {

namespace {

// 0: as many strips as pay; otherwise that many whatever the picture (tests).
int forcedStrips = 0;

// A few threads: the machine runs other work too, and every strip a shape
// reaches builds and flattens that shape again.
constexpr int kMostThreads = 4;
// Less work is drawn on one thread: handing it over costs more than it
// takes (a grid of small square outlines, a few framed texts). About the
// pixels of a large window.
constexpr double kLeastWork = 1.5e6;
constexpr int kFewestStripRows = 64;

QThreadPool& stripThreads()
{
    static QThreadPool pool;
    static const bool ready = [] {
        pool.setMaxThreadCount(kMostThreads);
        pool.setExpiryTimeout(-1);  // kept for the next redraw
        return true;
    }();
    Q_UNUSED(ready);
    return pool;
}

struct StripPlan {
    int strips;
    int threads;
};

StripPlan stripPlan(double work, int height)
{
    if (forcedStrips > 0) {
        const int strips = std::clamp(forcedStrips, 1, std::max(1, height));
        return {strips, std::min(strips, kMostThreads)};
    }
    if (work < kLeastWork)
        return {1, 1};
    const int threads = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
    return {std::clamp(height / kFewestStripRows, 1, threads), threads};
}

}  // namespace

void setDrawStrips(int strips)
{
    forcedStrips = std::max(0, strips);
}

QImage* directImage(const DrawCanvas& c)
{
    if (c.strip)
        return directPixelWrites() ? c.image : nullptr;
    return directTarget(c.p, c.image);
}

namespace {

// Strips of about the same work: each row weighs as many calls as reach it
// (a shape's rows cost about alike). forEachRows(f) calls f(top, bottom) for
// every call.
template <class ForEachRows>
std::vector<int> balancedEdges(int h, int strips, ForEachRows&& forEachRows)
{
    std::vector<int> edges(size_t(strips) + 1, h);
    std::vector<qint64> starts(size_t(h) + 1, 0);
    forEachRows([&](int top, int bottom) {
        if (bottom < 0 || top >= h || bottom < top)
            return;
        ++starts[size_t(std::max(top, 0))];
        --starts[size_t(std::min(bottom, h - 1)) + 1];
    });
    qint64 total = 0, reaching = 0;
    for (int y = 0; y < h; ++y) {
        reaching += starts[size_t(y)];
        total += 1 + reaching;
    }
    qint64 sum = 0;
    reaching = 0;
    int k = 1;
    edges[0] = 0;
    for (int y = 0; y < h && k < strips; ++y) {
        reaching += starts[size_t(y)];
        sum += 1 + reaching;
        while (k < strips && sum * strips >= total * k)
            edges[size_t(k++)] = y + 1;
    }
    // Each strip at least a row.
    for (int i = 1; i < strips; ++i)
        edges[size_t(i)] = std::clamp(edges[size_t(i)], edges[size_t(i) - 1] + 1, h - (strips - i));
    return edges;
}

std::vector<int> evenEdges(int h, int strips)
{
    std::vector<int> edges(size_t(strips) + 1);
    for (int i = 0; i <= strips; ++i)
        edges[size_t(i)] = int(qint64(h) * i / strips);
    return edges;
}

// Whether the image may be drawn in strips at all: what the strips set
// must be what its painter would.
bool stripsAllowed(const QImage& image, const QPainter& painter)
{
    return directPixelWrites() && image.format() == QImage::Format_RGB32 && image.isDetached() &&
           painter.isActive() && !painter.hasClipping() && painter.transform().isIdentity();
}

// One run at a time draws on the strip threads: a run begun early holds them
// until it is finished, and another run waiting for them then would wait
// for ever.
std::atomic<bool> threadsTaken{false};

// A run begun early starts once this many calls are kept, and hands them to
// its strips this many at a time.
constexpr size_t kEarlyCalls = 128;
constexpr size_t kHandOverCalls = 64;
// After this many runs of one or two calls, this many are drawn at once.
constexpr int kSmallRuns = 16;
constexpr int kAtOnceCalls = 256;

}  // namespace

// A run begun early: the strips draw the calls handed over so far, batch by
// batch in the order kept, and wait for more until it is closed.
struct StripQueue::Live {
    uchar* bits = nullptr;
    int width = 0, height = 0;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_RGB32;
    std::vector<int> edges;
    std::mutex lock;
    std::condition_variable more;
    std::vector<std::shared_ptr<const std::vector<Entry>>> batches;  // under lock
    bool closed = false;                                              // under lock
    std::vector<std::exception_ptr> failures;
    std::latch done;
    explicit Live(int strips) : failures(size_t(strips)), done(strips) {}
};

StripQueue::StripQueue() = default;

StripQueue::~StripQueue()
{
    if (!live_)
        return;
    try {
        finishLive();
    } catch (...) {
    }
}

void StripQueue::add(int top, int bottom, double work, QPainter::CompositionMode mode, Op op)
{
    ops_.push_back(Entry{top, bottom, mode, std::move(op)});
    work_ += work;
    if (live_ && ops_.size() >= kHandOverCalls)
        handOver();
}

bool StripQueue::drawNextAtOnce()
{
    if (atOnceLeft_ <= 0 || !ops_.empty() || live_)
        return false;
    --atOnceLeft_;
    return true;
}

bool StripQueue::wantsEarlyStart() const
{
    return !live_ && !triedEarly_ && ops_.size() >= kEarlyCalls && (work_ >= kLeastWork || forcedStrips > 0);
}

void StripQueue::startEarly(QImage& image, const QPainter& painter)
{
    triedEarly_ = true;
    if (!stripsAllowed(image, painter))
        return;
    const StripPlan plan = stripPlan(work_, image.height());
    if (plan.strips <= 1)
        return;
    auto live = std::make_unique<Live>(plan.strips);
    live->bits = const_cast<uchar*>(image.constBits());
    live->width = image.width();
    live->height = image.height();
    live->bytesPerLine = image.bytesPerLine();
    live->format = image.format();
    live->edges = lastEdges_.size() == size_t(plan.strips) + 1 && lastEdges_.back() == image.height()
                      ? lastEdges_
                      : evenEdges(image.height(), plan.strips);
    if (threadsTaken.exchange(true))
        return;
    live_ = std::move(live);
    Live* run = live_.get();
    auto drawStrip = [run](int i) {
        try {
            // A picture object of its own over the same pixels: a painter
            // paints one picture object at a time.
            QImage view(run->bits, run->width, run->height, run->bytesPerLine, run->format);
            const QRect rows(0, run->edges[size_t(i)], run->width, run->edges[size_t(i) + 1] - run->edges[size_t(i)]);
            QPainter p(&view);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setClipRect(rows);
            DrawCanvas c{p, &view, rows, true};
            for (size_t next = 0;;) {
                std::shared_ptr<const std::vector<Entry>> batch;
                {
                    std::unique_lock<std::mutex> hold(run->lock);
                    run->more.wait(hold, [&] { return run->batches.size() > next || run->closed; });
                    if (run->batches.size() <= next)
                        break;
                    batch = run->batches[next++];
                }
                for (const Entry& e : *batch) {
                    if (e.bottom < rows.top() || e.top > rows.bottom())
                        continue;
                    p.setCompositionMode(e.mode);
                    e.op(c);
                }
            }
        } catch (...) {
            run->failures[size_t(i)] = std::current_exception();
        }
        run->done.count_down();
    };
    for (int i = 0; i < plan.strips; ++i) {
        try {
            stripThreads().start([drawStrip, i] { drawStrip(i); });
        } catch (...) {
            // A strip that cannot start counts as done; finishing reports it.
            run->failures[size_t(i)] = std::current_exception();
            for (int k = i; k < plan.strips; ++k)
                run->done.count_down();
            break;
        }
    }
    handOver();
}

void StripQueue::handOver()
{
    auto batch = std::make_shared<const std::vector<Entry>>(std::move(ops_));
    ops_ = std::vector<Entry>();
    ops_.reserve(kHandOverCalls);
    {
        std::lock_guard<std::mutex> hold(live_->lock);
        live_->batches.push_back(std::move(batch));
    }
    live_->more.notify_all();
}

void StripQueue::finishLive()
{
    std::exception_ptr lost;
    if (!ops_.empty()) {
        try {
            handOver();
        } catch (...) {
            lost = std::current_exception();
            ops_.clear();
        }
    }
    const std::unique_ptr<Live> run = std::move(live_);
    {
        std::lock_guard<std::mutex> hold(run->lock);
        run->closed = true;
    }
    run->more.notify_all();
    run->done.wait();
    threadsTaken = false;
    triedEarly_ = false;
    work_ = 0;
    lastEdges_ = balancedEdges(run->height, int(run->edges.size()) - 1, [&](auto&& rows) {
        for (const auto& batch : run->batches)
            for (const Entry& e : *batch)
                rows(e.top, e.bottom);
    });
    if (lost)
        std::rethrow_exception(lost);
    for (const std::exception_ptr& failure : run->failures)
        if (failure)
            std::rethrow_exception(failure);
}

void StripQueue::run(QImage& image, QPainter& painter)
{
    if (live_) {
        finishLive();
        return;
    }
    triedEarly_ = false;
    const double work = work_;
    work_ = 0;
    smallRuns_ = ops_.size() <= 2 ? smallRuns_ + 1 : 0;
    if (smallRuns_ >= kSmallRuns) {
        smallRuns_ = 0;
        atOnceLeft_ = kAtOnceCalls;
    }
    // Forgotten however the drawing ends; the room stays for the next ones
    // (a redraw of texts with frames keeps and draws one or two at a time).
    struct Forget {
        std::vector<Entry>& ops;
        ~Forget() { ops.clear(); }
    } forget{ops_};
    const std::vector<Entry>& ops = ops_;
    const StripPlan plan =
        stripsAllowed(image, painter) && !threadsTaken ? stripPlan(work, image.height()) : StripPlan{1, 1};
    if (plan.strips <= 1) {
        DrawCanvas c{painter, &image, image.rect(), false};
        for (const Entry& e : ops) {
            painter.setCompositionMode(e.mode);
            e.op(c);
        }
        return;
    }
    const std::vector<int> edges = balancedEdges(image.height(), plan.strips, [&](auto&& rows) {
        for (const Entry& e : ops)
            rows(e.top, e.bottom);
    });
    std::vector<std::exception_ptr> failures(static_cast<size_t>(plan.strips));
    auto drawStrip = [&](int i) {
        try {
            // A picture object of its own over the same pixels: a painter
            // paints one picture object at a time.
            QImage view(const_cast<uchar*>(image.constBits()), image.width(), image.height(), image.bytesPerLine(),
                        image.format());
            const QRect rows(0, edges[size_t(i)], image.width(), edges[size_t(i) + 1] - edges[size_t(i)]);
            QPainter p(&view);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setClipRect(rows);
            DrawCanvas c{p, &view, rows, true};
            for (const Entry& e : ops) {
                if (e.bottom < rows.top() || e.top > rows.bottom())
                    continue;
                p.setCompositionMode(e.mode);
                e.op(c);
            }
        } catch (...) {
            failures[size_t(i)] = std::current_exception();
        }
    };
    // Every thread takes the next strip left: a thread the machine holds
    // back leaves its share to the others.
    std::atomic<int> next{0};
    auto drawStrips = [&] {
        for (int i = next++; i < plan.strips; i = next++)
            drawStrip(i);
    };
    const int helpers = std::min(plan.threads, plan.strips) - 1;
    std::latch done(helpers);
    for (int i = 0; i < helpers; ++i)
        stripThreads().start([&drawStrips, &done] {
            drawStrips();
            done.count_down();
        });
    drawStrips();
    done.wait();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace gdi
