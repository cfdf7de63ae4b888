// The map-making program.
#include "mainwindow/frmMDI.h"
#include "platform/runtime/App.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuAutomation.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowSystem.h"

#include <QApplication>

// Prepares the platform, number format and translations, loads the main window and runs the event
// loop. The forms are shut down before the program folder is released, so the folder is held as
// long as they exist.
int main(int argc, char* argv[])
{
    ui::preferX11();
    ui::useGermanNumbers();
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));
    ui::setAppTitle(QStringLiteral("Velkor"));
    ui::installTranslations();
    ui::followWindowSystemDestroy();
    vb::App::setArguments(QCoreApplication::arguments().mid(1));

    // Called before the main window loads, so that messages during the load are covered too.
    ui::answerMessagesFromEnvironment();
    frmMDI->MDIForm_Load();
    // The start may have ended the program (its folder is in use).
    if (!ui::programEnded())
        ui::chooseMenuItemFromEnvironment(frmMDI.get());
    const int rc = ui::programEnded() ? ui::programExitCode() : QApplication::exec();
    ui::shutdownForms();
    ui::releaseProgramFolder();
    return rc;
}
