// Waiting for the window system: under a window manager a top-level
// window's state and size changes are carried out later than they are asked.
#pragma once

class QRect;
class QWidget;

namespace ui {

// Lets the window system carry out what was asked of the form's top-level
// window (a state change, a new size): a size set before a window manager
// has restored a window's normal geometry is lost. With `before` (the frame
// geometry before the request, when the request changes it) it first waits
// for the frame to leave it; then until the frame has stayed still for a
// moment. At most about a second and a half in all; user input waits
// meanwhile. On a platform without a window manager the changes are done
// at once.
void awaitWindowSystem(QWidget* form, const QRect& before = QRect());

// Follows the window system destroying one of the program's top-level
// windows behind Qt's back (an X client such as `xdotool windowclose`): the
// window is then closed as by the window manager's close box (a window that
// refuses is hidden, a dialog rejected), so that whatever waits for it ends,
// and a later show gives it a new native window. Requests Qt still sends to the dead window are not
// reported as errors. Installed once; later calls do nothing.
void followWindowSystemDestroy();

// What followWindowSystemDestroy does when the window system has destroyed
// the window (its native window is gone).
void windowDestroyedBySystem(QWidget* window);

}  // namespace ui
