#include "platform/ui/WindowKeys.h"

#include "platform/runtime/App.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <initializer_list>
#include <optional>

namespace ui {

namespace {

// Time for the window manager to frame a window that was just shown.
constexpr int kFramingDelayMs = 300;

// How many top-level windows (no pop-ups) have been shown so far.
quint64 g_windowsShown = 0;

// The shown windows that take the keyboard, in the order they were shown.
QList<QPointer<QWidget>> g_keyWindows;
// The window that asked for the keyboard and has not got it yet (the
// window system activates it later).
QPointer<QWidget> g_asked;

// The user's key and button presses, and the program's requests for the
// keyboard, so far. The window system moves the keyboard on its own too:
// to the window it picks when the one that had it closes, which may come
// after the program's choice is made. Such a move is no choice of the
// user's or the program's and does not stand against the program's.
quint64 g_userInputs = 0;
quint64 g_asks = 0;

struct KeyboardMark {
    quint64 inputs = g_userInputs;
    quint64 asks = g_asks;
    // The user or the program moved the keyboard since.
    bool moved() const { return inputs != g_userInputs || asks != g_asks; }
};

void ask(QWidget* window)
{
    g_asked = window;
    ++g_asks;
    window->activateWindow();
}

// The window shown last to take the keyboard, until it has it, and the
// window that was active as it was shown.
QPointer<QWidget> g_awaiting;
QPointer<QWidget> g_activeAtAwait;
KeyboardMark g_awaitMark;

bool canTakeKeyboard(const QWidget* w)
{
    return w && w->isVisible() && !w->window()->isMinimized();
}

QString plainCaption(const QAbstractButton* button)
{
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// The window's own push buttons a user can press now, in creation order.
// Captions are compared without their access keys and case ("schließen").
QList<QPushButton*> pressableButtons(QWidget* window)
{
    QList<QPushButton*> buttons;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->window() == window && b->isVisibleTo(window) && b->isEnabled())
            buttons.append(b);
    }
    return buttons;
}

bool hasPushButtons(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->window() == window)
            return true;
    }
    return false;
}

QPushButton* buttonCaptioned(QWidget* window, std::initializer_list<const char16_t*> captions)
{
    const QList<QPushButton*> buttons = pressableButtons(window);
    for (const char16_t* caption : captions) {
        for (QPushButton* b : buttons) {
            if (plainCaption(b).compare(QStringView(caption), Qt::CaseInsensitive) == 0)
                return b;
        }
    }
    return nullptr;
}

bool pressable(const QAbstractButton* button, const QWidget* window)
{
    return button && button->isEnabled() && button->isVisibleTo(window);
}

