// The map-making program.
#include "mainwindow/frmMDI.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiHost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ui::preferX11();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));
    ui::setAppTitle(QStringLiteral("Velkor"));

    frmMDI->show();
    const int rc = QApplication::exec();
    ui::shutdownForms();
    return rc;
}
