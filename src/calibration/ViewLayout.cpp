// The map view layout, Update_MapView: fits the map window to the picture
// at the current zoom, decides the scroll bars and the clip window of the
// shown level picture, shows the clip stretched to the view and has the
// calibration redrawn when the map window's tag asks for it.
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/ViewMapping.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <cmath>
#include <functional>

namespace tiklon {

namespace {

constexpr int kBar = 20;  // room of a scroll bar, window pixels
constexpr int kTolerance = 3;  // pixels the picture may overflow before the first estimate keeps room
constexpr int kMaxPasses = 2;
constexpr int kErrCantSize = 384;
const gdi::VbColor kLightGrey = gdi::vbRGB(192, 192, 192);

long rnd(double v)
{
    return vb::CLng(v);
}

// Cancel in the failure message leaves the layout at once.
struct Cancelled {};

class Layout {
public:
    Layout() : m(*Map), main(*frmMDI) {}

    void run();

private:
    forms::Map& m;
    forms::frmMDI& main;
    long ox = 0;
    long oy = 0;
    bool stable = true;

    gdi::PictureClip& clip() { return m.MapClip[m.kn]; }
    double picW() { return clip().Width(); }
    double picH() { return clip().Height(); }
    int clientW() { return m.width(); }
    int clientH() { return m.height(); }
    double tpX() { return ui::twipsPerPixelX(&m); }
    double tpY() { return ui::twipsPerPixelY(&m); }
    int areaW() { return ui::innerWidthTwips(main.mdiArea); }
    int areaH() { return ui::innerHeightTwips(main.mdiArea); }
    // The outer size that gives the window a client size of `pixels`.
    // The frame and caption are counted exactly: a share of the outer size
    // would leave a small picture a few pixels short and give it scroll bars.
    double outerForClientW(double pixels) { return pixels * tpX() + (ui::formWidth(&m) - ui::innerWidthTwips(&m)); }
    double outerForClientH(double pixels) { return pixels * tpY() + (ui::formHeight(&m) - ui::innerHeightTwips(&m)); }

