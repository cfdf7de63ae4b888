/*
 * Lines up the calibration tool's small windows beside the point dialog, raises them, and keeps
 * the width and colour windows in step with the drawing settings. toolColumn works out positions
 * from plain sizes in twips, and Set_ToolWindowPos collects those sizes and moves the windows. The
 * line width flows from Map->DrawBreite through frmDrawBreiteValues to the read-out; nothing here
 * writes DrawBreite. A tool window is touched only while it is loaded, and most steps are guarded
 * one by one, so a failing one leaves the next to run.
 */
#include "calibration/ToolWindows.h"

#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmInfo.h"
#include "calibration/frmMDI.h"
#include "common/StyleFields.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/FormGeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace tiklon {

namespace {

const bool toolWindowsRegistered = vb::registerSharedState([] {
    frmFarbNumbers = {};
    frmDrawBreiteValues = {};
});

}  // namespace

// Stacks the windows downwards from the dialog's top, along its right edge. Once a window would
// cross the screen's right edge, it and all later ones go to the dialog's left. With the dialog at
// 6000, 5000 wide, and a screen of 12000, a window 3000 wide would end at 14000, so it is placed
// at 3000. The result has one place per window, in the same order.
std::vector<QPoint> toolColumn(const std::optional<TwipsRect>& dialog, const std::vector<QSize>& windows,
                               qint32 screenWidth)
{
    std::vector<QPoint> places;
    qint32 l = 0;
    qint32 t = 0;
    if (dialog) {
        t = dialog->top;
        l = dialog->left + dialog->width;
    }
    for (const QSize& w : windows) {
        const qint32 top = t;
        qint32 left = l;
        // Without the dialog there is no left edge to flip to: the column
        // stays at the screen's left edge.
        if (dialog) {
            // Setting l to the dialog's left edge also serves as the mark for the flipped side:
            // the next line tests for it, and it stays set for the windows that follow.
            if (l + w.width() > screenWidth)
                l = dialog->left;
            left = l == dialog->left ? l - w.width() : l;
        }
        places.emplace_back(left, top);
        t = top + w.height();
    }
    return places;
}

namespace {

// Any loaded window will do, as it only supplies the screen's width, the scale and the frame test;
// the order sets no rank.
QWidget* anyLoadedWindow()
{
    if (frmGrid.loaded())
        return &*frmGrid;
    if (frmFarb.loaded())
        return &*frmFarb;
    if (frmLnStil.loaded())
        return &*frmLnStil;
    if (frmDrawBreite.loaded())
        return &*frmDrawBreite;
    if (frmSchrift.loaded())
        return &*frmSchrift;
    return nullptr;
}

}  // namespace

