// Start and end of both programs.
#pragma once

#include <QApplication>

#include <functional>

class QTranslator;

namespace ui {

// The application object of both programs (and of the tests): it keeps
// track of which objects are handling an event, so that a window unloaded
// from inside its own event is destroyed only after that event
// (ui::handlingEventOf, ui::destroyUnloadedForm).
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Calls `seen` with the point of each press (or double click) of the user on
// `widget`, before the toolkit hands the focus to it: that focus change may
// activate another child window and move what lies under the pointer, so
// what the user pressed is only known before it. For the widget's life.
void watchPressBeforeFocus(QWidget* widget, std::function<void(QPoint)> seen);

// Before the application object exists: prefer X11 when the display offers
// X11 and Wayland, since the program places and stacks its windows.
void preferX11();

// Before any number is shown: the program's numbers are German (decimal
// comma, "." between thousands) whatever the machine's locale, as its
// messages and masks expect; files keep their own fixed form.
void useGermanNumbers();

// After the application object exists: Qt's own German texts (qtbase_de),
// so that the standard dialogs (files, colours, fonts, printing) speak
// German like the rest of the program. Null when they are not installed.
QTranslator* installTranslations();

// After the event loop ends: unloads every window while the application
// object still exists (after endProgram without their unload handlers),
// then puts the module variables back to their start values.
void shutdownForms();

// One running main program per program folder: a second one would take
// over the first one's working copies (TEMP.MDB). Locks the folder's record
// (".Velkor.pid" in it) for the rest of this process's life and writes this
// process's id in it; when another running process holds the lock, returns
// the id written there (-1 when none is yet), else 0. The system releases the
// lock when the process ends, a kill included: a record left behind, whatever
// id it names, never keeps a start out.
qint64 claimProgramFolder();
// At the end: lets go of the lock and empties the record.
void releaseProgramFolder();

}  // namespace ui
