// The windows a random walk meets, for the walks of both programs: the
// top-level windows in a fixed order, the buttons a user can press, keys
// sent as the window system sends them, and where a shown window must lie
// (on its screen, clear of the main window's title and menu bar).
#pragma once

#include "platform/ui/FormGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

namespace walkwin {

// A window the walk may act in: shown, top-level, not the main window,
// and no pop-up, tooltip or menu.
inline bool isWalkableWindow(const QWidget* w, const QWidget* main)
{
    if (!w || !w->isVisible() || !w->isWindow() || w == main)
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && !qobject_cast<const QMenu*>(w);
}

// Qt lists its top-level windows in no fixed order: sorted by name and
// caption, the same seed walks the same way.
inline QList<QWidget*> sortedTopLevels()
{
    QList<QWidget*> out = QApplication::topLevelWidgets();
    std::stable_sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) {
        const auto key = [](const QWidget* w) {
            return std::make_tuple(w->objectName(), w->windowTitle(), QString::fromLatin1(w->metaObject()->className()));
        };
        return key(a) < key(b);
    });
    return out;
}

inline QList<QWidget*> walkableWindows(const QWidget* main)
{
    QList<QWidget*> out;
    for (QWidget* w : sortedTopLevels())
        if (isWalkableWindow(w, main))
            out << w;
    return out;
}

// A click outside a pop-up still open (a text field's or a toolbar button's
// menu) first ends it, as the window system does: the walk's clicks go
// straight to their widget, past Qt's pop-up handling, so a menu item or a
// button reached directly would run under it, and keys typed after them
// would reach it.
inline void closePopups()
{
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

inline QList<QAbstractButton*> buttonsIn(QWidget* window)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled())
            out << b;
    return out;
}

// A key pressed and released as the window system sends it: each modifier
// its own event, then the key, then the releases, each only while the window
// lives. Any of them may close the window (velkor's drawing window closes on
// any key once its drawing has ended), and the window system sends nothing more
// to a window that is gone; QTest's own key calls send the modifiers and the
// key to the window they were given, gone or not.
template <class Target>
void sendKeys(const QPointer<Target>& target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    static const std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    Qt::KeyboardModifiers held;
    for (const auto& [modifier, modifierKey] : kModifierKeys) {
        if (!(modifiers & modifier) || !target)
            continue;
        QTest::simulateEvent(target.data(), true, modifierKey, held, QString(), false);
        held |= modifier;
    }
    if (target)
        QTest::simulateEvent(target.data(), true, key, modifiers, text, false);
    if (target)
        QTest::simulateEvent(target.data(), false, key, modifiers, text, false);
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
        if (!(held & it->first) || !target)
            continue;
        held &= ~it->first;
        QTest::simulateEvent(target.data(), false, it->second, held, QString(), false);
    }
}

// Through the window system when the widget has a window of its own there,
// so the focused widget gets the key.
inline void pressAndRelease(const QPointer<QWidget>& target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    if (const QPointer<QWindow> w = target->windowHandle())
        sendKeys(w, key, modifiers);
    else
        sendKeys(target, key, modifiers);
}

// A click as the window system delivers it: through the widget's top-level
// window, so that a widget holding the mouse (a drag under way) or one lying
// over the point takes it, as for the user. `at` is in the widget's
// coordinates; the widget's centre when left out. False when there was
// nothing to click.
inline bool userClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {},
                      std::optional<QPoint> at = std::nullopt, bool twice = false)
{
    if (!widget)
        return false;
    const QPoint inWidget = at ? *at : widget->rect().center();
    const QPointer<QWindow> window = widget->window()->windowHandle();
    if (!window)
        return false;
    const QPoint onWindow = window->mapFromGlobal(widget->mapToGlobal(inWidget));
    // A point beyond the window's own area (a window larger than its screen)
    // is nowhere the user could click.
    if (!QRect(QPoint(0, 0), window->size()).contains(onWindow))
        return false;
    // A double click through the window is two presses and releases, the
    // second press giving the double click.
    if (twice)
        QTest::mouseDClick(window, button, modifiers, onWindow);
    else
        QTest::mouseClick(window, button, modifiers, onWindow);
    return true;
}

// A shown window that lies off the screen or over the main window's head (its
// title bar and menu bar); empty when every window lies where it can be used.
// A window larger than the screen keeps its top-left corner on it.
inline QString misplacedWindow(QMainWindow* mainWindow)
{
    const QMenuBar* bar = mainWindow->menuBar();
    const bool head = mainWindow->isVisible() && !mainWindow->isMinimized() && bar && bar->isVisible();
    const int headBottom = head ? bar->mapToGlobal(QPoint(0, bar->height())).y() : 0;
    const QRect main = mainWindow->frameGeometry();
    for (QWidget* w : walkableWindows(mainWindow)) {
        if (w->isMinimized())
            continue;
        const QRect outer = w->frameGeometry();
        const QRect area = ui::workArea(w);
        const bool fits = outer.width() <= area.width() && outer.height() <= area.height();
        const auto name = [w, outer] {
            return QStringLiteral("\"%1\" (%2) at %3,%4 %5x%6")
                .arg(w->windowTitle(), w->objectName())
                .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height());
        };
        if (fits ? !area.contains(outer) : !area.contains(outer.topLeft()))
            return QStringLiteral("the window %1 lies off the screen %2,%3 %4x%5")
                .arg(name()).arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        if (head && outer.top() < headBottom && area.bottom() + 1 - headBottom >= outer.height()
            && outer.left() < main.right() && outer.right() > main.left())
            return QStringLiteral("the window %1 covers the main window's menu bar (its foot at %2)")
                .arg(name()).arg(headBottom);
    }
    return {};
}

