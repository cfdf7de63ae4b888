#include "platform/gdi/SurfaceStrips.h"

#include "platform/gdi/PixelSpans.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>

namespace gdi {

namespace {

// 0: as many strips as pay; otherwise that many whatever the picture (tests).
int forcedStrips = 0;

// A few threads: the machine runs other work too, and every strip a shape
// reaches builds and flattens that shape again.
constexpr int kMostThreads = 4;
constexpr int kStripsPerThread = 1;
// Fewer calls are drawn at once: handing them over costs more than they do.
constexpr size_t kFewestCalls = 64;
constexpr int kFewestStripRows = 64;

QThreadPool& stripThreads()
{
    static QThreadPool pool;
    static const bool ready = [] {
        pool.setMaxThreadCount(kMostThreads - 1);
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

StripPlan stripPlan(size_t calls, int height)
{
    if (forcedStrips > 0) {
        const int strips = std::clamp(forcedStrips, 1, std::max(1, height));
        return {strips, std::min(strips, kMostThreads)};
    }
    if (calls < kFewestCalls)
        return {1, 1};
    const int threads = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
    return {std::clamp(height / kFewestStripRows, 1, threads * kStripsPerThread), threads};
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

void StripQueue::add(int top, int bottom, QPainter::CompositionMode mode, Op op)
{
    ops_.push_back(Entry{top, bottom, mode, std::move(op)});
}

void StripQueue::run(QImage& image, QPainter& painter)
{
    // Forgotten however the drawing ends; the room stays for the next ones
    // (a redraw of texts with frames keeps and draws one or two at a time).
    struct Forget {
        std::vector<Entry>& ops;
        ~Forget() { ops.clear(); }
    } forget{ops_};
    const std::vector<Entry>& ops = ops_;
    const bool strips = directPixelWrites() && image.format() == QImage::Format_RGB32 && image.isDetached() &&
                        painter.isActive() && !painter.hasClipping() && painter.transform().isIdentity();
    const StripPlan plan = strips ? stripPlan(ops.size(), image.height()) : StripPlan{1, 1};
    if (plan.strips <= 1) {
        DrawCanvas c{painter, &image, image.rect(), false};
        for (const Entry& e : ops) {
            painter.setCompositionMode(e.mode);
            e.op(c);
        }
        return;
    }
    // Strips of about the same work: each row weighs as many calls as reach
    // it (a shape's rows cost about alike).
    const int h = image.height();
    std::vector<int> edges(size_t(plan.strips) + 1, h);
    {
        std::vector<qint64> starts(size_t(h) + 1, 0);
        for (const Entry& e : ops) {
            if (e.bottom < 0 || e.top >= h || e.bottom < e.top)
                continue;
            ++starts[size_t(std::max(e.top, 0))];
            --starts[size_t(std::min(e.bottom, h - 1)) + 1];
        }
        qint64 total = 0, reaching = 0;
        for (int y = 0; y < h; ++y) {
            reaching += starts[size_t(y)];
            total += 1 + reaching;
        }
        qint64 sum = 0;
        reaching = 0;
        int k = 1;
        edges[0] = 0;
        for (int y = 0; y < h && k < plan.strips; ++y) {
            reaching += starts[size_t(y)];
            sum += 1 + reaching;
            while (k < plan.strips && sum * plan.strips >= total * k)
                edges[size_t(k++)] = y + 1;
        }
        // Each strip at least a row.
        for (int i = 1; i < plan.strips; ++i)
            edges[size_t(i)] = std::clamp(edges[size_t(i)], edges[size_t(i) - 1] + 1, h - (plan.strips - i));
    }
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