// One per top-level window: its place on the screen, its caption's width
// and its keys, each rule switched on by its installer.
class WindowKeeper : public QObject {
public:
    explicit WindowKeeper(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QString::fromLatin1(kName));
    }

    static constexpr const char* kName = "windowKeeper";

    static WindowKeeper* of(QWidget* window)
    {
        if (auto* keeper =
                window->findChild<WindowKeeper*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
            return keeper;
        auto* keeper = new WindowKeeper(window);
        window->installEventFilter(keeper);
        return keeper;
    }

    bool screen = false;  // kept whole on the screen
    bool ownPlace = false;  // places itself: the screen rule never applies
    bool title = false;   // as wide as its caption
    bool keys = false;    // the keyboard rule
    // Keys named by the window itself.
    QPointer<QAbstractButton> givenCancel;
    QPointer<QAbstractButton> givenDefault;
    int helpContext = 0;

    // The button Enter presses where no push button has the focus: the one
    // given, else the window's default, else its "OK" or "Übernehmen" (a
    // check box or text box with the focus leaves Enter to the window).
    QAbstractButton* defaultButton() const
    {
        if (noDefault)
            return nullptr;
        if (givenDefault)
            return givenDefault;
        const QList<QPushButton*> buttons = pressableButtons(window_);
        for (QPushButton* b : buttons) {
            if (b->isDefault())
                return b;
        }
        return buttonCaptioned(window_, {u"OK", u"Übernehmen"});
    }

    QAbstractButton* cancelButton() const
    {
        if (pressable(givenCancel, window_))
            return givenCancel;
        if (givenCancel)
            return nullptr;
        if (QPushButton* b = buttonCaptioned(window_, {u"Abbrechen"}))
            return b;
        return buttonCaptioned(window_, {u"Schließen", u"Schliessen", u"Ende", u"Beenden"});
    }

    // The window's help topic: the one given, else its own
    // "HelpContextID" (a window that changes it with what it shows).
    int helpTopic() const
    {
        return helpContext > 0 ? helpContext : window_->property("HelpContextID").toInt();
    }

    void showHelp() const
    {
        if (const int topic = helpTopic(); topic > 0)
            host().showHelp(vb::App::HelpFile(), QString::number(topic));
    }

    // A window without push buttons takes the keyboard only when asked to
    // (the symbol chooser); others leave it where it is.
    bool answersKeys() const { return keys && (takesKeyboard || hasPushButtons(window_)); }
    bool takesKeyboard = false;
    bool noDefault = false;  // Enter presses the focused push button alone

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window system's window is shown after the widget's show event,
        // once Qt has settled where it goes: a window moved before it was
        // first shown is placed by its frame (a window's position includes
        // it), and only then does the widget take its inside to lie a
        // frame's width lower. Kept before that, a window a frame's width
        // from the edge would be taken for whole and then pass it.
        if (watched == handle_ && event->type() == QEvent::Show) {
            if (window_ && window_->isWindow() && screen && !ownPlace && window_->isVisible())
                keep();
            return false;
        }
        // A form taken into a main window's frame (an MDI child) is no
        // window of its own any more.
        if (watched != window_ || !window_->isWindow())
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (title)
                fitToTitle(window_);
            // The place the program gave before the show; the window manager
            // may set a shown window elsewhere at its first mapping.
            asked_ = window_->testAttribute(Qt::WA_Moved) ? std::optional<QPoint>(window_->pos()) : std::nullopt;
            if (screen && !ownPlace) {
                // Kept when the window system's window is shown; a window
                // without one is kept now.
                if (!watchHandle())
                    keep();
                QTimer::singleShot(kFramingDelayMs, this, [this] {
                    if (!window_->isVisible())
                        return;
                    // Where the program put it, not where the window manager
                    // happened to set it (the search window opened at one
                    // place or another).
                    if (asked_ && window_->pos() != *asked_)
                        window_->move(*asked_);
                    asked_.reset();
                    keep();
                });
            }
            // Shown as the default, so the user sees what Enter presses
            // (before a dialog makes its first button the default).
            if (keys && !givenDefault)
                markDefault();
            // After the show has settled, so a window manager that placed
            // the window without activating it still hands it the keyboard.
            if (answersKeys()) {
                activeAtShow_ = QApplication::activeWindow();
                shownAs_ = g_windowsShown;
                g_keyWindows.removeAll(window_);
                g_keyWindows.append(window_);
                g_awaiting = window_;
                g_activeAtAwait = activeAtShow_;
                shownMark_ = KeyboardMark{};
                g_awaitMark = shownMark_;
                QTimer::singleShot(0, this, [this] { takeFocus(); });
            }
            return false;
        case QEvent::Hide:
            if (g_awaiting == window_)
                g_awaiting = nullptr;
            g_keyWindows.removeAll(window_);
            g_keyWindows.removeAll(nullptr);
            // Qt may have taken the activation away before the hide
            // reaches here: the keyboard is then nowhere.
            if (keys && (!QApplication::activeWindow() || QApplication::activeWindow() == window_))
                handKeyboardBack();
            return false;
        case QEvent::WindowActivate:
            if (g_asked == window_)
                g_asked = nullptr;
            if (g_awaiting == window_)
                g_awaiting = nullptr;
            // Its "OK" may have come up since it was shown.
            if (keys && !givenDefault)
                markDefault();
            return false;
        case QEvent::WindowTitleChange:
            if (title)
                fitToTitle(window_);
            return false;
        case QEvent::LayoutRequest:
            // Contents grown since: the minimum grows with them.
            if (title)
                fitToTitle(window_);
            return false;
        case QEvent::Resize:
            if (screen && !ownPlace && window_->isVisible())
                keep();
            return false;
        case QEvent::Move:
            // The program's own moves (a window placed beside another, at a
            // corner, at the pointer) keep the rule; the user's and the
            // window manager's come from the window system and stay. A move
            // of the program's own after the show is where it wants the
            // window now (the rule's own moves are no such wish).
            if (asked_ && !busy_ && !event->spontaneous())
                asked_ = window_->pos();
            if (screen && !ownPlace && window_->isVisible() && !event->spontaneous())
                keep();
            return false;
        case QEvent::KeyPress:
            return keys && answerKey(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    // Watches the window system's window of the widget (made anew when the
    // widget's native window is recreated). False when it has none yet.
    bool watchHandle()
    {
        QWindow* handle = window_->windowHandle();
        if (handle != handle_) {
            if (handle_)
                handle_->removeEventFilter(this);
            handle_ = handle;
            if (handle)
                handle->installEventFilter(this);
        }
        return handle != nullptr;
    }

    // The window's own move or resize comes back here: it is not kept again.
    void keep()
    {
        if (busy_)
            return;
        const QScopedValueRollback<bool> guard(busy_, true);
        keepOnScreen(window_);
    }

    bool answerKey(QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return false;
        // A tool window without push buttons answers Esc (it closes) and F1.
        if (!hasPushButtons(window_) && key->key() != Qt::Key_Escape && key->key() != Qt::Key_F1)
            return false;
        switch (key->key()) {
        case Qt::Key_Escape:
            // Queued: the answer may unload the window, which must not happen
            // inside its own key event.
            if (QAbstractButton* cancel = cancelButton())
                QMetaObject::invokeMethod(cancel, &QAbstractButton::click, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(window_.data(), &QWidget::close, Qt::QueuedConnection);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            QAbstractButton* press = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (press && press->window() != window_)
                press = nullptr;
            if (!press)
                press = defaultButton();
            if (!pressable(press, window_))
                return false;
            QMetaObject::invokeMethod(press, &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        }
        case Qt::Key_F1:
            if (helpTopic() > 0) {
                showHelp();
                return true;
            }
            if (QPushButton* help = buttonCaptioned(window_, {u"Hilfe"})) {
                QMetaObject::invokeMethod(help, &QAbstractButton::click, Qt::QueuedConnection);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    // The "OK" or "Übernehmen" of a window that names no default becomes it.
    void markDefault()
    {
        if (noDefault)
            return;
        for (QPushButton* b : window_->findChildren<QPushButton*>()) {
            if (b->window() == window_ && b->isDefault())
                return;
        }
        if (QAbstractButton* b = defaultButton())
            if (auto* push = qobject_cast<QPushButton*>(b))
                push->setDefault(true);
    }

    void takeFocus()
    {
        if (!window_ || !window_->isVisible())
            return;
        // Another window that has the keyboard keeps it; this one waits no more.
        const bool awaiting = g_awaiting == window_;
        if (awaiting)
            g_awaiting = nullptr;
        // A box or window that came up meanwhile keeps the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_)
            return;
        if (QWidget* active = QApplication::activeWindow();
            active && active != window_ && active != activeAtShow_ && shownMark_.moved())
            return;
        if (g_windowsShown != shownAs_)
            return;
        // Until the window system activates it.
        if (awaiting)
            g_awaiting = window_;
        ask(window_);
        if (awaiting)
            g_awaitMark = KeyboardMark{};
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

    // The window going away had the keyboard: it goes back to the window
    // that had it before, else to the window shown last that takes it (one
    // that waited while this one was up), else to the window it belongs to.
    // Without this the keyboard is nowhere once a progress window closes.
    void handKeyboardBack()
    {
        QPointer<QWidget> target = activeAtShow_;
        // A main window is the last choice: a tool window over it was
        // waiting for the keyboard.
        if (!canTakeKeyboard(target) || target == window_ || qobject_cast<QMainWindow*>(target.data())) {
            for (auto it = g_keyWindows.crbegin(); it != g_keyWindows.crend(); ++it)
                if (*it != window_ && canTakeKeyboard(*it)) {
                    target = *it;
                    break;
                }
        }
        if (!canTakeKeyboard(target) || target == window_)
            target = nullptr;
        if (!target && window_->parentWidget() && canTakeKeyboard(window_->parentWidget()->window()))
            target = window_->parentWidget()->window();
        if (!target)
            return;
        QTimer::singleShot(0, qApp, [chosen = target, gone = window_, mark = KeyboardMark{}] {
            // A window shown meanwhile that waits for the keyboard (the one
            // the closing led to) is where the user works next.
            QPointer<QWidget> target = chosen;
            if (g_awaiting && g_awaiting != gone && canTakeKeyboard(g_awaiting))
                target = g_awaiting;
            if (!canTakeKeyboard(target))
                return;
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != target->window())
                return;
            // The user or the program moved it meanwhile.
            if (QWidget* active = QApplication::activeWindow(); active && active != gone && mark.moved())
                return;
            ask(target);
        });
    }

    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    QPointer<QWidget> activeAtShow_;  // the active window when it was shown
    KeyboardMark shownMark_;          // and the keyboard's moves until then
    quint64 shownAs_ = 0;             // the windows shown until it was
    std::optional<QPoint> asked_;     // the program's place for it, until framed
    bool busy_ = false;
};

// One per main window: the windows over it keep clear of its head wherever
// the head comes to lie (the main window shown again, restored from its
// icon, maximised, moved or resized) - a window placed while the main
// window was away (minimised for printing) would lie over its menu bar.
class HeadKeeper : public QObject {
public:
    explicit HeadKeeper(QMainWindow* main) : QObject(main), main_(main)
    {
        setObjectName(QString::fromLatin1(kName));
    }

    static constexpr const char* kName = "headKeeper";

    static void install(QMainWindow* main)
    {
        if (main->findChild<HeadKeeper*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
            return;
        main->installEventFilter(new HeadKeeper(main));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != main_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowStateChange:
        case QEvent::Move:
        case QEvent::Resize:
            // Once the change has settled: one pass for a burst of them.
            if (!queued_) {
                queued_ = true;
                QTimer::singleShot(0, this, [this] {
                    queued_ = false;
                    if (main_->isVisible() && !main_->isMinimized())
                        keepWindowsOver(main_);
                });
            }
            return false;
        default:
            return false;
        }
    }

private:
    QMainWindow* main_;
    bool queued_ = false;
};

}  // namespace

void answerKeyboard(QWidget* window, const WindowKeys& keys)
{
    WindowKeeper* keeper = WindowKeeper::of(window);
    keeper->keys = true;
    keeper->givenCancel = keys.cancel;
    keeper->givenDefault = keys.defaultButton;
    keeper->helpContext = keys.helpContext;
}

void followWindowRule(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        HeadKeeper::install(main);
        return;
    }
    WindowKeeper* keeper = WindowKeeper::of(window);
    keeper->screen = true;
    keeper->keys = true;
    // A caption cut in the title bar ("Texteinträge den … er Karte
    // zuordnen:") names no window.
    keeper->title = true;
}

void takeKeyboardWhenShown(QWidget* window)
{
    if (window)
        WindowKeeper::of(window)->takesKeyboard = true;
}

void enterPressesOnlyTheFocusedButton(QWidget* window)
{
    if (window)
        WindowKeeper::of(window)->noDefault = true;
}

void giveHelpTopic(QWidget* window, int context)
{
    if (window)
        WindowKeeper::of(window)->helpContext = context;
}

void showWindowHelp(QWidget* window)
{
    if (window)
        WindowKeeper::of(window->window())->showHelp();
}

void placesItself(QWidget* window)
{
    if (window)
        WindowKeeper::of(window)->ownPlace = true;
}

namespace detail {
void noteSubWindowStateChange(QObject* receiver)
{
    // Qt activates the main window with every state change of its active
    // sub-window, its area's own swapping of a maximised one included: the
    // tool window over the main window that had the keyboard (or asked for
    // it) asks for it back.
    auto* sub = qobject_cast<QMdiSubWindow*>(receiver);
    if (!sub || !(sub->windowState() & Qt::WindowActive))
        return;
    QWidget* keeper = canTakeKeyboard(g_asked) ? g_asked.data() : QApplication::activeWindow();
    if (!canTakeKeyboard(keeper) || qobject_cast<QMainWindow*>(keeper) || keeper == sub->window())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != keeper)
        return;
    ask(keeper);
}

void noteUserInput(const QEvent* event)
{
    if (event->spontaneous())
        ++g_userInputs;
}

void noteWindowShown(QObject* receiver)
{
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || !w->isWindow())
        return;
    // A window that leaves the keyboard where it is (a tool window without
    // push buttons) takes it from nobody shown before it.
    if (const auto* keeper =
            w->findChild<WindowKeeper*>(QString::fromLatin1(WindowKeeper::kName), Qt::FindDirectChildrenOnly);
        keeper && keeper->keys && !keeper->answersKeys())
        return;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen)
        ++g_windowsShown;
}
}  // namespace detail

