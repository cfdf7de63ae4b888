// Start and end of both programs.
#pragma once

#include <QApplication>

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
// over the first one's working copies (TEMP.MDB). Records this process as
// the folder's user (".Velkor.pid" in it) unless another running process is
// recorded there; returns that process's id then, else 0.
qint64 claimProgramFolder();
// At the end: the record goes when it names this process.
void releaseProgramFolder();

}  // namespace ui
