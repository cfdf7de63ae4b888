#include "common/MapWindowFrame.h"

#include "platform/gdi/Surface.h"
#include "platform/ui/MdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

namespace mapview {

QMdiSubWindow* addMapWindow(QMdiArea* area, QWidget* map, const std::function<void()>& activated)
{
    QMdiSubWindow* frame = ui::addMdiChild(area, map);
    frame->setOption(QMdiSubWindow::RubberBandResize);
    QObject::connect(area, &QMdiArea::subWindowActivated, map, [frame, activated](QMdiSubWindow* active) {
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