    void step(const std::function<void()>& body);
    bool pass();
    void finish();
};

void Layout::step(const std::function<void()>& body)
{
    const std::optional<vb::VbError> error = vb::attempt(body);
    if (!error)
        return;
    if (error->number() == kErrCantSize) {
        // A window that cannot be sized while maximised or minimised is
        // made normal; the next step follows.
        vb::ignoreErrors([&] { ui::setWindowState(&m, ui::vbNormal); });
        return;
    }
    vb::nMsgAnswer = vb::MsgBox(error->description(), ui::vbOKCancel + ui::vbExclamation,
                                vb::errorReportTitle(2021));
    if (vb::nMsgAnswer != ui::vbOK)
        throw Cancelled{};
}

void Layout::run()
{
    for (int passes = 1; passes <= kMaxPasses; ++passes) {
        if (!pass())
            break;
    }
    finish();
}

// One pass; true when it asks for another.
bool Layout::pass()
{
    stable = true;
    step([&] {
        ui::setMousePointer(&m, ui::vbHourglass);
        ui::setScreenMousePointer(ui::vbHourglass);
    });
    step([&] { m.surface().setBackColor(kLightGrey); });
    step([&] { m.NeuSize = false; });
    step([&] {
        if (m.Bzf == 0)
            m.Bzf = 1;
        if (m.Bzf < 1) {
            m.Bzm = m.Bzf;
            m.kn = 0;
        } else {
            m.Bzm = 1;
        }
    });
    step([&] {
        ox = rnd(picW() - clientW() * double(m.Bzm));
        oy = rnd(picH() - clientH() * double(m.Bzm));
    });
    step([&] {
        const int keptX = m.ScrBrX;
        const int keptY = m.ScrBrY;
        m.ScrBrX = ox > kTolerance ? kBar : 0;
        m.ScrBrY = oy > kTolerance ? kBar : 0;
        if (m.ScrBrX != keptX || m.ScrBrY != keptY)
            stable = false;
    });

    // Refit when the picture fits the view (within the tolerance) at least
    // one way: the window moves to the area's corner and takes the
    // picture's size at the display scale, at most the area's.
    if (ox <= kTolerance || oy <= kTolerance) {
        step([&] { ui::setFormLeft(&m, 0); });
        step([&] { ui::setFormTop(&m, 0); });
        step([&] { ui::setFormWidth(&m, areaW()); });
        step([&] {
            if (ui::WindowState(&m) == ui::vbMaximized)
                ui::setWindowState(&m, ui::vbNormal);
        });
        step([&] { ui::setFormWidth(&m, std::min<double>(outerForClientW(picW() / m.Bzm), areaW())); });
        step([&] { ui::setFormHeight(&m, std::min<double>(outerForClientH(picH() / m.Bzm), areaH())); });
    }

    // The final reservations, exact, on the size the window has now.
    step([&] {
        m.ScrBrX = clientW() * m.Bzm >= float(picW()) ? 0 : kBar;
        m.ScrBrY = clientH() * m.Bzm >= float(picH()) ? 0 : kBar;
    });
    step([&] { m.pic->hide(); });

    // Across without a scroll bar: the window takes the picture's width.
    if (m.ScrBrX == 0) {
        step([&] {
            m.HScroller->hide();
            clip().ClipX = 0;
        });
        step([&] {
            if (main.mnuZoomBreite->Checked())
                ui::setFormWidth(&m, areaW());
            else
                ui::setFormWidth(&m, outerForClientW(picW() / m.Bzm));
        });
        step([&] {
            const double w = picW() / m.Bzm;
            if (w < clientW())
                ui::setFormWidth(&m, ui::formWidth(&m) - ui::innerWidthTwips(&m) + w * tpX());
        });
        step([&] { clip().ClipWidth = int(picW()); });
        step([&] {
            const double wanted = double(rnd(ui::formWidth(&m) + m.ScrBrY * tpX()));
            ui::setFormWidth(&m, wanted < areaW() ? wanted : areaW());
        });
        step([&] { m.ViewBr = int(rnd(clientW() - m.ScrBrY)); });
    }

    // Down without a scroll bar: the window takes the picture's height.
    if (m.ScrBrY == 0) {
        step([&] {
            m.VScroller->hide();
            clip().ClipY = 0;
        });
        double frame = 0;
        step([&] { frame = double(rnd(ui::formHeight(&m) - ui::innerHeightTwips(&m))); });
        step([&] { ui::setFormHeight(&m, (picH() / m.Bzm + m.ScrBrX) * tpY() + frame); });
        step([&] {
            const double h = picH() / m.Bzm + m.ScrBrX;
            if (std::floor(h) < clientH())
                ui::setFormHeight(&m, ui::formHeight(&m) - ui::innerHeightTwips(&m) + h * tpY());
        });
        step([&] { clip().ClipHeight = int(picH()); });
        step([&] {
            m.ViewHo = int(rnd(picH() / m.Bzm));
            if (main.mnuZoomHoehe->Checked())
                m.ViewHo = int(rnd(clientH() - m.ScrBrX));
        });
    }

    // Across with a scroll bar: the clip follows the bar's position.
    if (m.ScrBrX != 0) {
        step([&] { m.HScroller->show(); });
        step([&] {
            if (clientW() > kBar)
                m.HScroller->setGeometry(0, clientH() - kBar, clientW() - m.ScrBrY, kBar);
            else
                m.HScroller->move(0, clientH() - kBar);
        });
        step([&] { clip().ClipWidth = int(rnd((clientW() - m.ScrBrY) * double(m.Bzm))); });
        // Scroll units from the clip width now in force, so that the scroll
        // range covers the picture after a zoom change too.
        step([&] { m.Xunit = float(picW() - clip().ClipWidth) / 100.0f; });
        step([&] { m.ViewBr = int(rnd(clientW() - m.ScrBrY)); });
        step([&] {
            long p;
            if (m.HScroller->value() == 100) {
                p = long(picW()) - clip().ClipWidth;
            } else {
                p = rnd(double(m.Xunit) * m.HScroller->value());
                if ((picW() - p) / m.Bzm < clientW())
                    p = rnd(picW() - clientW() * double(m.Bzm));
            }
            clip().ClipX = int(std::max(0L, p));
        });
    }

    // Down with a scroll bar.
    if (m.ScrBrY != 0) {
        step([&] { m.VScroller->show(); });
        step([&] {
            if (clientH() > kBar)
                m.VScroller->setGeometry(clientW() - kBar, 0, kBar, clientH() - m.ScrBrX);
            else
                m.VScroller->move(clientW() - kBar, 0);
        });
        step([&] { clip().ClipHeight = int(rnd((clientH() - m.ScrBrX) * double(m.Bzm))); });
        step([&] { m.Yunit = float(picH() - clip().ClipHeight) / 100.0f; });
        step([&] { m.ViewHo = int(rnd(clientH() - m.ScrBrX)); });
        step([&] {
            long p;
            if (m.VScroller->value() == 100) {
                p = long(picH()) - clip().ClipHeight;
            } else {
                p = rnd(double(m.Yunit) * m.VScroller->value());
                if ((picH() - p) / m.Bzm < clientH())
                    p = rnd(picH() - clientH() * double(m.Bzm));
            }
            clip().ClipY = int(std::max(0L, p));
        });
    }

    if (!stable)
        return true;
    if (m.HScroller->isVisible() && areaW() > ui::formWidth(&m))
        return true;
    return m.VScroller->isVisible() && areaH() > ui::formHeight(&m);
}

void Layout::finish()
{
    step([&] {
        gdi::Surface& surface = m.surface();
        surface.setPicture(QImage());
        surface.Cls();
        surface.setAutoRedraw(false);
    });
    step([&] { m.NeuSize = true; });
    step([&] {
        m.ShapeX = clip().ClipX;
        m.ShapeY = clip().ClipY;
        m.SX = mapview::scrollOffset(clip().ClipX, m.Bzf);
        m.SY = mapview::scrollOffset(clip().ClipY, m.Bzf);
    });
    step([&] {
        // The clip stretched to the view: above 100 % the picture is
        // magnified as the overlay and the clicks are.
        if (m.ViewBr <= 0 || m.ViewHo <= 0)
            return;
        m.surface().setPicture(m.shownPart());
    });
    m.update();
    step([&] {
        if (m.Tag == QLatin1String("Map"))
            Redraw_Map();
    });
    step([&] {
        ui::setMousePointer(&m, ui::vbDefault);
        ui::setScreenMousePointer(ui::vbDefault);
    });
}

}  // namespace

void Update_MapView()
{
    if (!Map.loaded())
        return;
    forms::Map& m = *Map;
    if (!m.isVisible() || ui::WindowState(&m) == ui::vbMinimized)
        return;
    // Without a picture there is nothing to lay out: the window would
    // shrink to its frame.
    const int shown = m.Bzf != 0 && m.Bzf < 1 ? 0 : m.kn;
    try {
        if (m.MapClip[0].isEmpty() || m.MapClip[shown].isEmpty())
            return;
        Layout().run();
    } catch (const Cancelled&) {
    } catch (const vb::VbError&) {
    }
}

}  // namespace tiklon