// A given screenWidth replaces the measured one and also rules out the delayed second placing.
void Set_ToolWindowPos(std::optional<qint32> screenWidth)
{
    QWidget* reference = anyLoadedWindow();
    if (!reference)
        return;
    const qint32 screen = screenWidth ? *screenWidth : ui::screenWidthTwips(reference);
    std::optional<TwipsRect> dialog;
    if (frmMDI->Gridfrm && frmGrid.loaded()) {
        QWidget* d = &*frmGrid;
        dialog = TwipsRect{ ui::formLeft(d), ui::formTop(d), ui::formWidth(d), ui::formHeight(d) };
    }
    if (frmMDI->Schriftfrm() && frmSchrift.loaded()) {
        vb::ignoreErrors([&] {
            QWidget* font = &*frmSchrift;
            forms::Map& m = *Map;
            // The font window goes 50 pixels right of the map's drawing position. At 15 twips per
            // pixel, a CurrentX of 100 gives 2250 twips, to which the left edges of map and main
            // window are added.
            const qint32 x = qint32(std::lround((m.surface().CurrentX() + 50) * ui::twipsPerPixelX(font)));
            qint32 left = ui::formLeft(&m) + ui::formLeft(&*frmMDI) + x;
            if (left + ui::formWidth(font) > screen)
                left = 0;
            ui::setFormLeft(font, left);
        });
    }
    // The order of these three tests is the column's order from top to bottom. A window that is
    // not shown leaves no gap, because only collected ones get a size and a place.
    std::vector<QWidget*> column;
    if (frmMDI->Farbfrm() && frmFarb.loaded())
        column.push_back(&*frmFarb);
    if (frmMDI->LnStilfrm() && frmLnStil.loaded())
        column.push_back(&*frmLnStil);
    if (frmMDI->DrawBreitefrm() && frmDrawBreite.loaded())
        column.push_back(&*frmDrawBreite);
    std::vector<QSize> sizes;
    for (QWidget* w : column)
        sizes.emplace_back(ui::formWidth(w), ui::formHeight(w));
    const std::vector<QPoint> places = toolColumn(dialog, sizes, screen);
    for (std::size_t i = 0; i < column.size(); ++i) {
        vb::ignoreErrors([&] {
            ui::setFormTop(column[i], places[i].y());
            ui::setFormLeft(column[i], places[i].x());
            column[i]->raise();
        });
    }
    // A window shown just now has no frame from the window manager yet: its
    // height lacks the title bar, and a move puts its inside where the frame
    // belongs. Where windows get frames, the column is placed once more when
    // they have them.
    static bool placingAgain = false;
    const auto unframed = [](QWidget* w) { return w->isVisible() && w->frameGeometry() == w->geometry(); };
    const bool framing = reference->isVisible() && !unframed(reference);
    if (framing && !placingAgain && !screenWidth && std::any_of(column.begin(), column.end(), unframed)) {
        // The timer captures no window: the second pass looks up afresh what is still loaded.
        // placingAgain is set only around that call, so the pass cannot start another timer.
        QTimer::singleShot(300, [] {
            placingAgain = true;
            Set_ToolWindowPos();
            placingAgain = false;
        });
    }
}

// AForm ends up true when at least one of the two windows is there, even if raising it fails. The
// line style window is raised last and so comes above the info window.
void Restore_ZOrder()
{
    frmMDI->AForm = false;
    if (frmMDI->Infofrm() && frmInfo.loaded()) {
        frmMDI->AForm = true;
        vb::ignoreErrors([] { frmInfo->raise(); });
    }
    if (frmMDI->LnStilfrm() && frmLnStil.loaded()) {
        frmMDI->AForm = true;
        vb::ignoreErrors([] { frmLnStil->raise(); });
    }
}

namespace {

// The width window's read-out from its bar width in twips.
void showWidth(forms::frmDrawBreite& w)
{
    // StrichBrPix must be set beforehand; the millimetres and the text are both derived from it.
    BreiteValues& v = frmDrawBreiteValues;
    v.StrichBr = common::twipsToMm(v.StrichBrPix);
    v.StrichBrTx = common::widthText(v.StrichBr);
    w.txtBreite->setText(v.StrichBrTx);
}

// Set_Breite's failure report: the number and the description; OK goes on.
vb::Steps breiteSteps()
{
    vb::Steps steps(0);
    steps.withText([](const vb::VbError& e) { return vb::Str(e.number()) + QStringLiteral("\r") + e.description(); })
        .withTitle(vb::LoadResString(254));
    return steps;
}

}  // namespace

