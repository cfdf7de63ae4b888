#include "common/MapWindowFrame.h"

#include "platform/gdi/Surface.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

namespace mapview {

QMdiSubWindow* addMapWindow(QMdiArea* area, QWidget* map, const std::function<void()>& activated)
{
    QMdiSubWindow* frame = ui::addMdiChild(area, map);
    frame->setOption(QMdiSubWindow::RubberBandResize);
    QObject::connect(area, &QMdiArea::subWindowActivated, map, [map, frame, activated](QMdiSubWindow* active) {
        // A map window being closed is activated once more as Qt hands the
        // focus on; its handler would touch the map's default instance,
        // already cleared, and load a new, empty map window.
        if (const auto* form = dynamic_cast<const ui::FormEvents*>(map); form && form->unloadRan())
            return;
        if (active && active == frame)
            activated();
    });
    return frame;
}

void paintMapSurface(QWidget* window, gdi::Surface& surface, const QRect& rect)
{
    surface.setAutoRedraw(true);
    QPainter painter(window);
    painter.drawImage(rect, surface.screenImage(), rect);
}

void fitMapSurface(QWidget* window, gdi::Surface& surface)
{
    surface.resize(QSize(std::max(1, window->width()), std::max(1, window->height())));
}

} // namespace mapview
