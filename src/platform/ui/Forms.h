// Windows as the original knew them: each exists once as its default
// instance, created on first use (`Map->Bzf`), tested without creating
// (`Map.loaded()`), and destroyed by `Map.unload()` after its unload
// handlers had the chance to refuse.
#pragma once

#include "platform/ui/WindowKeys.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// Why a window is being unloaded, the original's numbers.
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3,
                        vbFormMDIForm = 4 };

// The life-cycle handlers every window may override. Setting Cancel to a
// non-zero value in either unload handler keeps the window.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode)
    {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    // Runs both unload handlers; true when the window may go.
    bool runUnloadHandlers(int unloadMode);

    // Whether its unload is under way or done: from the moment Form_Unload
    // starts (after Form_QueryUnload let it go) the window counts as closed,
    // though Qt may destroy it later. A refusing Form_Unload takes it back.
    bool unloadRan() const { return unloadRan_; }
    // Whether its unload handlers are running at this moment.
    bool unloadHandlersRunning() const { return handlersRunning_; }

private:
    bool unloadRan_ = false;
    bool handlersRunning_ = false;
};

// A window class: a Qt widget (QMainWindow, QDialog, QWidget ...) with the
// life-cycle handlers. Closing it with the window's close button unloads it.
// A top-level window other than a main window follows the window rule as it
// is shown: whole on the screen, clear of the main window's head, and the
// keyboard rule (focus, Esc, Enter, F1; WindowKeys.h).
template <class QtBase>
class Form : public QtBase, public FormEvents {
public:
    using QtBase::QtBase;

    void setVisible(bool visible) override
    {
        if (visible)
            followWindowRule(this);
        QtBase::setVisible(visible);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (unloading_ || runUnloadHandlers(vbFormControlMenu)) {
            event->accept();
            if (!unloading_)
                this->deleteLater();
        } else {
            event->ignore();
        }
    }

public:
    bool unloading_ = false;
};

namespace detail {
// Every default instance registers here, so all can be unloaded at once.
void registerFormRef(std::function<bool(int)> unloader, const void* key);
}  // namespace detail

// Whether the window or one of its children (its menus and their actions
// included) is handling an event at this moment. Only events dispatched by
// ui::Application count.
bool handlingEventOf(const QObject* window);

// Whether the window that has just become active came back from another of
// the program's own windows (a form, not a message box, a file dialog or
// another program), or is the first window activated. A main window that
// passes this on to its active child window gives it the activation a child
// window had whenever its main window came back from another form.
bool activatedFromAnotherForm();

// Destroys an unloaded window: at once, or, while the window is handling one
// of its own events (a menu command or a button that unloads its own window),
// hidden now and destroyed once that event has returned, so that Qt never
// comes back into a menu or button it has freed. The same while Qt hands the
// focus from one window to another: it still holds the window it left; and
// while a window holding it, or one of that window's children, handles an
// event (Qt may be showing all of that window's children).
void destroyUnloadedForm(QWidget* form);

// Unloads every loaded window (their handlers may still refuse). Returns
// false when one refused. `force` destroys refusing windows too (tests, the
// end of the program).
bool unloadAllForms(int unloadMode = vbFormCode, bool force = false);

// The runtime's End: the event loop stops, and every window still loaded
// is destroyed without its unload handlers (shutdownForms does that once
// the loop has returned). The exit code is the program's (non-zero for a
// start that was refused).
void endProgram(int exitCode = 0);
// Whether endProgram ran.
bool programEnded();
// The exit code endProgram was given.
int programExitCode();
// Destroys every loaded window without asking.
void destroyAllForms();

// The one wait for a user's answer in a window: returns once the window is
// gone by any means - hidden by its own button, closed (Esc, the window
// manager's close box), deleted, or destroyed by the window system - and at
// once when it is not shown. The thread sleeps meanwhile (no polling). The
// caller takes any end its buttons did not answer as the Cancel answer.
// Our own wait rather than exec(): a nested exec() returns at once after the
// program was asked to quit, and the caller would then go on as if the
// window had been answered.
void waitUntilGone(QWidget* window);
// Shows the window application-modal and waits with waitUntilGone.
void showModalAndWait(QWidget* window);

template <class T>
class FormRef {
public:
    FormRef() = default;
    FormRef(const FormRef&) = delete;
    FormRef& operator=(const FormRef&) = delete;

    T* operator->() { return get(); }
    T& operator*() { return *get(); }

    // The window, created and loaded on first use.
    T* get()
    {
        if (!form_) {
            if (!registered_) {
                registered_ = true;
                detail::registerFormRef([this](int mode) { return unloadFor(mode); }, this);
            }
            T* form = new T();
            form_ = form;
            form->Form_Load();
        }
        return form_.data();
    }

    bool loaded() const { return !form_.isNull(); }

    // Whether the window is open: loaded, and its unload has not started.
    // Asked instead of keeping a flag beside the window.
    bool isOpen() const
    {
        const T* form = form_.data();
        return form && !form->unloadRan();
    }

    // Runs the unload handlers and destroys the window; false when it refused.
    bool unload(int unloadMode = vbFormCode) { return unloadFor(unloadMode); }

    // Destroys the window without asking (end of a test or of the program).
    void destroy()
    {
        if (T* form = form_.data()) {
            form_.clear();
            delete form;
        }
    }

private:
    bool unloadFor(int mode)
    {
        T* form = form_.data();
        if (!form)
            return true;
        // An unload under way (its handlers may redraw, and the redraw ask to
        // unload the window again) finishes it: a second one would destroy
        // the window under the first.
        if (form->unloadHandlersRunning() || form->unloading_)
            return true;
        if (mode >= 0 && !form->runUnloadHandlers(mode))
            return false;
        if (form_.data() != form)
            return true;
        form->unloading_ = true;
        form_.clear();
        form->close();
        destroyUnloadedForm(form);
        return true;
    }

    QPointer<T> form_;
    bool registered_ = false;
};

}  // namespace ui