// Mode 0 shows the map's line width in the width window; mode 1 passes it on to the dialog or to
// an open text box. Other values do nothing.
void Set_Breite(int mode)
{
    if (mode == 0) {
        if (!frmDrawBreite.loaded())
            return;
        forms::frmDrawBreite& w = *frmDrawBreite;
        vb::Steps step = breiteSteps();
        step([&] { w.Frame1->outline(-1); });
        int k = 0;
        // Bars count from 0 and widths from 1, so width 3 outlines bar 2.
        step([&] { k = Map->DrawBreite - 1; });
        step([&] {
            w.setWindowTitle(QStringLiteral("Linienbreite"));
            w.txtBreite->setEnabled(true);
            w.Frame1->show();
            w.lblmm->show();
        });
        // Called inside the steps, so that a width without a bar is reported there. Both steps
        // need the check: the first one's failure does not stop the second, and StrichBrPix then
        // keeps its earlier value.
        const auto bar = [&] {
            if (k < 0 || k >= common::kWidthBars)
                vb::raise(vb::err::SubscriptOutOfRange);
        };
        step([&] {
            bar();
            w.Frame1->outline(k);
        });
        step([&] {
            bar();
            frmDrawBreiteValues.StrichBrPix = std::int16_t(common::widthBarTwips(k).width());
        });
        step([&] { showWidth(w); });
    } else if (mode == 1) {
        if (frmMDI->Gridfrm && frmGrid.loaded()) {
            vb::Steps step = breiteSteps();
            forms::frmGrid& d = *frmGrid;
            step([&] {
                d.Breite = std::int16_t(Map->DrawBreite);
                nGridRA = std::int16_t(Map->DrawBreite);
            });
            step([&] {
                // A line style can be chosen only up to width 1; for wider lines both controls are
                // disabled.
                d.cmdStil->setEnabled(nGridRA <= 1);
                d.imgStil->setEnabled(nGridRA <= 1);
            });
            step([&] { Map->surface().setDrawStyle(d.Stil); });
            step([] { Redraw_Map(); });
        } else {
            vb::ignoreErrors([] {
                forms::Map& m = *Map;
                // "Neu" must survive a width change, since Save_TextEintrag and Delete_Eintrag
                // recognise a new entry by it.
                if (m.Text2->isVisible() && m.Text2->Tag != QLatin1String("Neu"))
                    m.Text2->Tag = QStringLiteral("Change");
            });
        }
    }
}

void Show_RahmenInfo()
{
    vb::ignoreErrors([] { Map->surface().setDrawWidth(Map->DrawBreite); });
    vb::ignoreErrors([] {
        nFarbeVG = nVG;
        nFarbeHG = nHG;
        nFarbeRA = nRA;
    });
    if (frmMDI->Farbfrm() && frmFarb.loaded()) {
        forms::frmFarb& f = *frmFarb;
        vb::ignoreErrors([&] {
            f.btnVG->setBackColor(element(arrPalette, nVG));
            f.btnHG->setBackColor(element(arrPalette, nHG));
            // Set last, so that a failure on an nRA of -1, which stands for no frame, would leave
            // the other two buttons already coloured. The next block then gives this button
            // palette entry 15.
            f.btnRA->setBackColor(element(arrPalette, nRA));
        });
        vb::ignoreErrors([&] {
            if (nRA >= 0) {
                f.lblRA->setText(QStringLiteral("mit Rahmen"));
            } else {
                f.btnRA->setBackColor(element(arrPalette, 15));
                f.lblRA->setText(QStringLiteral("o. Rahmen"));
            }
        });
        vb::ignoreErrors([&] { f.Frame2->clearSelection(); });
    }
    frmFarbNumbers = { nVG, nHG, nRA };
    if (frmMDI->DrawBreitefrm() && frmDrawBreite.loaded()) {
        forms::frmDrawBreite& w = *frmDrawBreite;
        vb::ignoreErrors([&] { w.Frame1->outline(-1); });
        vb::ignoreErrors([&] {
            const int width = Map->DrawBreite;
            // Width 3 gives 75 twips and outlines bar 2. Unlike in Set_Breite, a width outside the
            // bars is passed over quietly: no bar is outlined and the read-out repeats the last
            // stored width.
            if (width >= 1 && width <= common::kWidthBars) {
                frmDrawBreiteValues.StrichBrPix = std::int16_t(25 * width);
                w.Frame1->outline(width - 1);
            }
        });
        vb::ignoreErrors([&] { showWidth(w); });
    }
}

}  // namespace tiklon
