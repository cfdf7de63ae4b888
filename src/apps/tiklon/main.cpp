// The calibration tool.
#include "calibration/frmMDI.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiHost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ui::preferX11();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiklon"));
    ui::setAppTitle(QStringLiteral("Tiklon"));
    ui::installTranslations();
    vb::setStringTable(vb::StringTable::Tiklon);

    tiklon::frmMDI->show();
    const int rc = QApplication::exec();
    ui::shutdownForms();
    return rc;
}
