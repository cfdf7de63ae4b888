// The zoom submenu of the "&Karte" menu and its commands.
#include "mainwindow/frmMDI.h"

#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/FormGeometry.h"

#include <functional>

namespace forms {

void frmMDI::createZoomMenu()
{
    if (!mnuKarte) {
        mnuKarte = menuBar()->addMenu(QStringLiteral("&Karte"));
        mnuKarte->setObjectName(QStringLiteral("mnuKarte"));
    }
    mnuZoom = mnuKarte->addMenu(QStringLiteral("&Zoom"));
    mnuZoom->setObjectName(QStringLiteral("mnuZoom"));
    // Enabled once a map is open.
    mnuZoom->setEnabled(false);
    auto item = [this](QAction*& action, const char* name, const QString& caption, void (frmMDI::*click)()) {
        action = mnuZoom->addAction(caption);
        action->setObjectName(QLatin1String(name));
        // "&Faktor" is marked once its window exists.
        action->setCheckable(click != nullptr);
        if (click)
            connect(action, &QAction::triggered, this, [this, click] { (this->*click)(); });
    };
    item(mnuZoom10, "mnuZoom10", QStringLiteral("10%"), &frmMDI::mnuZoom10_Click);
    item(mnuZoom25, "mnuZoom25", QStringLiteral("25%"), &frmMDI::mnuZoom25_Click);
    item(mnuZoom50, "mnuZoom50", QStringLiteral("50%"), &frmMDI::mnuZoom50_Click);
    item(mnuZoom75, "mnuZoom75", QStringLiteral("75%"), &frmMDI::mnuZoom75_Click);
    item(mnuZoom100, "mnuZoom100", QStringLiteral("100%"), &frmMDI::mnuZoom100_Click);
    item(mnuZoom200, "mnuZoom200", QStringLiteral("200%"), &frmMDI::mnuZoom200_Click);
    item(mnuZoomBreite, "mnuZoomBreite", QStringLiteral("&Breite"), &frmMDI::mnuZoomBreite_Click);
    item(mnuZoomHoehe, "mnuZoomHoehe", QStringLiteral("&Höhe"), &frmMDI::mnuZoomHoehe_Click);
    // The zoom-factor window connects "&Faktor".
    item(mnuZoomFak, "mnuZoomFak", QStringLiteral("&Faktor"), nullptr);
    mnuZoom->addSeparator()->setObjectName(QStringLiteral("Sep3"));
    item(mnuBildHell, "mnuBildHell", QStringLiteral("fein"), &frmMDI::mnuBildHell_Click);
    item(mnuBildDunkel, "mnuBildDunkel", QStringLiteral("grob"), &frmMDI::mnuBildDunkel_Click);
    mnuZoom100->setChecked(true);
    mnuBildDunkel->setChecked(true);
}

namespace {

using Step = std::function<void()>;

// The frame of every zoom command: clear the marks, act, mark the item.
// Each step runs even when an earlier one failed.
void zoomCommand(QAction* item, std::initializer_list<Step> action)
{
    vb::ignoreErrors([] { mapview::Uncheck_ZoomMenus(); });
    for (const Step& step : action)
        vb::ignoreErrors(step);
    vb::ignoreErrors([item] { item->setChecked(true); });
}

}  // namespace

void frmMDI::mnuZoom10_Click()
{
    zoomCommand(mnuZoom10, {[] { mapview::Set_Zoom(10); }});
}

void frmMDI::mnuZoom25_Click()
{
    zoomCommand(mnuZoom25, {[] { mapview::Set_Zoom(4); }});
}

void frmMDI::mnuZoom50_Click()
{
    zoomCommand(mnuZoom50, {
                               [] { mapview::Set_Zoom(2); },
                               [] { ::Map->kn = 1; },
                               [] { ::Map->FensterSize(); },
                           });
}

void frmMDI::mnuZoom75_Click()
{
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
    float factor = 0;
    zoomCommand(mnuZoomBreite, {
                                   [] { ::Map->NeuSize = false; },
                                   [this] { ui::setFormWidth(this, ui::screenWidthTwips(this)); },
                                   [] { ui::setWindowState(::Map.get(), ui::vbNormal); },
                                   [this] { ui::setFormWidth(::Map.get(), ui::innerWidthTwips(mdiArea)); },
                                   [this] { ui::setFormHeight(::Map.get(), ui::innerHeightTwips(mdiArea)); },
                                   [&factor] {
                                       factor = float(::Map->MapClip[0].Width()) / float(::Map->width());
                                   },
                                   [&factor] { mapview::Set_Zoom(factor); },
                               });
}

void frmMDI::mnuZoomHoehe_Click()
{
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

void frmMDI::mnuBildHell_Click()
{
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

}  // namespace forms