// A pop-up menu Qt opened itself (the menu bar's or a toolbar's overflow),
// closed as a click beside it would: true when there was one.
inline bool closeActivePopup()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    QTimer::singleShot(0, popup, [popup] { popup->close(); });
    return true;
}

// Runs an answer inside the window a step waits in, from the event loop,
// counting how deep such answers nest (`depth`, the caller's guard).
inline void actInside(QWidget* target, std::function<void()> act, int& depth)
{
    QTimer::singleShot(0, target, [act = std::move(act), &depth] {
        ++depth;
        try {
            act();
        } catch (...) {
            --depth;
            throw;
        }
        --depth;
    });
}

}  // namespace walkwin

namespace walkwin {

// What a user does to a window: a button, Esc, Enter, F1, a click inside,
// its close box, or (only for a window a step waits in) its vanishing
// without its own close, as when another program destroys it. `pick(n)`
// draws 0..n-1; `closeOnly` leaves only the ways out.
// The commands of a window's own menu bar a user can choose now: enabled,
// shown, no separator and no submenu, in menu order.
inline QList<QAction*> menuBarCommands(QWidget* window)
{
    QList<QAction*> out;
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            if (QMenu* sub = a->menu())
                collect(sub->actions());
            else
                out << a;
        }
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisible())
            collect(bar->actions());
    return out;
}

struct Action {
    QString what;
    std::function<void()> act;
    bool esc = false;  // Esc pressed in a top-level window with buttons: it should close it
};

inline Action windowAction(QPointer<QWidget> window, bool inside, bool closeOnly, const std::function<int(int)>& pick)
{
    const QString title = QStringLiteral("\"%1\" (%2)").arg(window->windowTitle(), window->objectName());
    const int kind = closeOnly ? 3 + pick(2) : pick(10);
    if (kind < 4 && kind != 3) {
        const QList<QAbstractButton*> buttons = buttonsIn(window);
        if (!buttons.isEmpty()) {
            QPointer<QAbstractButton> b = buttons[pick(int(buttons.size()))];
            return {QStringLiteral("button \"%1\" (%2) in %3").arg(b->text(), b->objectName(), title), [b] {
                        if (b && b->isVisible() && b->isEnabled())
                            userClick(b.data(), Qt::LeftButton);
                    }};
        }
    }
    if (kind == 5 || kind == 6 || kind == 8) {
        static const std::pair<Qt::Key, const char*> keys[] = {
            {Qt::Key_Escape, "Esc"}, {Qt::Key_Return, "Enter"}, {Qt::Key_F1, "F1"}};
        const auto [key, keyName] = keys[kind == 5 ? 0 : kind == 6 ? 1 : 2];
        const bool esc = key == Qt::Key_Escape && !inside && window->isWindow() && !buttonsIn(window).isEmpty()
                         && !QApplication::activePopupWidget();
        return {QStringLiteral("%1 in %2").arg(QLatin1String(keyName), title),
                [window, key] { pressAndRelease(window, key, Qt::NoModifier); }, esc};
    }
    if (kind == 4 && inside && window->isWindow()) {
        return {QStringLiteral("window %1 vanishes").arg(title), [window] {
                    if (window)
                        window->hide();
                }};
    }
    if (kind == 7) {
        const QPoint at(pick(std::max(1, window->width())), pick(std::max(1, window->height())));
        return {QStringLiteral("click at %1,%2 in %3").arg(at.x()).arg(at.y()).arg(title), [window, at] {
                    if (window)
                        if (QWidget* child = window->childAt(at))
                            userClick(child, Qt::LeftButton, {}, child->mapFrom(window.data(), at));
                }};
    }
    if (kind == 9) {
        // A command of the window's own menu bar (the GPS window's file
        // imports, the CSV window's "Datei öffnen").
        const QList<QAction*> commands = menuBarCommands(window);
        if (!commands.isEmpty()) {
            QPointer<QAction> item = commands[pick(int(commands.size()))];
            return {QStringLiteral("menu \"%1\" in %2").arg(item->text(), title), [item] {
                        if (item && item->isEnabled() && item->isVisible())
                            item->trigger();
                    }};
        }
    }
    return {QStringLiteral("close box of %1").arg(title), [window] {
                if (window)
                    window->close();
            }};
}

}  // namespace walkwin