QWidget* windowAwaitingKeyboard()
{
    QWidget* window = g_awaiting;
    if (!canTakeKeyboard(window))
        return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return nullptr;
    // The user or the program gave another window the keyboard meanwhile.
    if (QApplication::activeWindow() != g_activeAtAwait.data() && g_awaitMark.moved())
        return nullptr;
    return window;
}

// A window that asked for the keyboard and waits for it counts as having it.
KeyboardStays::KeyboardStays()
    : active_(canTakeKeyboard(g_asked) ? g_asked.data() : QApplication::activeWindow())
{
}

KeyboardStays::~KeyboardStays()
{
    // Only a window over the main window; a box that came up meanwhile
    // keeps the keyboard.
    if (!active_ || qobject_cast<QMainWindow*>(active_.data()) || !active_->isVisible())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != active_)
        return;
    ask(active_);
}

void askKeyboard(QWidget* window)
{
    if (window)
        ask(window);
}

QAbstractButton* cancelButtonOf(QWidget* window)
{
    return window ? WindowKeeper::of(window)->cancelButton() : nullptr;
}

void keepWithinScreen(QWidget* window)
{
    if (window)
        WindowKeeper::of(window)->screen = true;
}

void keepTitleWhole(QWidget* window)
{
    if (!window)
        return;
    WindowKeeper::of(window)->title = true;
    fitToTitle(window);
}

}  // namespace ui
