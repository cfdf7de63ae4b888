// The rules every top-level window of the program follows, held by one
// event filter per window (the keeper), which also keeps it on the screen
// (`keepWithinScreen`) and its caption whole (`keepTitleWhole`, both
// declared in FormGeometry.h).
//
// The keyboard rule of a window with buttons: it takes the focus when shown
// (tool windows are not activated by every window manager on their own);
// Esc presses its cancel button - the one given, else its visible
// "Abbrechen", else its "Schließen"/"Ende"/"Beenden" button, as captioned at
// the moment (a running job's button reads "Abbrechen") - or closes it like
// its close box where it has none; Enter presses the focused push button,
// else the default one; F1 opens its help page, or presses its "Hilfe"
// button. A tool window without push buttons answers Esc alone, by closing.
#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace ui {

struct WindowKeys {
    QAbstractButton* cancel = nullptr;         // Esc; null: found by its caption
    QAbstractButton* defaultButton = nullptr;  // Enter when no push button has the focus
    int helpContext = 0;                       // F1's topic; 0: the "Hilfe" button, if any
};

// Gives a window the keyboard rule with these keys; a second call replaces
// them.
void answerKeyboard(QWidget* window, const WindowKeys& keys);

// What every form does as it is shown (`ui::Form`): a top-level window that
// is not a main window is kept on the screen, clear of its main window's
// head (also after the program moves it), and answers the keyboard (when it
// has push buttons) with the keys it was given or those found by their
// captions; Esc closes it where it has none.
void followWindowRule(QWidget* window);

// The button Esc presses in the window now; null when Esc closes it.
QAbstractButton* cancelButtonOf(QWidget* window);

// The window just shown to take the keyboard that has not got it yet (the
// window system activates it later), while the keyboard is still where it
// was as the window was shown: the window the user works in from now on. A
// box the program raises meanwhile (the result of the work the window was
// opened for) belongs to it. Null when there is none.
QWidget* windowAwaitingKeyboard();

// A window that places itself over the whole work area (the print
// preview): the screen rule leaves its place alone.
void placesItself(QWidget* window);

// Held while the program rearranges the windows inside a main window on its
// own (after a resize): a child window's state change activates the main
// window, which would take the keyboard from the tool window that has it.
// On leaving, the window that had the keyboard asks for it back.
class KeyboardStays {
public:
    KeyboardStays();
    ~KeyboardStays();
    KeyboardStays(const KeyboardStays&) = delete;
    KeyboardStays& operator=(const KeyboardStays&) = delete;

private:
    QPointer<QWidget> active_;
};

// Asks the window system to give the window the keyboard: the program's
// own choice, which the keeper's hand-back of the keyboard (as a window
// closes) leaves standing.
void askKeyboard(QWidget* window);

namespace detail {
// A sub-window of a main window changed its state (ui::Application).
void noteSubWindowStateChange(QObject* receiver);
// Counts the user's key and button presses (ui::Application).
void noteUserInput(const QEvent* event);
// Counts top-level windows shown (ui::Application): a window shown later
// keeps the keyboard from one shown before it, unless it leaves the
// keyboard where it is (a tool window without push buttons).
void noteWindowShown(QObject* receiver);
}  // namespace detail

}  // namespace ui
