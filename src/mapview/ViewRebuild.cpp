#include "mapview/ViewRebuild.h"

#include "common/MapViewRules.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <cmath>
#include <functional>

namespace mapview {

void Set_ScrollOffsets()
{
    forms::Map& m = *::Map;
    const gdi::PictureClip& level = m.MapClip[m.kn];
    m.SX = scrollOffset(level.ClipX, m.Bzf);
    m.SY = scrollOffset(level.ClipY, m.Bzf);
}

namespace {

constexpr int kBar = kScrollBarRoom;
constexpr int kMaxPasses = 3;
const gdi::VbColor kLightGrey = gdi::vbRGB(192, 192, 192);

class Rebuild {
public:
    Rebuild() : m(*::Map) {}

    void run();

private:
    enum class Shown { Done, Retry };

    forms::Map& m;
    double dx = 0;
    double dy = 0;
    bool stable = true;
    int pass = 0;

    gdi::PictureClip& level() { return m.MapClip[m.kn]; }
    double clipW() { return level().Width(); }
    double clipH() { return level().Height(); }
    int innerW() { return m.width(); }
    int innerH() { return m.height(); }
    double tpX() { return ui::twipsPerPixelX(&m); }
    double tpY() { return ui::twipsPerPixelY(&m); }
    int mainInnerW() { return ui::innerWidthTwips(frmMDI->mdiArea); }
    int mainInnerH() { return ui::innerHeightTwips(frmMDI->mdiArea); }
    // Above the minimised windows' icons, which would cover the window's lower edge.
    int roomH() { return ui::heightAboveIconsTwips(frmMDI->mdiArea, &m); }
    double outerForInnerWidth(double pixels) { return mapview::outerForInnerWidth(&m, pixels); }
    double outerForInnerHeight(double pixels) { return mapview::outerForInnerHeight(&m, pixels); }

