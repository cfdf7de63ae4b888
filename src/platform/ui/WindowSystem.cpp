#include "platform/ui/WindowSystem.h"

#include "platform/ui/FormGeometry.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdint>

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

namespace {

// The X protocol's event and error layouts as far as they are read here
// (response type 0 is an error, 17 a DestroyNotify).
struct XEventHead {
    std::uint8_t responseType;
    std::uint8_t detail;  // an error's code
    std::uint16_t sequence;
    std::uint32_t first;  // DestroyNotify: the event window; error: the resource
    std::uint32_t second;  // DestroyNotify: the destroyed window
};
constexpr std::uint8_t kXError = 0;
constexpr std::uint8_t kXDestroyNotify = 17;

class DestroyedWindows : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        (void)result;
        if (eventType != QByteArrayLiteral("xcb_generic_event_t") || !message)
            return false;
        const auto* head = static_cast<const XEventHead*>(message);
        const std::uint8_t kind = head->responseType & 0x7f;
        if (kind == kXError)
            return dead_.contains(head->first);
        if (kind != kXDestroyNotify)
            return false;
        const std::uint32_t id = head->second;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->testAttribute(Qt::WA_WState_Created) || std::uint32_t(w->internalWinId()) != id)
                continue;
            dead_.insert(id);
            // Not from inside the window system's event: the window's own
            // handlers may run.
            QMetaObject::invokeMethod(w, [w = QPointer<QWidget>(w)] {
                if (w)
                    windowDestroyedBySystem(w);
            }, Qt::QueuedConnection);
            break;
        }
        return false;
    }

private:
    QSet<std::uint32_t> dead_;
};

}  // namespace

void windowDestroyedBySystem(QWidget* window)
{
    if (!window)
        return;
    // As the window manager's close box: the window's own close handling
    // (its unload questions, a run it ends) comes first.
    const QPointer<QWidget> w(window);
    w->close();
    if (w && w->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(w.data()))
            dialog->reject();
        if (w && w->isVisible())
            w->hide();
    }
    // The native window is gone: the next show makes a new one.
    if (w && w->windowHandle())
        w->windowHandle()->destroy();
}

void followWindowSystemDestroy()
{
    static DestroyedWindows* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new DestroyedWindows;
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

}  // namespace ui
