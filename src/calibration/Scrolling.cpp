// Scrolling the map window: the scroll bars' change handlers move the clip
// window over the level picture, show it and redraw the calibration; while
// a thumb is dragged only a quick preview of the picture is painted.
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/LineControl.h"
#include "common/MapViewRules.h"
#include "common/ViewMapping.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/UiHost.h"

#include <cmath>
#include <cstdlib>

namespace tiklon {

namespace {

using Direction = mapview::ScrollDirection;

void change(Direction d)
{
    forms::Map& m = *Map;
    QScrollBar* bar = d.bar(m);
    if ((d.across ? m.HScroller : m.VScroller)->Tag == QLatin1String("-1"))
        return;
    // The vertical bar moves the view also while it is hidden.
    if (d.across && bar->isHidden())
        return;
    // The failure's own description is shown; the answer is kept.
    mapview::ScrollTrap step(d, [] { Update_MapView(); }, [](const QString& text) { return text; },
                             &vb::nMsgAnswer);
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
    mapview::previewThumb(&m, m.surface(), d.bar(m), d.unit(m), d.origin(m.MapClip[m.kn]),
                          QSize(m.ViewBr, m.ViewHo), [&m] { return m.shownPart(); });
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
    return mapview::stretchedClip(level, target, magnified ? gdi::StretchQuality::Coarse : gdi::StretchQuality::Fine);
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
