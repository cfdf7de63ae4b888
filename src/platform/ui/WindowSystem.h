// Waiting for the window system: under a window manager a top-level
// window's state and size changes are carried out later than they are asked.
#pragma once

class QWidget;

namespace ui {

// Lets the window system carry out what was asked of the form's top-level
// window (a state change, a new size): a size set before a window manager
// has restored a window's normal geometry is lost. Returns once the
// window's frame geometry and state have stayed unchanged for a moment (at
// most about a second); user input waits meanwhile. On a platform without
// a window manager the changes are done at once.
void awaitWindowSystem(QWidget* form);

}  // namespace ui
