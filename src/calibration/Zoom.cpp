// The zoom: Set_Zoom with the main window's zoom items and the fits to the
// window's width and height.
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/ZoomLevels.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"

namespace tiklon {

namespace {

// The zoom item that shows a percentage; nullptr for any other.
ui::MenuItem* itemForPercent(int percent)
{
    forms::frmMDI& main = *frmMDI;
    // The cases are whole percentages, while the menu handlers pass factors: factor 4 arrives here
    // as 25 and finds mnuZoom25. Any other percentage, say 37, yields nullptr, so the caller must
    // test the result.
    switch (percent) {
    case 10:
        return main.mnuZoom10;
    case 25:
        return main.mnuZoom25;
    case 50:
        return main.mnuZoom50;
    case 75:
        return main.mnuZoom75;
    case 100:
        return main.mnuZoom100;
    case 200:
        return main.mnuZoom200;
    default:
        return nullptr;
    }
}

}  // namespace

void Uncheck_ZoomMenus()
{
    vb::ignoreErrors([] {
        forms::frmMDI& main = *frmMDI;
        for (ui::MenuItem* item : main.mnuZoom->items())
            item->setChecked(false);
    });
}

// The factor counts picture pixels per view pixel, so a larger number shows a smaller map: 4 is 25
// percent, 0.5 is 200. The window first takes the whole map area; for a changed factor
// Update_MapView then fits it to the picture.
void Set_Zoom(float fac)
{
    // The zoom works on a loaded map picture only; the map window is never
    // opened for it.
    if (!Map.loaded() || Map->MapClip[0].isEmpty())
        return;
    forms::Map& map = *Map;
    forms::frmMDI& main = *frmMDI;
    vb::ignoreErrors([&] { map.NeuSize = false; });
    vb::ignoreErrors([&] { ui::setFormHeight(&map, ui::innerHeightTwips(main.mdiArea)); });
    vb::ignoreErrors([&] { ui::setFormWidth(&map, ui::innerWidthTwips(main.mdiArea)); });
    std::optional<int> percent;
    // With an unchanged factor percent stays empty, so title, level and layout are left alone and
    // no item is ticked below.
    if (fac != map.Bzf) {
        vb::ignoreErrors([&] { map.Bzf = fac; });
        vb::ignoreErrors([&] { percent = zoom::percentOf(fac); });
        vb::ignoreErrors([&] { main.setWindowTitle(QStringLiteral("TIKLON: ") + vb::Str(*percent) + QStringLiteral("%")); });
        vb::ignoreErrors([&] {
            if (*percent >= 100)
                map.kn = 0;
            else
                map.ReduceMap();
        });
        vb::ignoreErrors([] { Update_MapView(); });
    }
    Uncheck_ZoomMenus();
    if (percent) {
        if (ui::MenuItem* item = itemForPercent(*percent))
            item->setChecked(true);
    }
}

}  // namespace tiklon

namespace tiklon::forms {

namespace {

void zoomTo(float factor, ui::MenuItem* item, const std::function<void()>& between = {})
{
    if (!tiklon::Map.loaded())
        return;
    // The ticks go before Set_Zoom because its layout reads mnuZoomBreite and mnuZoomHoehe: a fit
    // tick still set would size the view to the whole area.
    Uncheck_ZoomMenus();
    vb::ignoreErrors([&] { Set_Zoom(factor); });
    if (between)
        vb::ignoreErrors(between);
    // Set_Zoom clears the ticks and sets none when the factor did not change, so the chosen item
    // is ticked here in either case.
    vb::ignoreErrors([&] { item->setChecked(true); });
}

}  // namespace

void frmMDI::mnuZoom10_Click()
{
    zoomTo(10, mnuZoom10);
}

void frmMDI::mnuZoom25_Click()
{
    zoomTo(4, mnuZoom25);
}

void frmMDI::mnuZoom50_Click()
{
    zoomTo(2, mnuZoom50, [] { tiklon::Map->kn = 1; });
}

void frmMDI::mnuZoom75_Click()
{
    zoomTo(100.0f / 75.0f, mnuZoom75);
}

void frmMDI::mnuZoom100_Click()
{
    // Set_Zoom skips the layout when the factor is 1 already; the extra step selects level 0 and
    // asks for a layout regardless.
    zoomTo(1, mnuZoom100, [] {
        tiklon::Map->kn = 0;
        Update_MapView();
    });
}

void frmMDI::mnuZoom200_Click()
{
    zoomTo(0.5f, mnuZoom200);
}

void frmMDI::mnuZoomBreite_Click()
{
    fitZoom(true);
}

void frmMDI::mnuZoomHoehe_Click()
{
    fitZoom(false);
}

void frmMDI::fitZoom(bool acrossWidth)
{
    if (!tiklon::Map.loaded())
        return;
    forms::Map& map = *tiklon::Map;
    Uncheck_ZoomMenus();
    vb::ignoreErrors([&] { map.NeuSize = false; });
    vb::ignoreErrors([&] { ui::setWindowState(&map, ui::vbNormal); });
    vb::ignoreErrors([&] { ui::setFormHeight(&map, ui::innerHeightTwips(mdiArea)); });
    vb::ignoreErrors([&] { ui::setFormWidth(&map, ui::innerWidthTwips(mdiArea)); });
    vb::ignoreErrors([&] {
        const gdi::PictureClip& picture = map.MapClip[0];
        const int client = acrossWidth ? map.width() : map.height();
        if (client <= 0 || picture.isEmpty())
            throw vb::VbError(11, vb::errorText(11));
        // The client size is read after the window has taken the area's size. A picture 3000 wide
        // in a client 1000 wide gives 3; with no client size or no picture the throw above leaves
        // the old factor.
        map.Bzf = float(acrossWidth ? picture.Width() : picture.Height()) / float(client);
    });
    vb::ignoreErrors([&] { map.ReduceMap(); });
    // The tick must precede Update_MapView, since Layout::pass asks these two items whether to use
    // the area's full width or the client's full height.
    vb::ignoreErrors([&] { (acrossWidth ? mnuZoomBreite : mnuZoomHoehe)->setChecked(true); });
    vb::ignoreErrors([] { Update_MapView(); });
}

void frmMDI::mnuZoomFak_Click()
{
    // Only the ticks change: the tool has no window to enter a factor.
    Uncheck_ZoomMenus();
    vb::ignoreErrors([this] { mnuZoomFak->setChecked(true); });
}

}  // namespace tiklon::forms
