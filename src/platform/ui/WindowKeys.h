// The keyboard rule every window with buttons follows: it takes the focus
// when shown (tool windows are not activated by every window manager on
// their own); Esc presses its cancel button, or closes it like its close box
// where it has none; Enter presses the focused push button, else the default
// one; F1 opens its help page.
#pragma once

class QAbstractButton;
class QWidget;

namespace ui {

struct WindowKeys {
    QAbstractButton* cancel = nullptr;         // Esc; null: Esc closes the window
    QAbstractButton* defaultButton = nullptr;  // Enter when no push button has the focus
    int helpContext = 0;                       // F1's topic; 0: F1 is left to the window
};

// Installs the rule on a top-level window; a second call replaces the keys.
void answerKeyboard(QWidget* window, const WindowKeys& keys);

}  // namespace ui