    // Cancel in a step's error box ends the call; the pointers stay busy.
    void step(const std::function<void()>& body) { layoutStep(&m, body); }
    void layoutPass();
    Shown display();
};

void Rebuild::run()
{
    bool layout = true;
    for (;;) {
        if (layout)
            layoutPass();
        ++pass;
        if (pass < kMaxPasses && !stable) {
            layout = true;
            continue;
        }
        if (display() == Shown::Retry) {
            layout = false;
            continue;
        }
        return;
    }
}

void Rebuild::layoutPass()
{
    // Start of a pass.
    step([&] {
        stable = true;
        ui::setMousePointer(&m, ui::vbHourglass);
        ui::setScreenMousePointer(ui::vbHourglass);
        m.surface().setBackColor(kLightGrey);
        m.imgRfLine->hide();
        m.Text2->hide();
        m.NeuSize = false;
        if (m.Bzf == 0)
            m.Bzf = 1;
        if (m.Bzf < 1) {
            m.Bzm = m.Bzf;
            m.kn = 0;
        } else {
            m.Bzm = 1;
        }
    });

    // First decision on the scroll bars, with a tolerance.
    step([&] {
        dx = double(vb::CLng(clipW() - innerW() * double(m.Bzm)));
        dy = double(vb::CLng(clipH() - innerH() * double(m.Bzm)));
        if (reserveScrollBars(dx, dy, m.ScrBrX, m.ScrBrY))
            stable = false;
    });

    const bool fitsOneWay = dx <= kOverflowTolerance || dy <= kOverflowTolerance;
    step([&] {
        if (ui::WindowState(&m) == ui::vbMaximized && fitsOneWay)
            ui::setWindowState(&m, ui::vbNormal);
    });

    // A maximised main window is made screen-sized when the zoom is not a
    // whole percentage of a hundred; its resize handling sleeps meanwhile.
    step([&] {
        forms::frmMDI& main = *frmMDI;
        if (ui::WindowState(&main) != ui::vbMaximized || vb::CLng(100.0 * m.Bzf) % 100 <= 0)
            return;
        main.DocWinstate = 2;
        const QRect maximised = main.frameGeometry();
        const bool restores = main.normalGeometry().size() != main.size();
        ui::setWindowState(&main, ui::vbNormal);
        // A window manager restores the old normal geometry after this;
        // sizes set before it has done so would be lost.
        ui::awaitWindowSystem(&main, restores ? maximised : QRect());
        ui::setFormTop(&main, 0);
        ui::setFormLeft(&main, 0);
        ui::setFormHeight(&main, ui::screenHeightTwips(&main));
        ui::awaitWindowSystem(&main);
        main.noteGuardedSize(main.size());
        main.DocWinstate = 0;
        ui::setFormWidth(&main, ui::screenWidthTwips(&main));
        ui::awaitWindowSystem(&main);
    });

    step([&] {
        if (ui::WindowState(&m) != ui::vbNormal)
            return;
        ui::setFormLeft(&m, 0);
        ui::setFormTop(&m, 0);
        if (dx > 0)
            ui::setFormWidth(&m, mainInnerW());
        const bool tableMinimised = !::Tbl.loaded() || ui::WindowState(::Tbl.get()) == ui::vbMinimized;
        if (tableMinimised) {
            ui::setFormHeight(&m, roomH());
        } else {
            if (0.8 * mainInnerH() < ui::formHeight(&m))
                ui::setFormHeight(&m, 0.75 * mainInnerH());
            ui::setFormTop(::Tbl.get(), ui::formHeight(&m));
        }
    });

    step([&] {
        if (!fitsOneWay || ui::WindowState(&m) != ui::vbMaximized)
            return;
        ui::setWindowState(&m, ui::vbNormal);
        ui::setFormWidth(&m, std::min<double>(outerForInnerWidth(clipW() / m.Bzm), mainInnerW()));
        ui::setFormHeight(&m, std::min<double>(outerForInnerHeight(clipH() / m.Bzm), roomH()));
    });

    // Second decision, exact, on the size the window has now.
    step([&] {
        m.ScrBrX = innerW() * double(m.Bzm) >= clipW() ? 0 : kBar;
        m.ScrBrY = innerH() * double(m.Bzm) >= clipH() ? 0 : kBar;
    });

    // While the scale window is open the box is its ruler: an activation of
    // the map window (a press into it) must not take it away.
    step([&] {
        if (::frmMDI->frmMassShow())
            return;
        m.pic->hide();
        m.pic->resize(std::max(0, innerW() - m.ScrBrX), std::max(0, innerH() - m.ScrBrY));
    });

    // Across without a scroll bar: the window takes the picture's width.
    if (m.ScrBrX == 0) {
        step([&] {
            m.HScroller->hide();
            level().ClipX = 0;
        });
        step([&] {
            if (frmMDI->mnuZoomBreite->isChecked())
                ui::setFormWidth(&m, mainInnerW());
            else
                ui::setFormWidth(&m, outerForInnerWidth(clipW()));
        });
        step([&] {
            const double w = clipW() / m.Bzm;
            if (innerW() < w) {
                m.NeuSize = false;
                ui::setFormWidth(&m, ui::formWidth(&m) - ui::innerWidthTwips(&m) + w * tpX());
            }
        });
        step([&] { level().ClipWidth = int(clipW()); });
        step([&] {
            const double t = double(vb::CLng(ui::formWidth(&m) + m.ScrBrY * tpX()));
            ui::setFormWidth(&m, t > mainInnerW() ? mainInnerW() : t);
        });
        step([&] { m.ViewBr = int(vb::CLng(innerW() - m.ScrBrY)); });
    }

    // Down without a scroll bar: the window takes the picture's height.
    if (m.ScrBrY == 0) {
        step([&] {
            m.VScroller->hide();
            level().ClipY = 0;
        });
        double frame = 0;
        step([&] { frame = double(vb::CLng(ui::formHeight(&m) - ui::innerHeightTwips(&m))); });
        step([&] { ui::setFormHeight(&m, (clipH() / m.Bzm + m.ScrBrX) * tpY() + frame); });
        step([&] {
            const double h = clipH() / m.Bzm + m.ScrBrX;
            if (std::floor(h) > innerH())
                ui::setFormHeight(&m, ui::formHeight(&m) - ui::innerHeightTwips(&m) + h * tpY() + frame);
        });
        step([&] { level().ClipHeight = int(clipH()); });
        step([&] {
            m.ViewHo = int(vb::CLng(clipH() / m.Bzm));
            if (frmMDI->mnuZoomHoehe->isChecked())
                m.ViewHo = int(vb::CLng(innerH() - m.ScrBrX));
        });
    }

    // Across with a scroll bar: the clip follows the bar's position.
    if (m.ScrBrX != 0) {
        step([&] { m.HScroller->show(); });
        step([&] { m.Xunit = float(clipW() - level().ClipWidth) / 100.0f; });
        step([&] { level().ClipX = 1; });
        step([&] {
            m.HScroller->setGeometry(0, innerH() - kBar, std::max(0, innerW() - m.ScrBrY), kBar);
        });
        step([&] { level().ClipWidth = int(vb::CLng((innerW() - m.ScrBrY) * double(m.Bzm))); });
        step([&] { m.ViewBr = int(vb::CLng(innerW() - m.ScrBrY)); });
        step([&] {
            level().ClipX = clipOriginForBar(m.HScroller->value(), m.Xunit, int(clipW()), level().ClipWidth, m.Bzm,
                                             innerW());
        });
    }

    // Down with a scroll bar.
    if (m.ScrBrY != 0) {
        step([&] { m.VScroller->show(); });
        step([&] { m.Yunit = float(clipH() - level().ClipHeight) / 100.0f; });
        step([&] { level().ClipY = 1; });
        step([&] {
            const int height = innerH() > kBar ? innerH() - m.ScrBrX : m.VScroller->height();
            m.VScroller->setGeometry(innerW() - kBar, 0, kBar, std::max(0, height));
        });
        step([&] { level().ClipHeight = int(vb::CLng((innerH() - m.ScrBrX) * double(m.Bzm))); });
        step([&] { m.ViewHo = int(vb::CLng(innerH() - m.ScrBrX)); });
        step([&] {
            level().ClipY = clipOriginForBar(m.VScroller->value(), m.Yunit, int(clipH()), level().ClipHeight, m.Bzm,
                                             innerH());
        });
    }
}

Rebuild::Shown Rebuild::display()
{
    step([] { Delete_Regions(); });

    bool failed = false;
    step([&] {
        gdi::Surface& surface = m.surface();
        surface.setPicture(QImage());
        surface.Cls();
        surface.setAutoRedraw(false);
        if (m.ViewBr <= 0 || m.ViewHo <= 0)
            return;  // nothing of the picture is in view
        gdi::PictureClip& shown = level();
        if (frmMDI->Hell) {
            // A picture that cannot be made is reported directly; the
            // original probed a pixel, which any light-grey map pixel fooled.
            QImage picture;
            try {
                picture = stretchedClip(shown, QSize(m.ViewBr, m.ViewHo), gdi::StretchQuality::Fine);
            } catch (const vb::VbError&) {
                failed = true;
                return;
            }
            surface.setPicture(picture);
        } else {
            shown.StretchX = m.ViewBr;
            shown.StretchY = m.ViewHo;
            surface.setPicture(shown.Clip(gdi::StretchQuality::Coarse));
        }
    });

    if (failed) {
        vb::MsgBox(QStringLiteral("Systemressourcen (Videospeicher) wird knapp.\n") +
                       QStringLiteral("Karte kann nicht fein gezeichnet werden."),
                   ui::vbInformation, vb::errorReportTitle(202));
        frmMDI->Hell = false;
        frmMDI->mnuBildHell->setChecked(false);
        frmMDI->mnuBildDunkel->setChecked(true);
        return Shown::Retry;
    }

    step([&] { m.NeuSize = true; });
    step([&] {
        m.ShapeX = level().ClipX;
        m.ShapeY = level().ClipY;
        Set_ScrollOffsets();
    });
    m.update();

    // From here on an error only skips its step.
    // The main window's resize handling redraws at its own end ("MDI") and
    // leaves the tag empty: a rebuild after it (a deletion from the table,
    // whose window has the focus) must still draw the entries, or the map
    // shows none of them until it is activated again.
    vb::ignoreErrors([&] {
        if (m.Tag == QLatin1String("Map") || m.Tag.isEmpty())
            Redraw_Map();
    });
    vb::ignoreErrors([&] {
        ui::setMousePointer(&m, ui::vbDefault);
        ui::setScreenMousePointer(ui::vbDefault);
    });
    return Shown::Done;
}

}  // namespace

void Update_MapView()
{
    forms::Map& m = *::Map;
    if (!m.isEnabled() || ui::WindowState(&m) == ui::vbMinimized)
        return;
    // A map must be loaded: without a picture the window would shrink to its frame.
    const int shown = m.Bzf != 0 && m.Bzf < 1 ? 0 : m.kn;
    if (m.MapClip[0].isEmpty() || m.MapClip[shown].isEmpty())
        return;
    try {
        Rebuild().run();
    } catch (const LayoutCancelled&) {
    }
}

}  // namespace mapview
