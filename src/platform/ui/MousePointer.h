// The original's mouse pointers: a window's own (MousePointer) and the
// application-wide one (Screen.MousePointer); 0 the default, 2 the cross,
// 3 the I-beam, 11 the hourglass, 99 the window's own icon (MouseIcon).
// Setting the same pointer twice is the same as setting it once.
#pragma once

class QPixmap;

class QWidget;

namespace ui {

inline constexpr int vbDefault = 0;
inline constexpr int vbCrosshair = 2;
inline constexpr int vbIbeam = 3;
inline constexpr int vbHourglass = 11;
inline constexpr int vbCustom = 99;

void setMousePointer(QWidget* window, int pointer);
// The picture pointer 99 shows (the window's MouseIcon); the hot spot is
// its centre. Set it before the pointer.
void setMouseIcon(QWidget* window, const QPixmap& icon);
// The magnifier icon (resource 103): a lens with a plus and a minus sign.
QPixmap magnifierIcon();
int mousePointer(const QWidget* window);

void setScreenMousePointer(int pointer);
int screenMousePointer();

}  // namespace ui
