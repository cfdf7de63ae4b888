#include "mainwindow/PopupMenus.h"

namespace mainwindow {

void Show_TextPopup() {}

}  // namespace mainwindow
