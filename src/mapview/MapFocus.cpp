/*
 * Identifies the open map window and activates it before one of its controls takes the focus.
 */
#include "mapview/MapFocus.h"

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

#include "platform/ui/MdiChild.h"

namespace mapview {

bool isTheOpenMap(const forms::Map& map)
{
    // Compares addresses, so another window object of the same class does not count.
    return ::Map.loaded() && ::Map.get() == &map;
}

void activateMapWindow()
{
    if (!::Map.loaded() || !::frmMDI.loaded())
        return;
    ui::activateMdiFrame(::Map.get());
}

void focusInMapWindow(QWidget* control)
{
    activateMapWindow();
    control->show();
    control->raise();
    ui::focusInMdiChild(control, Qt::OtherFocusReason);
}

}  // namespace mapview
