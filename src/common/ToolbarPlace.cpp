#include "common/ToolbarPlace.h"

#include <QMainWindow>
#include <QToolBar>

namespace toolbarplace {

int align(const QMainWindow* window, QToolBar* toolbar)
{
    switch (window->toolBarArea(toolbar)) {
    case Qt::BottomToolBarArea:
        return 2;
    case Qt::LeftToolBarArea:
        return 3;
    case Qt::RightToolBarArea:
        return 4;
    default:
        return 1;
    }
}

bool place(QMainWindow* window, QToolBar* toolbar, int align)
{
    static constexpr Qt::ToolBarArea areas[]
        = { Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea };
    if (align < 1 || align > 4)
        return false;
    window->addToolBar(areas[align - 1], toolbar);
    return true;
}

} // namespace toolbarplace
