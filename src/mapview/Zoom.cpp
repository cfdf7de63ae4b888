/*
 * Changes the map's zoom factor, moves the active entry from row to row, and keeps the zoom menu
 * in step. Both the zoom and the row change end in-place editing first, storing typed text before
 * its controls are hidden. A zoom change then sets the factor and picture level that
 * Update_MapView reads, and ticks the menu last. The factor counts map pixels per window pixel, so
 * a larger factor shows the map smaller.
 */
#include "mapview/Zoom.h"

#include "common/ZoomLevels.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "mapview/ViewRebuild.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "mainwindow/MenuStates.h"
#include "platform/ui/FormGeometry.h"

#include <algorithm>

namespace mapview {

void hideInPlaceControls(forms::Map& m)
{
    m.Text2->hide();
    m.imgRfLine->hide();
    m.imgBild->hide();
}

void leaveActiveEntry(forms::Map& m)
{
    vb::ignoreErrors([] { Store_TypingAndEnd(); });
    vb::ignoreErrors([&] { hideInPlaceControls(m); });
    // A stored figure's frame goes too; one being drawn has no row yet.
    vb::ignoreErrors([&] {
        // isHidden() looks at the frame's own state, so the test also holds while the map window
        // itself is not on screen.
        if (!m.lblShape->isHidden() && m.lblShape->Tag != QLatin1String("Neu"))
            Show_Handles(0);
    });
}

void makeRowActive(forms::Map& m, const QString& row)
{
    // For the row already active, editing stays open and the recordset is not moved. If
    // setBookmark raises, Lesezeichen keeps the old row.
    if (row != m.Lesezeichen) {
        leaveActiveEntry(m);
        doc::rsMapData.setBookmark(row);
    }
    m.Lesezeichen = row;
}

void Set_Zoom(float fFaktor)
{
    // Every step runs, whatever failed before it.
    forms::Map& m = *::Map;
    // Stays 0 if the conversion fails; the zoom then takes the ReduceMap branch and no zoom item
    // is ticked.
    int percent = 0;
    vb::ignoreErrors([&] { m.NeuSize = false; });
    vb::ignoreErrors([&] { ui::setFormHeight(&m, ui::innerHeightTwips(frmMDI->mdiArea)); });
    vb::ignoreErrors([&] { ui::setFormWidth(&m, ui::innerWidthTwips(frmMDI->mdiArea)); });
    // The toolbar of an entry being edited goes with the box, the picture or
    // the frame the zoom hides: its "Ok" would act on nothing shown.
    bool editing = false;
    vb::ignoreErrors([&] { editing = m.Text2->isVisible() || m.imgBild->isVisible() || m.lblShape->isVisible(); });
    // The zoom hides the box: its typing is stored first.
    Store_TypingAndEnd();
    vb::ignoreErrors([&] { hideInPlaceControls(m); });
    vb::ignoreErrors([&] {
        // Must run before the frame is hidden below, since its visibility is the sign that a
        // figure is pending.
        if (m.lblShape->isVisible())
            Make_Figur();
    });
    vb::ignoreErrors([&] {
        m.lblShape->hide();
        m.Shape->hide();
    });
    vb::ignoreErrors([&] { percent = zoom::percentOf(fFaktor); });
    // With an unchanged factor the picture is not rebuilt, but editing has still ended and the
    // menus are still set.
    if (fFaktor != m.Bzf) {
        vb::ignoreErrors([&] { m.Bzf = fFaktor; });
        vb::ignoreErrors([&] { frmMDI->setWindowTitle(QStringLiteral("VELKOR: ") + vb::Str(percent) + QStringLiteral("%")); });
        vb::ignoreErrors([&] {
            if (percent >= 100) {
                m.kn = 0;
                m.FensterSize();
            } else {
                m.ReduceMap();
            }
        });
        vb::ignoreErrors([] { Update_MapView(); });
    }
    // Comes after the rebuild: its layout reads the ticks of mnuZoomBreite and mnuZoomHoehe, which
    // this call clears.
    vb::ignoreErrors([&] { Set_ZoomMenus(percent); });
    if (editing && !m.Text2->isVisible() && !m.imgBild->isVisible() && !m.lblShape->isVisible())
        vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 0); });
}

float magnifierZoom(float factor, bool zoomIn)
{
    float base = factor;
    const bool onLadder = factor == 32 || factor == 16 || factor == 8 || factor == 4 || factor == 2 || factor == 1 ||
                          factor == 0.5f || factor == 0.25f || factor == 0.125f || factor == 0.0625f;
    // Other factors mostly snap to a step first: 3 becomes 2, giving 1 inwards or 4 outwards.
    // Those between 0.125 and 0.5 are kept, so 0.3 gives 0.15 or 0.6.
    if (onLadder)
        base = factor;
    else if (factor > 8)
        base = 8;
    else if (factor > 2)
        base = 2;
    else if (factor > 0.5f)
        base = 1;
    else if (factor < 0.125f)
        base = 0.25f;
    if (zoomIn)
        return std::max(base / 2, 0.0625f);
    float next = base * 2;
    // Reached from 0.13, whose double is pulled back onto the ladder.
    if (next == 0.26f)
        next = 0.25f;
    return std::min(next, 32.0f);
}

void Set_ZoomMenus(int nProzent)
{
    forms::frmMDI& main = *frmMDI;
    Uncheck_ZoomMenus();
    main.mnuBildHell->setEnabled(true);
    main.mnuBildDunkel->setEnabled(true);
    // A percentage without its own item, such as 33, leaves the whole group unticked.
    switch (nProzent) {
    case 10: main.mnuZoom10->setChecked(true); break;
    case 25: main.mnuZoom25->setChecked(true); break;
    case 50: main.mnuZoom50->setChecked(true); break;
    case 75: main.mnuZoom75->setChecked(true); break;
    case 100:
        main.mnuBildHell->setEnabled(false);
        main.mnuBildDunkel->setEnabled(false);
        break;
    case 200: main.mnuZoom200->setChecked(true); break;
    default: break;
    }
}

void Uncheck_ZoomMenus()
{
    forms::frmMDI& main = *frmMDI;
    for (ui::MenuItem* item : {main.mnuZoom10, main.mnuZoom25, main.mnuZoom50, main.mnuZoom75, main.mnuZoom100,
                          main.mnuZoom200, main.mnuZoomBreite, main.mnuZoomHoehe, main.mnuZoomFak})
        item->setChecked(false);
}

}  // namespace mapview
