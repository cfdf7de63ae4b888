#include "platform/ui/WindowKeys.h"

#include "platform/runtime/App.h"
#include "platform/ui/UiHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

class WindowKeyRule : public QObject {
public:
    WindowKeyRule(QWidget* window, const WindowKeys& keys) : QObject(window), window_(window) { set(keys); }

    void set(const WindowKeys& keys)
    {
        cancel_ = keys.cancel;
        default_ = keys.defaultButton;
        help_ = keys.helpContext;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show) {
            // After the show has settled, so a window manager that placed
            // the window without activating it still hands it the keyboard.
            QTimer::singleShot(0, this, [this] { takeFocus(); });
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Escape:
            // Queued: the answer may unload the window, which must not happen
            // inside its own key event.
            if (cancel_ && cancel_->isEnabled() && cancel_->isVisibleTo(window_))
                QMetaObject::invokeMethod(cancel_.data(), &QAbstractButton::click, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(window_.data(), &QWidget::close, Qt::QueuedConnection);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            QAbstractButton* press = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (press && press->window() != window_)
                press = nullptr;
            if (!press)
                press = default_;
            if (!press || !press->isEnabled() || !press->isVisibleTo(window_))
                return false;
            QMetaObject::invokeMethod(press, &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        }
        case Qt::Key_F1:
            if (help_ <= 0)
                return false;
            host().showHelp(vb::App::HelpFile(), QString::number(help_));
            return true;
        default:
            return false;
        }
    }

private:
    void takeFocus()
    {
        if (!window_ || !window_->isVisible())
            return;
        window_->activateWindow();
        QWidget* focus = window_->focusWidget();
        if (!focus || !focus->isVisible() || !focus->isEnabled()) {
            focus = nullptr;
            // The first control in the tab order that takes the keyboard.
            for (QWidget* w = window_->nextInFocusChain(); w && w != window_; w = w->nextInFocusChain()) {
                if (w->window() == window_ && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                    focus = w;
                    break;
                }
            }
        }
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
        else
            window_->setFocus(Qt::ActiveWindowFocusReason);
    }

    QPointer<QWidget> window_;
    QPointer<QAbstractButton> cancel_;
    QPointer<QAbstractButton> default_;
    int help_ = 0;
};

}  // namespace

void answerKeyboard(QWidget* window, const WindowKeys& keys)
{
    for (QObject* child : window->children()) {
        if (auto* rule = dynamic_cast<WindowKeyRule*>(child)) {
            rule->set(keys);
            return;
        }
    }
    window->installEventFilter(new WindowKeyRule(window, keys));
}

}  // namespace ui
