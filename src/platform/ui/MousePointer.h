// The original's mouse pointers: a window's or control's own (MousePointer)
// and the application-wide one (Screen.MousePointer). The number is kept as
// the widget's state, since callers test it ("over an entry" is 99), and the
// Qt cursor follows it. Setting the same pointer twice is setting it once.
#pragma once

#include <QCursor>

class QWidget;

namespace ui {

inline constexpr int vbDefault = 0;
inline constexpr int vbCrosshair = 2;
inline constexpr int vbIbeam = 3;
inline constexpr int vbSizePointer = 5;
inline constexpr int vbSizeNESW = 6;
inline constexpr int vbSizeNS = 7;
inline constexpr int vbSizeNWSE = 8;
inline constexpr int vbSizeWE = 9;
inline constexpr int vbHourglass = 11;
inline constexpr int vbCustom = 99;  // the widget's MouseIcon

// Sets the widget's pointer number; a number without a shape of its own
// shows the default pointer. 99 shows the icon set with setMouseIcon.
void setMousePointer(QWidget* window, int pointer);
// The widget's pointer number, 0 when none was set.
int mousePointer(const QWidget* window);

// The picture that pointer 99 shows (MouseIcon).
void setMouseIcon(QWidget* window, const QCursor& icon);

// The cursors of the program's own resources by their number: 103 the
// magnifier (a lens with a plus and a minus sign, hot spot at the lens's
// centre), 106 the four-way arrow over a figure (hot spot at 8, 14), 107
// the pointing hand (32 × 32, hot spot at 11, 2). Any other
// number is error 326.
const QCursor& resourceCursor(int id);

void setScreenMousePointer(int pointer);
int screenMousePointer();

}  // namespace ui
