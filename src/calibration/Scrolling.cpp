// Scrolling the map window: the scroll bars' change handlers move the clip
// window over the level picture, show it and redraw the calibration; while
// a thumb is dragged only a quick preview of the picture is painted.
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/ViewMapping.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/UiHost.h"

#include <cmath>
#include <cstdlib>

namespace tiklon {

namespace {

// The failure the change handlers cure with one view rebuild: the shown
// picture could not be cut out of the level picture.
constexpr int kErrClipFailed = 32015;

// One direction of scrolling.
struct Direction {
    bool across;
    ui::Tagged<QScrollBar>* bar(forms::Map& m) const { return across ? m.HScroller : m.VScroller; }
    float unit(const forms::Map& m) const { return across ? m.Xunit : m.Yunit; }
    int& origin(gdi::PictureClip& c) const { return across ? c.ClipX : c.ClipY; }
    int extent(const gdi::PictureClip& c) const { return across ? c.ClipWidth : c.ClipHeight; }
    int size(const gdi::PictureClip& c) const { return across ? c.Width() : c.Height(); }
    QString title() const
    {
        return across ? QStringLiteral("Horizontales Scrolling") : QStringLiteral("Vertikales Scrolling");
    }
};

// The change handler's failure handling: one failure 32015 per run is cured
// by a view rebuild; any other asks whether to go on.
class Trap {
public:
    explicit Trap(Direction d) : d_(d) {}

    bool operator()(const std::function<void()>& body)
    {
        if (left_)
            return false;
        const std::optional<vb::VbError> error = vb::attempt(body);
        if (!error)
            return true;
        if (error->number() == kErrClipFailed && !rebuilt_) {
            rebuilt_ = true;
            vb::ignoreErrors([] { Update_MapView(); });
            return true;
        }
        vb::nMsgAnswer = vb::MsgBox(error->description(), ui::vbOKCancel + ui::vbInformation, d_.title());
        left_ = vb::nMsgAnswer != ui::vbOK;
        return !left_;
    }
    bool left() const { return left_; }

private:
    Direction d_;
    bool rebuilt_ = false;
    bool left_ = false;
};

void change(Direction d)
{
    forms::Map& m = *Map;
    ui::Tagged<QScrollBar>* bar = d.bar(m);
    if (bar->Tag == QLatin1String("-1"))
        return;
    // The vertical bar moves the view also while it is hidden.
    if (d.across && bar->isHidden())
        return;
    Trap step(d);
    if (d.across) {
        step([&] {
            m.Line2->hide();
            m.Line1->hide();
        });
    }
    int previous = 0;
    step([&] { previous = d.origin(m.MapClip[m.kn]); });
    step([&] {
        m.XCross = 0;
        m.YCross = 0;
    });
    step([&] { d.origin(m.MapClip[m.kn]) = vb::CLng(double(bar->value()) * double(d.unit(m))); });
    bool stop = false;
    step([&] {
        gdi::PictureClip& level = m.MapClip[m.kn];
        if (d.origin(level) + d.extent(level) > d.size(level) || bar->value() == bar->maximum()) {
            // The far end shows the picture's edge exactly.
            int origin = d.size(level) - d.extent(level);
            if (d.across && origin < 1)
                origin = 1;
            // A clip taller than its picture starts at its top.
            if (!d.across && origin < 0)
                origin = 0;
            d.origin(level) = origin;
            bar->setSingleStep(1);
            if (!m.isVisible())
                stop = true;
        } else if (bar->value() == 0) {
            bar->setSingleStep(1);
        }
    });
    if (stop || step.left())
        return;
    if (!d.across) {
        step([&] {
            m.imgRfLine->hide();
            m.Text2->hide();
        });
    }
    step([&] {
        // Repeated small moves move further each time.
        gdi::PictureClip& level = m.MapClip[m.kn];
        if (std::abs(previous - d.origin(level)) < d.extent(level) / 3.0) {
            const int small = bar->singleStep() > 4000 ? 1 : bar->singleStep();
            bar->setSingleStep(mapview::doubledArrowStep(small));
        }
    });
    step([&] {
        if (m.ViewBr > 0 && m.ViewHo > 0)
            m.surface().setPicture(m.shownPart());
        m.update();
    });
    if (!d.across)
        step([&] { m.pic->hide(); });
    step([&] { (d.across ? m.SX : m.SY) = mapview::scrollOffset(d.origin(m.MapClip[m.kn]), m.Bzf); });
    step([] { Redraw_Map(); });
    if (!d.across) {
        step([] {
            if (forms::frmMDI::buttonTag(frmMDI->button(QStringLiteral("Lupe"))) == QLatin1String("ein"))
                Delete_Regions();
        });
    }
}

void track(Direction d)
{
    forms::Map& m = *Map;
    vb::ignoreErrors([&] { m.surface().setAutoRedraw(false); });
    vb::ignoreErrors([&] {
        // While the thumb is dragged the bar's value is still the old one.
        d.origin(m.MapClip[m.kn]) = vb::CLng(double(d.bar(m)->sliderPosition()) * double(d.unit(m)));
    });
    vb::ignoreErrors([&] {
        if (m.ViewBr > 0 && m.ViewHo > 0)
            m.surface().PaintPicture(m.shownPart(), 0, 0, m.ViewBr, m.ViewHo);
    });
    m.update();
}

constexpr Direction kAcross{true};
constexpr Direction kDown{false};

}  // namespace

}  // namespace tiklon

namespace tiklon::forms {

QImage Map::shownPart() const
{
    const gdi::PictureClip& level = MapClip[kn];
    // Magnified, a map pixel becomes a block of whole window pixels (the
    // view's odd last pixel stays empty), so a point is placed on the pixel
    // it shows.
    const bool magnified = Bzm < 1;
    const QSize target = magnified ? QSize(vb::CLng(level.ClipWidth / Bzm), vb::CLng(level.ClipHeight / Bzm))
                                   : QSize(ViewBr, ViewHo);
    QImage picture;
    try {
        picture = level.clipStretched(QRect(level.ClipX, level.ClipY, level.ClipWidth, level.ClipHeight), target,
                                      magnified ? gdi::StretchQuality::Coarse : gdi::StretchQuality::Fine);
    } catch (const vb::VbError&) {
    } catch (const std::bad_alloc&) {
    }
    if (picture.isNull())
        throw vb::VbError(kErrClipFailed, QStringLiteral("Bildausschnitt kann nicht erstellt werden."));
    return picture;
}

void Map::HScroller_Scroll()
{
    track(kAcross);
}

void Map::VScroller_Scroll()
{
    track(kDown);
}

void Map::HScroller_Change()
{
    change(kAcross);
}

void Map::VScroller_Change()
{
    change(kDown);
}

}  // namespace tiklon::forms
