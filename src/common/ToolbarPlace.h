// Moving a main window's toolbar to a place as both programs number it:
// 1 top, 2 bottom, 3 left, 4 right (ui::toolbarAlign reads the place).
#pragma once

class QMainWindow;
class QToolBar;

namespace toolbarplace {

// Moves `toolbar` to place `align`; false (nothing moves) for any other
// number. The caller decides the toolbar's visibility afterwards.
bool place(QMainWindow* window, QToolBar* toolbar, int align);

}  // namespace toolbarplace
