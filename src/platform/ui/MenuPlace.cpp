#include "platform/ui/MenuPlace.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace ui {

QPoint menuTopLeft(QPoint at, QSize size, const QRect& screen)
{
    // A menu larger than the screen keeps its top-left corner on it.
    const int x = std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

QAction* execMenuAt(QMenu* menu, QPoint at)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    menu->ensurePolished();
    const QSize size = menu->sizeHint();
    // Placed so that it fits, the toolkit leaves it there rather than
    // flipping it to the pointer's other side.
    const QPoint topLeft = screen ? menuTopLeft(at, size, screen->availableGeometry()) : at;
    return menu->exec(topLeft);
}

}  // namespace ui
