/*
 * Maps a place number to a Qt toolbar area.
 */
#include "common/ToolbarPlace.h"

#include <QMainWindow>
#include <QToolBar>

namespace toolbarplace {

bool place(QMainWindow* window, QToolBar* toolbar, int align)
{
    static constexpr Qt::ToolBarArea areas[]
        = { Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea };
    if (align < 1 || align > 4)
        return false;
    // For a toolbar the window already holds, addToolBar moves it instead of adding a second one.
    window->addToolBar(areas[align - 1], toolbar);
    return true;
}

} // namespace toolbarplace
