// The desktop layer: the built programs with their real user-interface host
// (real message boxes, input boxes, file dialogs, help windows) on a real
// window system of the test's own: an Xvfb display with the openbox window
// manager, driven with xdotool as a user drives them (keys to the window and
// widget that has the keyboard, menus by their access keys), read back with
// xdotool, xprop (the stacking order) and xclip (a field's text through the
// clipboard). Waits wait for a condition, never for a time alone.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

namespace desktop {

// The tools the layer needs that are not installed, by name; empty when all are.
QStringList missingTools();

// Polls `condition` every 40 ms until it holds or `ms` have passed.
bool waitUntil(const std::function<bool()>& condition, int ms = 10000);

using WindowId = qulonglong;

// One Xvfb display with openbox, ended with the object.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return !name_.isEmpty(); }
    QString failure() const { return failure_; }
    QString name() const { return name_; }

    // A tool run against this display; its standard output, trimmed.
    QString run(const QString& tool, const QStringList& arguments, int* exitCode = nullptr) const;

    // Keys as xdotool names them ("alt+g", "ctrl+a", "Escape", "Tab"), one
    // after another to the window that has the keyboard.
    void keys(const QStringList& keys) const;
    // Text typed key by key to the widget that has the keyboard.
    void type(const QString& text) const;

    WindowId activeWindow() const;
    QString windowName(WindowId id) const;
    QString activeWindowName() const { return windowName(activeWindow()); }
    // The shown windows of a process whose name matches the pattern (an
    // extended regular expression, as xdotool takes it).
    QVector<WindowId> windows(const QString& pattern, qint64 pid) const;
    // Waits until a shown window of the process matches; 0 when none came.
    WindowId waitForWindow(const QString& pattern, qint64 pid, int ms = 15000) const;
    // Waits until the active window's name matches exactly.
    bool waitForActive(const QString& name, int ms = 10000) const;
    // Waits until this window is the active one.
    bool waitForActiveWindow(WindowId id, int ms = 10000) const;
    // Waits until no shown window of the process matches.
    bool waitForGone(const QString& pattern, qint64 pid, int ms = 10000) const;
    // The managed windows, bottom to top (_NET_CLIENT_LIST_STACKING).
    QVector<WindowId> stacking() const;
    // Whether `upper` stands above `lower` in the stacking order.
    bool above(WindowId upper, WindowId lower) const;
    // The text of the focused text box: selected whole and copied, read
    // from the clipboard.
    QString focusedText() const;
    // Makes a window the active one, as a click on its title would.
    void activate(WindowId id) const;
    // The window a window stands for (WM_TRANSIENT_FOR: a box's or dialog's
    // owner); 0 for none.
    WindowId transientFor(WindowId id) const;
    // A window's place and size on the screen; empty when it is gone.
    QRect geometry(WindowId id) const;
    // A click (button 1 the left, 3 the right; `count` 2 a double click) at a
    // place of a window's inside.
    void click(WindowId id, int x, int y, int button = 1, int count = 1) const;
    // Puts a text on the clipboard, as another program's copy does; true
    // once the clipboard holds it.
    bool setClipboard(const QString& text) const;
    // The clipboard's text.
    QString clipboard() const;
    // The whole screen, `path` without its ending: the root window's X
    // window dump (.xwd) and, composed of every shown window's own dump,
    // the picture the user sees (.png).
    void screenshot(const QString& path) const;
    // What a window shows (its inside, read with xwd); null when it is gone.
    QImage grab(WindowId id) const;

    QProcessEnvironment environment() const;

private:
    QString name_;
    QString failure_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
};

// A program of a fresh program folder with its own HOME, started on the
// display; ended (terminated, then killed) with the object.
class Program {
public:
    Program(const Display& display, const QString& name);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program folder (its Beispiele folder holds the example map).
    QString folder() const { return folder_.path(); }
    // Fills the program folder with the staged files and the program.
    bool prepare();
    bool start(const QStringList& arguments);
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }
    // Waits until the program rests: no processor time used for a while
    // (its start, an opening, a redraw have ended).
    bool waitForRest(int ms = 30000) const;
    // Waits until the program ended by itself.
    bool waitForEnd(int ms);
    // After its end: whether it ended by a signal (a crash), and its exit code.
    bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
    int exitCode() const { return process_.exitCode(); }
    QString errors();

private:
    const Display& display_;
    QString name_;
    QTemporaryDir folder_;
    QTemporaryDir home_;
    QProcess process_;
    QString errors_;
};

}  // namespace desktop
