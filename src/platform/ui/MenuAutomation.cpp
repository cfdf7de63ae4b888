/*
 * Drives menus and message boxes on timers from two environment variables; with a variable unset,
 * its function returns without starting a timer. A menu choice takes two steps: the menus open
 * from the menu bar downwards, then the item is looked up again and clicked in the innermost one.
 * Message boxes are answered by a repeating timer, which keeps firing in the event loop a modal
 * box runs.
 */
#include "platform/ui/MenuAutomation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace ui {

namespace {

// The menu that lists the item, and the chain of menus above it.
QList<QMenu*> menusDownTo(QMainWindow* window, QAction* item)
{
    // Searched upwards from the item: an item in a submenu B of the bar's menu A gives B first,
    // then A, returned as {A, B}. The list is empty if the menu bar isn't reached within eight
    // levels.
    QList<QMenu*> chain;
    QAction* wanted = item;
    for (int depth = 0; depth < 8; ++depth) {
        QMenu* holder = nullptr;
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (menu->actions().contains(wanted)) {
                holder = menu;
                break;
            }
        }
        if (!holder)
            break;
        chain.prepend(holder);
        if (window->menuBar()->actions().contains(holder->menuAction()))
            return chain;
        wanted = holder->menuAction();
    }
    return {};
}

void click(QWidget* widget, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // A release event reports the buttons still held afterwards, hence none.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

void chooseMenuItemFromEnvironment(QMainWindow* window)
{
    const QString name = qEnvironmentVariable("VK_CHOOSE_MENU_ITEM");
    if (name.isEmpty() || !window)
        return;
    const QPointer<QMainWindow> guard(window);
    // A moment for the start-up's own work, then the menu opens.
    QTimer::singleShot(1000, window, [guard, name] {
        QAction* item = guard->findChild<QAction*>(name);
        const QList<QMenu*> chain = item ? menusDownTo(guard, item) : QList<QMenu*>();
        if (chain.isEmpty()) {
            qWarning("VK_CHOOSE_MENU_ITEM: no menu item %s", qPrintable(name));
            return;
        }
        guard->menuBar()->setActiveAction(chain.first()->menuAction());
        for (int i = 1; i < chain.size(); ++i)
            chain[i - 1]->setActiveAction(chain[i]->menuAction());
        // The item is found by name again, as it may have been replaced during the wait.
        QTimer::singleShot(300, guard, [guard, name] {
            QAction* target = guard->findChild<QAction*>(name);
            const QList<QMenu*> menus = target ? menusDownTo(guard, target) : QList<QMenu*>();
            if (menus.isEmpty())
                return;
            QMenu* menu = menus.last();
            click(menu, menu->actionGeometry(target).center());
        });
    });
}

void answerMessagesFromEnvironment()
{
    QStringList answers = qEnvironmentVariable("VK_ANSWER_MESSAGES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (answers.isEmpty())
        return;
    auto* timer = new QTimer(QCoreApplication::instance());
    // The box last answered, so that one still open at the next tick doesn't use up another
    // caption. The pointer clears itself when the box is deleted.
    auto answered = std::make_shared<QPointer<QMessageBox>>();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answers, answered]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == *answered)
            return;
        *answered = box;
        // Used up even if no button matches: that box stays open, and the next caption goes to the
        // next box.
        const QString caption = answers.takeFirst();
        if (answers.isEmpty())
            timer->stop();
        // The window behind the box becomes active, then the box again.
        if (QWidget* behind = box->parentWidget() ? box->parentWidget()->window() : nullptr)
            QApplication::setActiveWindow(behind);
        QApplication::setActiveWindow(box);
        for (QAbstractButton* button : box->buttons()) {
            // The texts must match exactly, including any "&" before an access key.
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        qWarning("VK_ANSWER_MESSAGES: no button %s", qPrintable(caption));
    });
    timer->start(200);
}

}  // namespace ui
