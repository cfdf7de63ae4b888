#include "mapview/MapFocus.h"

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

#include <QMdiSubWindow>

namespace mapview {

void focusInMapWindow(QWidget* control)
{
    if (::Map.loaded() && ::frmMDI.loaded()) {
        auto* frame = qobject_cast<QMdiSubWindow*>(::Map->parentWidget());
        if (frame && ::frmMDI->mdiArea->activeSubWindow() != frame)
            ::frmMDI->mdiArea->setActiveSubWindow(frame);
    }
    control->show();
    control->raise();
    control->setFocus();
}

}  // namespace mapview
