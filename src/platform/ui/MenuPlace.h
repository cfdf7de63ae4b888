// Where a context menu shows: its top-left corner at a point of the screen
// (the pointer), moved only as far as the screen's edges need. Every pop-up
// of both programs opens through here.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QAction;
class QMenu;

namespace ui {

// The top-left corner of a menu of `size` put at `at` within `screen`.
QPoint menuTopLeft(QPoint at, QSize size, const QRect& screen);

// Shows `menu` there on the screen that holds `at` and waits; the chosen
// action's handlers run before it returns.
QAction* execMenuAt(QMenu* menu, QPoint at);

}  // namespace ui
