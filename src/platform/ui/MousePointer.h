// The original's mouse pointers: a window's own (MousePointer) and the
// application-wide one (Screen.MousePointer); 0 the default, 11 the
// hourglass. Setting the same pointer twice is the same as setting it once.
#pragma once

class QWidget;

namespace ui {

inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;

void setMousePointer(QWidget* window, int pointer);
int mousePointer(const QWidget* window);

void setScreenMousePointer(int pointer);
int screenMousePointer();

}  // namespace ui
