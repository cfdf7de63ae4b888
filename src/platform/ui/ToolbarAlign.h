// A toolbar's place in its main window by the original's numbers.
#pragma once

class QToolBar;

namespace ui {

// 1 top, 2 bottom, 3 left, 4 right, 0 none (not in a main window, or floating).
int toolbarAlign(const QToolBar* bar);

}  // namespace ui
