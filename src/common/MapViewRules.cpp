/*
 * Does the arithmetic of scroll bars and clips, and runs the caller's steps under an error policy.
 * Steps arrive as callables and go through vb::attempt, which hands a failure back as a value; it
 * is then cured, shown in a message box or ignored. A clip failure raised in stretchedClip is
 * recognised by its number in ScrollTrap, which calls the rebuild. Only ScrollTrap keeps state, so
 * one object must serve a whole handler run.
 */
#include "common/MapViewRules.h"

#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <new>

namespace mapview {

namespace {

constexpr int kErrCantSize = 384;

} // namespace

void layoutStep(QWidget* window, const std::function<void()>& body, int* answer)
{
    const std::optional<vb::VbError> error = vb::attempt(body);
    if (!error)
        return;
    // The failed step is not run again once the window is normal; the layout goes on with its next
    // step.
    if (error->number() == kErrCantSize) {
        vb::ignoreErrors([&] { ui::setWindowState(window, ui::vbNormal); });
        return;
    }
    const int given
        = vb::MsgBox(error->description(), ui::vbOKCancel + ui::vbExclamation, vb::errorReportTitle(2021));
    if (answer)
        *answer = given;
    if (given != ui::vbOK)
        throw LayoutCancelled {};
}

double outerForInnerWidth(QWidget* window, double pixels)
{
    // Outer minus inner width is the frame in twips, so only the wanted pixels need converting.
    return pixels * ui::twipsPerPixelX(window) + (ui::formWidth(window) - ui::innerWidthTwips(window));
}

double outerForInnerHeight(QWidget* window, double pixels)
{
    return pixels * ui::twipsPerPixelY(window) + (ui::formHeight(window) - ui::innerHeightTwips(window));
}

bool reserveScrollBars(double overflowX, double overflowY, int& ScrBrX, int& ScrBrY)
{
    const int keptX = ScrBrX;
    const int keptY = ScrBrY;
    // The comparison is strict: an overflow of 3 reserves nothing, one of 4 reserves 20.
    ScrBrX = overflowX > kOverflowTolerance ? kScrollBarRoom : 0;
    ScrBrY = overflowY > kOverflowTolerance ? kScrollBarRoom : 0;
    return ScrBrX != keptX || ScrBrY != keptY;
}

int clipOriginForBar(int position, float unit, int pictureSize, int clipExtent, float Bzm, int client)
{
    long origin;
    if (position == 100) {
        origin = long(pictureSize) - clipExtent;
    } else {
        origin = vb::CLng(double(unit) * position);
        // With a picture of 1000, unit 8, position 50, Bzm 2 and client 400, the origin starts at
        // 400. The remaining 600 fill only 300 window pixels, so it moves back to 1000 - 800 =
        // 200.
        if ((double(pictureSize) - origin) / Bzm < client)
            origin = vb::CLng(pictureSize - client * double(Bzm));
    }
    return int(std::max(0L, origin));
}

QImage stretchedClip(const gdi::PictureClip& level, QSize target, gdi::StretchQuality quality)
{
    QImage picture;
    try {
        picture = level.clipStretched(
            QRect(level.ClipX, level.ClipY, level.ClipWidth, level.ClipHeight), target, quality);
    } catch (const vb::VbError&) {
    } catch (const std::bad_alloc&) {
    }
    // Both caught failures leave the picture null, so this one test covers them and an empty
    // result alike.
    if (picture.isNull())
        throw vb::VbError(kErrClipFailed, QStringLiteral("Bildausschnitt kann nicht erstellt werden."));
    return picture;
}

QString ScrollDirection::title() const
{
    return across ? QStringLiteral("Horizontales Scrolling") : QStringLiteral("Vertikales Scrolling");
}

ScrollTrap::ScrollTrap(ScrollDirection direction, std::function<void()> rebuild,
    std::function<QString(const QString&)> text, int* answer)
    : direction_(direction)
    , rebuild_(std::move(rebuild))
    , text_(std::move(text))
    , answer_(answer)
{
}

bool ScrollTrap::operator()(const std::function<void()>& body)
{
    if (left_)
        return false;
    const std::optional<vb::VbError> error = vb::attempt(body);
    if (!error)
        return true;
    if (error->number() == kErrClipFailed && !rebuilt_) {
        // Set before the rebuild runs, so a second clip failure in the same run reaches the
        // message box. The failed step itself is not repeated, yet true lets the later ones run.
        rebuilt_ = true;
        vb::ignoreErrors(rebuild_);
        return true;
    }
    const int given
        = vb::MsgBox(text_(error->description()), ui::vbOKCancel + ui::vbInformation, direction_.title());
    if (answer_)
        *answer_ = given;
    left_ = given != ui::vbOK;
    return !left_;
}

void previewThumb(QWidget* window, gdi::Surface& surface, QScrollBar* bar, float unit, int& origin,
    QSize view, const std::function<QImage()>& preview)
{
    // Each step is guarded on its own, so a failure in one still lets the next run and the window
    // update.
    vb::ignoreErrors([&] { surface.setAutoRedraw(false); });
    vb::ignoreErrors([&] { origin = vb::CLng(double(bar->sliderPosition()) * double(unit)); });
    vb::ignoreErrors([&] {
        if (view.width() > 0 && view.height() > 0)
            surface.PaintPicture(preview(), 0, 0, view.width(), view.height());
    });
    window->update();
}

} // namespace mapview
