// The map view layout, Update_MapView: fits the map window to the picture
// at the current zoom, decides the scroll bars and the clip window of the
// shown level picture, shows the clip stretched to the view and has the
// calibration redrawn when the map window's tag asks for it.
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/MapViewRules.h"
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

using mapview::kScrollBarRoom;
constexpr int kMaxPasses = 2;
const gdi::VbColor kLightGrey = gdi::vbRGB(192, 192, 192);

long rnd(double v)
{
    return vb::CLng(v);
}

class Layout {
public:
    Layout() : m(*Map), main(*frmMDI) {}

    void run();

private:
    forms::Map& m;
    forms::frmMDI& main;
    // The cross of a point being placed outlasts the rebuild (a scroll to
    // the point's place): a press places only under it.
    const bool placing = ui::mousePointer(&m) == ui::vbCrosshair;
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
    double outerForClientW(double pixels) { return mapview::outerForInnerWidth(&m, pixels); }
    double outerForClientH(double pixels) { return mapview::outerForInnerHeight(&m, pixels); }

    // Cancel in a step's failure message leaves the layout at once.
    void step(const std::function<void()>& body) { mapview::layoutStep(&m, body, &vb::nMsgAnswer); }
    bool pass();
    void finish();
};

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
        if (mapview::reserveScrollBars(double(ox), double(oy), m.ScrBrX, m.ScrBrY))
            stable = false;
    });

    // Refit when the picture fits the view (within the tolerance) at least
    // one way: the window moves to the area's corner and takes the
    // picture's size at the display scale, at most the area's.
    if (ox <= mapview::kOverflowTolerance || oy <= mapview::kOverflowTolerance) {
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
        m.ScrBrX = clientW() * m.Bzm >= float(picW()) ? 0 : kScrollBarRoom;
        m.ScrBrY = clientH() * m.Bzm >= float(picH()) ? 0 : kScrollBarRoom;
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
            if (clientW() > kScrollBarRoom)
                m.HScroller->setGeometry(0, clientH() - kScrollBarRoom, clientW() - m.ScrBrY, kScrollBarRoom);
            else
                m.HScroller->move(0, clientH() - kScrollBarRoom);
        });
        step([&] { clip().ClipWidth = int(rnd((clientW() - m.ScrBrY) * double(m.Bzm))); });
        // Scroll units from the clip width now in force, so that the scroll
        // range covers the picture after a zoom change too.
        step([&] { m.Xunit = float(picW() - clip().ClipWidth) / 100.0f; });
        step([&] { m.ViewBr = int(rnd(clientW() - m.ScrBrY)); });
        step([&] {
            clip().ClipX = mapview::clipOriginForBar(m.HScroller->value(), m.Xunit, int(picW()), clip().ClipWidth,
                                                     m.Bzm, clientW());
        });
    }

    // Down with a scroll bar.
    if (m.ScrBrY != 0) {
        step([&] { m.VScroller->show(); });
        step([&] {
            if (clientH() > kScrollBarRoom)
                m.VScroller->setGeometry(clientW() - kScrollBarRoom, 0, kScrollBarRoom, clientH() - m.ScrBrX);
            else
                m.VScroller->move(clientW() - kScrollBarRoom, 0);
        });
        step([&] { clip().ClipHeight = int(rnd((clientH() - m.ScrBrX) * double(m.Bzm))); });
        step([&] { m.Yunit = float(picH() - clip().ClipHeight) / 100.0f; });
        step([&] { m.ViewHo = int(rnd(clientH() - m.ScrBrX)); });
        step([&] {
            clip().ClipY = mapview::clipOriginForBar(m.VScroller->value(), m.Yunit, int(picH()), clip().ClipHeight,
                                                     m.Bzm, clientH());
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
        ui::setMousePointer(&m, placing ? ui::vbCrosshair : ui::vbDefault);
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
    } catch (const mapview::LayoutCancelled&) {
    } catch (const vb::VbError&) {
    }
}

}  // namespace tiklon
