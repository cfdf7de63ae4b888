// The calibration tool.
#include "calibration/frmMDI.h"
#include "platform/runtime/App.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiHost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ui::preferX11();
    ui::useGermanNumbers();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiklon"));
    ui::setAppTitle(QStringLiteral("Tiklon"));
    ui::installTranslations();
    vb::setStringTable(vb::StringTable::Tiklon);
    vb::App::setArguments(QCoreApplication::arguments().mid(1));

    tiklon::frmMDI->MDIForm_Load();
    const int rc = ui::programEnded() ? 0 : QApplication::exec();
    ui::shutdownForms();
    return rc;
}
