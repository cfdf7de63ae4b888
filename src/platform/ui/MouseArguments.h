// The arguments the original's mouse handlers received: Button, the mask of
// the buttons held (1 left, 2 right, 4 middle), and Shift, the mask of the
// modifier keys held (1 Shift, 2 Ctrl, 4 Alt).
#pragma once

#include <Qt>

namespace ui {

inline int vbButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

inline int vbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace ui
