// The calibration tool.
#include "calibration/frmMDI.h"
#include "platform/runtime/App.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuAutomation.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowSystem.h"

#include <QApplication>

// Prepares the platform, number format and Tiklon string table, loads the main window and runs the
// event loop. preferX11 stands before the Application object because Qt chooses its platform
// plugin in that constructor.
int main(int argc, char* argv[])
{
    ui::preferX11();
    ui::useGermanNumbers();
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiklon"));
    ui::setAppTitle(QStringLiteral("Tiklon"));
    ui::installTranslations();
    ui::followWindowSystemDestroy();
    vb::setStringTable(vb::StringTable::Tiklon);
    vb::App::setArguments(QCoreApplication::arguments().mid(1));

    tiklon::frmMDI->MDIForm_Load();
    if (!ui::programEnded())
        ui::chooseMenuItemFromEnvironment(tiklon::frmMDI.get());
    // Quitting before exec has no effect in Qt, so an already ended program skips the loop.
    const int rc = ui::programEnded() ? ui::programExitCode() : QApplication::exec();
    ui::shutdownForms();
    return rc;
}
