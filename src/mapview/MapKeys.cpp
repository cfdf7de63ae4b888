// The map window's keys.
#include "mapview/Map.h"

#include "mainwindow/HelpCommands.h"
#include "platform/ui/MouseArguments.h"

#include <QKeyEvent>

namespace forms {

void Map::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == Qt::Key_F1) {
        // The map's help is the start page, as the help menu's.
        Show_Hilfe(QString());
        KeyCode = 0;
    }
}

void Map::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    Form_KeyDown(key, ui::vbShift(event->modifiers()));
    if (key == 0)
        event->accept();
    else
        ui::Form<QWidget>::keyPressEvent(event);
}

}  // namespace forms
