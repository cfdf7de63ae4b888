// The ways a window that waits for the user's answer can go away: its own
// button, Esc, the window manager's close box, the window deleted, or its
// native window destroyed by another X client (`xdotool windowclose`).
#pragma once

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace windowends {

enum class End { Button, Esc, CloseBox, Deleted, SystemDestroyed };

inline constexpr End kAll[] = {End::Button, End::Esc, End::CloseBox, End::Deleted, End::SystemDestroyed};

inline const char* nameOf(End how)
{
    switch (how) {
    case End::Button: return "button";
    case End::Esc: return "Esc";
    case End::CloseBox: return "close box";
    case End::Deleted: return "deleted";
    case End::SystemDestroyed: return "destroyed by the window system";
    }
    return "?";
}

// The X server's DestroyNotify for the window, handed to the application's
// native event filters as the xcb platform hands it.
inline void destroyNatively(QWidget* window)
{
    struct {
        std::uint8_t responseType = 17;
        std::uint8_t pad = 0;
        std::uint16_t sequence = 0;
        std::uint32_t event = 0;
        std::uint32_t window = 0;
        std::uint8_t rest[20] = {};
    } notify;
    notify.event = notify.window = std::uint32_t(window->internalWinId());
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &notify,
                                                            &result);
}

// Ends the window so; `button` is its own answering button.
inline void end(QWidget* window, End how, QAbstractButton* button)
{
    switch (how) {
    case End::Button: button->click(); break;
    case End::Esc: QTest::keyClick(window, Qt::Key_Escape); break;
    case End::CloseBox: window->close(); break;
    case End::Deleted: delete window; break;
    case End::SystemDestroyed: destroyNatively(window); break;
    }
}

// Ends the test program when a wait has not returned within the time: a
// wait that never ends would otherwise hang the whole run.
class Watchdog {
public:
    explicit Watchdog(const char* what, int ms = 20000) : timer_(std::make_unique<QTimer>())
    {
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [what] {
            std::fprintf(stderr, "FAILED: the wait for %s never ended\n", what);
            std::fflush(stderr);
            std::_Exit(3);
        });
        timer_->start(ms);
    }

private:
    std::unique_ptr<QTimer> timer_;
};

}  // namespace windowends
