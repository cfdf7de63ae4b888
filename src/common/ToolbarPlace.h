// A main window's toolbar place as both programs number it: 1 top,
// 2 bottom, 3 left, 4 right.
#pragma once

class QMainWindow;
class QToolBar;

namespace toolbarplace {

// The place of `toolbar` in `window`.
int align(const QMainWindow* window, QToolBar* toolbar);

// Moves `toolbar` to place `align`; false (nothing moves) for any other
// number. The caller decides the toolbar's visibility afterwards.
bool place(QMainWindow* window, QToolBar* toolbar, int align);

}  // namespace toolbarplace
