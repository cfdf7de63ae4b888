// What the main window's pop-ups and toolbar read of an open map: the map
// window, never opened by looking (error 91 without it), and a field of the
// current row of the entry table.
#pragma once

#include <QVariant>

namespace forms {
class Map;
}

namespace mainwindow {

forms::Map& loadedMap();
QVariant currentField(const char* name);

}  // namespace mainwindow
