#include "mainwindow/EntryExchangeMenu.h"

#include "entries/EntryCommands.h"
#include "exchange/DataLinks.h"
#include "exchange/OverlayFiles.h"
#include "exchange/frmXL_Col_Exchg.h"
#include "exchange/frmGPS.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/SearchReplace.h"
#include "table/SqlWindow.h"

namespace mainwindow {

void mnuOVL_Import_Click()
{
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Open;
    request.title = QStringLiteral("Top50 - ASCII- Overlaydatei *.ovl importieren");
    request.defaultExt = QStringLiteral("ovl");
    request.filter = QStringLiteral("Top50-ASCII-Overlay (*.ovl)|*.ovl");
    vb::ignoreErrors([&request] {
        if (exchange::strImportFile.contains(QLatin1String(".ovl"))) {
            request.fileName = exchange::strImportFile;
        } else {
            exchange::strImportFile.clear();
            // The map path stays: the first recent map's path is only read
            // (its caption doubles "&" and it need not be the open map).
            const QString first = ::frmMDI->mnuMapFile(1)->data().toString();
            if (!first.contains(QLatin1Char('/')) && !first.contains(QLatin1Char('\\')))
                request.fileName = vb::ProgramFolder() + QStringLiteral("/*.*");
        }
    });
    QString chosen;
    vb::ignoreErrors([&] { chosen = ui::host().fileDialog(request).fileName; });
    if (chosen.trimmed().isEmpty())
        return;
    exchange::strImportFile = chosen;
    vb::ignoreErrors([] {
        int mode = 0;
        entries::Move_Eintrag(mode);
    });
    vb::ignoreErrors([] {
        ::frmMDI->mnuReset->setCaption(QStringLiteral("Rückgängig: Import Top50*.ovl-Datei"));
        ::frmMDI->mnuReset->setEnabled(true);
    });
    vb::ignoreErrors([] { exchange::Import_OVL(); });
}

void mnuExportxls_Click()
{
    vb::ignoreErrors([] { exchange::Export_Pendrix(); });
}

void mnuOvlExportxls_Click()
{
    mnuExportxls_Click();
}

void mnuExChangeXL_Click()
{
    // No transfer program on Linux: the column exchange window does the work.
    vb::ignoreErrors([] {
        ::frmXL_Col_Exchg->show();
        ::frmXL_Col_Exchg->raise();
    });
}

void connectEntryToolCommands(forms::frmMDI& mdi)
{
    QObject::connect(mdi.mnuOVL_Import, &QAction::triggered, &mdi, [] { mnuOVL_Import_Click(); });
    QObject::connect(mdi.mnuOvlExportxls, &QAction::triggered, &mdi, [] { mnuOvlExportxls_Click(); });
    QObject::connect(mdi.mnuSuchen, &QAction::triggered, &mdi, [] { table::mnuSuchen_Click(); });
    QObject::connect(mdi.mnuReplace, &QAction::triggered, &mdi, [] { table::mnuReplace_Click(); });
    QObject::connect(mdi.mnuSQL, &QAction::triggered, &mdi, [] { table::mnuSQL_Click(); });
    mdi.mnuExportxls->setCommand([] { mnuExportxls_Click(); });
    mdi.mnuFlExcel->setCommand([] { mnuExportxls_Click(); });
    mdi.mnuExChangeXL->setCommand([] { mnuExChangeXL_Click(); });
}

}  // namespace mainwindow
