// The rules both programs' map windows follow when they lay out the view
// and scroll it: the scroll bars' room, the window's outer size for a given
// inner size, the clip origin a scroll position gives, the shown part of a
// level picture, and the error handling of the layout's steps and of the
// scroll bars' change handlers. Each program keeps its own sequence of
// steps; these are the pieces whose logic is the same in both.
#pragma once

#include "platform/gdi/MapClip.h"

#include <QString>

#include <functional>
#include <optional>

class QScrollBar;
class QWidget;

namespace gdi {
class Surface;
}

namespace mapview {

// Room a shown scroll bar takes, window pixels.
inline constexpr int kScrollBarRoom = 20;
// Level pixels the picture may overflow the window before a bar is shown.
inline constexpr int kOverflowTolerance = 3;
// The failure the scroll handlers cure with one view rebuild: the shown
// picture could not be taken out of the level picture.
inline constexpr int kErrClipFailed = 32015;

// --- view layout ---------------------------------------------------------------

// Cancel in a layout step's error box: the layout ends at once.
struct LayoutCancelled
{
};

// Runs one step of the view layout. A window that cannot be sized while
// maximised or minimised (error 384) is made normal; any other failure asks
// with OK and Cancel whether to go on, and Cancel throws LayoutCancelled.
// The answer goes to `answer` when given.
void layoutStep(QWidget* window, const std::function<void()>& body, int* answer = nullptr);

// The outer width (height) in twips that gives `window` an inner width
// (height) of `pixels`: the frame is counted exactly, so a picture shown
// without a scroll bar is neither cut nor given a bar by a rounded share.
double outerForInnerWidth(QWidget* window, double pixels);
double outerForInnerHeight(QWidget* window, double pixels);

// The first, tolerant decision on the scroll bars from the picture's
// overflow over the window (level pixels) each way; true when either
// reservation changed, so that the layout takes another pass.
bool reserveScrollBars(double overflowX, double overflowY, int& ScrBrX, int& ScrBrY);

// The clip origin (level pixels) a scroll bar of positions 0 to 100 gives:
// 100 the far edge exactly; otherwise position × unit, pulled back where the
// rest of the picture would not fill the `client` window pixels; never below 0.
int clipOriginForBar(int position, float unit, int pictureSize, int clipExtent, float Bzm, int client);

// The clip of a level picture stretched to `target`. A picture that cannot
// be made (no memory, empty clip) is failure kErrClipFailed.
QImage stretchedClip(const gdi::PictureClip& level, QSize target, gdi::StretchQuality quality);

// --- scrolling -------------------------------------------------------------------

// One direction of scrolling: the horizontal or the vertical counterparts
// of a map window (any window with HScroller, VScroller, Xunit, Yunit).
struct ScrollDirection
{
    bool across;
    template <class Window> QScrollBar* bar(Window& m) const
    {
        return across ? static_cast<QScrollBar*>(m.HScroller) : static_cast<QScrollBar*>(m.VScroller);
    }
    template <class Window> float unit(const Window& m) const { return across ? m.Xunit : m.Yunit; }
    int& origin(gdi::PictureClip& c) const { return across ? c.ClipX : c.ClipY; }
    int extent(const gdi::PictureClip& c) const { return across ? c.ClipWidth : c.ClipHeight; }
    int size(const gdi::PictureClip& c) const { return across ? c.Width() : c.Height(); }
    QString title() const;
};

// The error trap of a scroll bar's change handler: one failure
// kErrClipFailed per run is cured by `rebuild` (the view rebuild); any other
// failure shows `text` of its description with OK and Cancel, and Cancel
// leaves the handler (every later step is skipped).
class ScrollTrap
{
public:
    ScrollTrap(ScrollDirection direction, std::function<void()> rebuild,
        std::function<QString(const QString&)> text, int* answer = nullptr);

    // Runs a step unless the handler has been left; false once left.
    bool operator()(const std::function<void()>& body);
    bool left() const { return left_; }

private:
    ScrollDirection direction_;
    std::function<void()> rebuild_;
    std::function<QString(const QString&)> text_;
    int* answer_;
    bool rebuilt_ = false;
    bool left_ = false;
};

// While a thumb is dragged: `origin` follows the thumb's position (the
// bar's value is still the old one) and `preview` is painted over the
// `view` of `window`, without persistent drawing. Failures are ignored.
void previewThumb(QWidget* window, gdi::Surface& surface, QScrollBar* bar, float unit, int& origin,
    QSize view, const std::function<QImage()>& preview);

} // namespace mapview
