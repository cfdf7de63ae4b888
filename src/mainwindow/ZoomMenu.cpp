// The zoom submenu of the "&Karte" menu and its commands, and the commands
// that open the map window's tool windows (map size, moving all entries).
#include "mainwindow/frmMDI.h"

#include "mapview/Map.h"
#include "mapview/frmBildZoom.h"
#include "mapview/frmMapSize.h"
#include "mapview/frmMoveObjects.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/FormGeometry.h"

#include <functional>

namespace forms {

// Runs from the constructor after the menu bar is built, because each connection needs its item to
// exist already. The window itself is the receiver, so the connections end with it.
void frmMDI::connectZoomMenu()
{
    // The menu bar made the items; the zoom commands belong to the map window.
    auto connectItem = [this](ui::MenuItem* item, void (frmMDI::*click)()) {
        // Listens to triggered, which the user's choice emits. The handlers' own setChecked calls
        // emit only toggled, so setting a mark does not start a command again.
        connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
    };
    connectItem(mnuZoom10, &frmMDI::mnuZoom10_Click);
    connectItem(mnuZoom25, &frmMDI::mnuZoom25_Click);
    connectItem(mnuZoom50, &frmMDI::mnuZoom50_Click);
    connectItem(mnuZoom75, &frmMDI::mnuZoom75_Click);
    connectItem(mnuZoom100, &frmMDI::mnuZoom100_Click);
    connectItem(mnuZoom200, &frmMDI::mnuZoom200_Click);
    connectItem(mnuZoomBreite, &frmMDI::mnuZoomBreite_Click);
    connectItem(mnuZoomHoehe, &frmMDI::mnuZoomHoehe_Click);
    connectItem(mnuZoomFak, &frmMDI::mnuZoomFak_Click);
    connectItem(mnuBildHell, &frmMDI::mnuBildHell_Click);
    connectItem(mnuBildDunkel, &frmMDI::mnuBildDunkel_Click);
    connectItem(mnuMapSize, &frmMDI::mnuMapSize_Click);
    connectItem(mnMoveObjects, &frmMDI::mnMoveObjects_Click);
}

namespace {

using Step = std::function<void()>;

// The frame of every zoom command: clear the marks, act, mark the item.
// Each step runs even when an earlier one failed.
void zoomCommand(ui::MenuItem* item, std::initializer_list<Step> action)
{
    // Must come before the action and the final mark, or it would clear the mark just set.
    vb::ignoreErrors([] { mapview::Uncheck_ZoomMenus(); });
    for (const Step& step : action)
        vb::ignoreErrors(step);
    // A checkable item flips its own mark before it emits triggered, so choosing the zoom already
    // in use would leave it unmarked. Setting it here, rather than toggling it, gives the same
    // result either way.
    vb::ignoreErrors([item] { item->setChecked(true); });
}

}  // namespace

void frmMDI::mnuZoom10_Click()
{
    // Set_Zoom takes a divisor, not a percentage: 100 / 10 gives 10 here, 100 / 25 gives 4 and 100
    // / 200 gives 0.5.
    zoomCommand(mnuZoom10, {[] { mapview::Set_Zoom(10); }});
}

void frmMDI::mnuZoom25_Click()
{
    zoomCommand(mnuZoom25, {[] { mapview::Set_Zoom(4); }});
}

void frmMDI::mnuZoom50_Click()
{
    // FensterSize runs last, after the new zoom and kn are both in place. As separate steps, the
    // later two still run when Set_Zoom fails.
    zoomCommand(mnuZoom50, {
                               [] { mapview::Set_Zoom(2); },
                               [] { ::Map->kn = 1; },
                               [] { ::Map->FensterSize(); },
                           });
}

void frmMDI::mnuZoom75_Click()
{
    // The f suffixes keep the division in floating point, about 1.333; whole numbers would give 1,
    // the same as 100 %.
    zoomCommand(mnuZoom75, {[] { mapview::Set_Zoom(100.0f / 75.0f); }});
}

void frmMDI::mnuZoom100_Click()
{
    zoomCommand(mnuZoom100, {
                                [] { mapview::Set_Zoom(1); },
                                [] { ::Map->kn = 0; },
                                [] { ::Map->FensterSize(); },
                                [] { mapview::Update_MapView(); },
                            });
}

void frmMDI::mnuZoom200_Click()
{
    zoomCommand(mnuZoom200, {[] { mapview::Set_Zoom(0.5f); }});
}

void frmMDI::mnuZoomBreite_Click()
{
    // The last two steps share this variable by reference. That works because zoomCommand runs its
    // steps before it returns; steps kept for later would point to a dead local.
    float factor = 0;
    // The order counts: the main window is widened first, so the area is measured at its new
    // width. The map window leaves the maximised state before it gets a size, and the factor is
    // taken only from the size it then has.
    zoomCommand(mnuZoomBreite, {
                                   [] { ::Map->NeuSize = false; },
                                   [this] { ui::setFormWidth(this, ui::screenWidthTwips(this)); },
                                   [] { ui::setWindowState(::Map.get(), ui::vbNormal); },
                                   [this] { ui::setFormWidth(::Map.get(), ui::innerWidthTwips(mdiArea)); },
                                   [this] { ui::setFormHeight(::Map.get(), ui::innerHeightTwips(mdiArea)); },
                                   [&factor] {
                                       // Picture width over window width, as the divisor for
                                       // Set_Zoom: 3000 over 1500 gives 2, half size. Both casts
                                       // keep fractions, so 1000 over 1500 gives about 0.667 and
                                       // enlarges.
                                       factor = float(::Map->MapClip[0].Width()) / float(::Map->width());
                                   },
                                   [&factor] { mapview::Set_Zoom(factor); },
                               });
}

void frmMDI::mnuZoomHoehe_Click()
{
    // Unlike the fit to width, this leaves the main window's own size alone and fits the map
    // window into the area as it stands.
    float factor = 0;
    zoomCommand(mnuZoomHoehe, {
                                  [] { ::Map->NeuSize = false; },
                                  [] { ui::setWindowState(::Map.get(), ui::vbNormal); },
                                  [this] { ui::setFormHeight(::Map.get(), ui::innerHeightTwips(mdiArea)); },
                                  [this] { ui::setFormWidth(::Map.get(), ui::innerWidthTwips(mdiArea)); },
                                  [&factor] {
                                      factor = float(::Map->MapClip[0].Height()) / float(::Map->height());
                                  },
                                  [&factor] { mapview::Set_Zoom(factor); },
                              });
}

void frmMDI::mnuZoomFak_Click()
{
    // The window stays open beside the map; the factor is set from within it.
    zoomCommand(mnuZoomFak, {
                                [] {
                                    // forms::frmBildZoom is the class and ::frmBildZoom the global
                                    // reference to its default instance; the prefixes tell them
                                    // apart inside this namespace.
                                    forms::frmBildZoom* window = ::frmBildZoom.get();
                                    ui::setFormTop(window, 1000);
                                    // Leaves 100 twips free at the right: a screen of 15360 twips
                                    // and a window of 3000 give a left edge of 12260.
                                    ui::setFormLeft(window, ui::screenWidthTwips(window) - ui::formWidth(window) - 100);
                                },
                                [] {
                                    ::frmBildZoom->show();
                                    ::frmBildZoom->raise();
                                },
                            });
}

void frmMDI::mnuBildHell_Click()
{
    // The two picture items form a pair in which exactly one stays marked. The flag and marks are
    // set before the redraw, so they agree even if it fails. The zoom marks stay as they are,
    // since this does not go through zoomCommand.
    Hell = true;
    mnuBildDunkel->setChecked(false);
    mnuBildHell->setChecked(true);
    vb::ignoreErrors([] { mapview::Update_MapView(); });
}

void frmMDI::mnuBildDunkel_Click()
{
    Hell = false;
    mnuBildHell->setChecked(false);
    mnuBildDunkel->setChecked(true);
    vb::ignoreErrors([] { mapview::Update_MapView(); });
}

void frmMDI::mnuMapSize_Click()
{
    vb::ignoreErrors([] { ::frmMapSize->show(); });
}

void frmMDI::mnMoveObjects_Click()
{
    vb::ignoreErrors([] { ::frmMoveObjects->show(); });
}

}  // namespace forms
