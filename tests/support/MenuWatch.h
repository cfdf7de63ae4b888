// Records every menu that pops up while it watches and closes it at once, so
// a test that clicks through the window system never waits in a menu.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QStringList>
#include <QTimer>

namespace testenv {

class MenuWatch : public QObject {
public:
    MenuWatch() { qApp->installEventFilter(this); }
    ~MenuWatch() override { qApp->removeEventFilter(this); }

    // The object names of the menus shown, "?" for a menu without one
    // (Qt's own).
    QStringList shown;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && event->type() == QEvent::Show) {
            shown << (menu->objectName().isEmpty() ? QStringLiteral("?") : menu->objectName());
            QTimer::singleShot(0, menu, &QMenu::close);
        }
        return false;
    }
};

}  // namespace testenv
