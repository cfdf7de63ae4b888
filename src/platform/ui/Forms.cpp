#include "platform/ui/Forms.h"

#include "platform/runtime/SharedState.h"
#include "platform/ui/WindowSystem.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

#include <vector>

namespace ui {

bool FormEvents::runUnloadHandlers(int unloadMode)
{
    const QScopedValueRollback<bool> running(handlersRunning_, true);
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel != 0)
        return false;
    unloadRan_ = true;
    Form_Unload(cancel);
    if (cancel != 0)
        unloadRan_ = false;
    return cancel == 0;
}

namespace detail {
namespace {
struct Entry {
    std::function<bool(int)> unloader;
    const void* key;
};
std::vector<Entry>& registry()
{
    static std::vector<Entry> list;
    return list;
}
}  // namespace

void registerFormRef(std::function<bool(int)> unloader, const void* key)
{
    registry().push_back({std::move(unloader), key});
}
}  // namespace detail

bool unloadAllForms(int unloadMode, bool force)
{
    bool all = true;
    // Newest windows first: children and dialogs before the main window.
    auto& list = detail::registry();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->unloader(unloadMode)) {
            all = false;
            if (force)
                it->unloader(-1);
        }
    }
    return all;
}

namespace {
bool g_ended = false;
int g_exitCode = 0;
const bool g_resetEnded = vb::registerSharedState([] {
    g_ended = false;
    g_exitCode = 0;
});
}  // namespace

void endProgram(int exitCode)
{
    g_ended = true;
    g_exitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

bool programEnded()
{
    return g_ended;
}

void waitUntilGone(QWidget* window)
{
    followWindowSystemDestroy();
    const QPointer<QWidget> self(window);
    // Blocks until an event comes; the window's hide, close or deletion is
    // such an event.
    // The program's end ends the wait too: nothing is left to answer to.
    while (self && self->isVisible() && !g_ended && !QCoreApplication::closingDown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int programExitCode()
{
    return g_exitCode;
}

void showModalAndWait(QWidget* window)
{
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    waitUntilGone(window);
}

namespace detail {
std::vector<QPointer<QObject>>& eventReceivers()
{
    static std::vector<QPointer<QObject>> receivers;
    return receivers;
}
int& activationChanges()
{
    static int depth = 0;
    return depth;
}
}  // namespace detail

namespace {

// The window active now and whether it is a form; the same of the one
// before it. The window may be gone by the time the next one is asked
// about, so its kind is kept beside it.
struct Activations {
    QPointer<QWidget> current;
    bool currentIsForm = false;
    // The program's start counts as a return from another form.
    bool previousIsForm = true;
    bool seen = false;  // a window was activated before
};

Activations& activations()
{
    static Activations a;
    return a;
}

}  // namespace

namespace detail {

void noteActivation(QObject* receiver)
{
    // Qt tells every widget of the window; only the window itself counts.
    auto* window = qobject_cast<QWidget*>(receiver);
    if (!window || !window->isWindow())
        return;
    Activations& a = activations();
    // Coming back from another program is no return from another window.
    a.previousIsForm = !a.seen || (a.current != window && a.currentIsForm);
    a.seen = true;
    a.current = window;
    a.currentIsForm = dynamic_cast<FormEvents*>(window) != nullptr;
}

}  // namespace detail

bool activatedFromAnotherForm()
{
    return activations().previousIsForm;
}

bool handlingEventOf(const QObject* window)
{
    if (!window)
        return false;
    for (const QPointer<QObject>& receiver : detail::eventReceivers()) {
        for (const QObject* o = receiver.data(); o; o = o->parent()) {
            if (o == window)
                return true;
        }
    }
    return false;
}

namespace {

// Whether a window holding this one (its parent, or theirs), or a child of
// such a window, is handling an event: Qt may be walking that holder's
// children (showing or hiding them all, one event each) and must not meet a
// freed one.
bool holderHandlingEvent(const QWidget* form)
{
    for (const QPointer<QObject>& receiver : detail::eventReceivers()) {
        if (!receiver)
            continue;
        for (const QObject* holder = form->parent(); holder; holder = holder->parent())
            if (receiver.data() == holder || receiver->parent() == holder)
                return true;
    }
    return false;
}

}  // namespace

void destroyUnloadedForm(QWidget* form)
{
    if (!form)
        return;
    if (!handlingEventOf(form) && !holderHandlingEvent(form) && detail::activationChanges() == 0) {
        delete form;
        return;
    }
    // An MDI child's frame goes out of sight with it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        frame->hide();
    form->hide();
    form->deleteLater();
}

void destroyAllForms()
{
    auto& list = detail::registry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        it->unloader(-1);
}

}  // namespace ui
