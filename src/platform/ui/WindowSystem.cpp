#include "platform/ui/WindowSystem.h"

#include "platform/ui/FormGeometry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QThread>
#include <QWidget>

namespace ui {

void awaitWindowSystem(QWidget* form, const QRect& before)
{
    QWidget* window = formFrame(form)->window();
    const QString platform = QGuiApplication::platformName();
    if (!window->isVisible() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    constexpr int kQuietMs = 120;
    constexpr int kMostMs = 1500;
    QElapsedTimer total;
    total.start();
    // A busy window manager may answer later than the quiet moment lasts.
    while (before.isValid() && window->frameGeometry() == before && total.elapsed() < kMostMs - kQuietMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(5);
    }
    QElapsedTimer quiet;
    quiet.start();
    QRect last = window->frameGeometry();
    Qt::WindowStates lastState = window->windowState();
    while (total.elapsed() < kMostMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        const QRect now = window->frameGeometry();
        if (now != last || window->windowState() != lastState) {
            last = now;
            lastState = window->windowState();
            quiet.restart();
        } else if (quiet.elapsed() >= kQuietMs) {
            return;
        }
        QThread::msleep(5);
    }
}

}  // namespace ui
