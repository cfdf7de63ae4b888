// More of the keyboard rule of the program's windows (WindowKeys.h).
#pragma once

class QWidget;

namespace ui {

// Windows without push buttons leave the keyboard where it is when they are
// shown (a tool window beside the map). This one takes it whenever it is
// shown, as a window with push buttons does, and keeps it from windows shown
// before it: it is opened to be worked with from the keyboard.
void takeKeyboardWhenShown(QWidget* window);

// Enter in this window presses only the push button that has the focus: it
// has no default button (its "Übernehmen" writes what the user did not ask
// for when Enter lands in a text box of it).
void enterPressesOnlyTheFocusedButton(QWidget* window);

// The help topic (a context number of the help's Kontexte.txt) that F1 in the
// window shows once it follows the keyboard rule, and its "Hilfe" button
// through showWindowHelp.
void giveHelpTopic(QWidget* window, int context);

// Shows the window's help page, as F1 in it does: the topic it gave
// (giveHelpTopic or answerKeyboard), else the number in its "HelpContextID"
// property, in the program's help file. A window's "Hilfe" button that has no
// page of its own shows the same page this way.
void showWindowHelp(QWidget* window);

}  // namespace ui
