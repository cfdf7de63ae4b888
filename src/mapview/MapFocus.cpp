#include "mapview/MapFocus.h"

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

#include <QMdiSubWindow>

namespace mapview {

void activateMapWindow()
{
    if (!::Map.loaded() || !::frmMDI.loaded())
        return;
    auto* frame = qobject_cast<QMdiSubWindow*>(::Map->parentWidget());
    if (frame && ::frmMDI->mdiArea->activeSubWindow() != frame)
        ::frmMDI->mdiArea->setActiveSubWindow(frame);
}

void focusInMapWindow(QWidget* control)
{
    activateMapWindow();
    control->show();
    control->raise();
    control->setFocus();
}

}  // namespace mapview
