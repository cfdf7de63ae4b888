#include "platform/gdi/SurfaceStrips.h"

#include "platform/gdi/PixelSpans.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <latch>

namespace gdi {

namespace {

// 0: as many strips as pay; otherwise that many whatever the picture (tests).
int forcedStrips = 0;

// A few threads: the machine runs other work too, and every strip a shape
// reaches builds and flattens that shape again.
constexpr int kMostStrips = 4;
// Fewer calls are drawn at once: handing them over costs more than they do.
constexpr size_t kFewestCalls = 64;
constexpr int kFewestStripRows = 128;

QThreadPool& stripThreads()
{
    static QThreadPool pool;
    static const bool ready = [] {
        pool.setMaxThreadCount(kMostStrips - 1);
        pool.setExpiryTimeout(-1);  // kept for the next redraw
        return true;
    }();
    Q_UNUSED(ready);
    return pool;
}

int stripCount(size_t calls, int height)
{
    if (forcedStrips > 0)
        return std::clamp(forcedStrips, 1, std::max(1, height));
    if (calls < kFewestCalls)
        return 1;
    const int threads = std::min(kMostStrips, QThread::idealThreadCount());
    return std::clamp(height / kFewestStripRows, 1, std::max(1, threads));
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
    // Taken out first: whatever the calls do, none finds itself kept still.
    std::vector<Entry> ops;
    ops.swap(ops_);
    const bool strips = directPixelWrites() && image.format() == QImage::Format_RGB32 && image.isDetached() &&
                        painter.isActive() && !painter.hasClipping() && painter.transform().isIdentity();
    const int count = strips ? stripCount(ops.size(), image.height()) : 1;
    if (count <= 1) {
        DrawCanvas c{painter, &image, image.rect(), false};
        for (const Entry& e : ops) {
            painter.setCompositionMode(e.mode);
            e.op(c);
        }
        return;
    }
    const int h = image.height();
    auto rowsOf = [&](int i) {
        const int top = int(qint64(h) * i / count), bottom = int(qint64(h) * (i + 1) / count);
        return QRect(0, top, image.width(), bottom - top);
    };
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
    auto drawStrip = [&](int i) {
        try {
            // A picture object of its own over the same pixels: a painter
            // paints one picture object at a time.
            QImage view(const_cast<uchar*>(image.constBits()), image.width(), image.height(), image.bytesPerLine(),
                        image.format());
            const QRect rows = rowsOf(i);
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
    std::latch done(count - 1);
    for (int i = 1; i < count; ++i)
        stripThreads().start([&drawStrip, &done, i] {
            drawStrip(i);
            done.count_down();
        });
    drawStrip(0);
    done.wait();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace gdi
