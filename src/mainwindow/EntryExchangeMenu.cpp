/*
 * Runs the menu commands that exchange entries with overlay files and Excel, and connects them to
 * their menu items. The overlay import asks for a file, checks the calibration, sets up the undo
 * and only then reads the file. The Excel commands either start the shared export, show a notice
 * about CSV files or open the column exchange window. The last chosen overlay path is kept in
 * exchange::strImportFile and offered again at the next import.
 */
#include "mainwindow/EntryExchangeMenu.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"
#include "exchange/DataLinks.h"
#include "exchange/OverlayFiles.h"
#include "exchange/frmXL_Col_Exchg.h"
#include "exchange/frmGPS.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/SearchReplace.h"
#include "table/SqlWindow.h"
#include "table/frmImport.h"

namespace mainwindow {

void mnuOVL_Import_Click()
{
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Open;
    request.title = QStringLiteral("Top50 - ASCII- Overlaydatei *.ovl importieren");
    request.defaultExt = QStringLiteral("ovl");
    request.filter = QStringLiteral("Top50-ASCII-Overlay (*.ovl)|*.ovl");
    vb::ignoreErrors([&request] {
        // A path kept from an earlier overlay import is proposed again; one that does not contain
        // ".ovl" is cleared, so the dialog starts without it.
        if (exchange::strImportFile.contains(QLatin1String(".ovl"))) {
            request.fileName = exchange::strImportFile;
        } else {
            exchange::strImportFile.clear();
            // The map path stays: the first recent map's path is only read
            // (its caption doubles "&" and it need not be the open map).
            const QString first = ::frmMDI->mnuMapFile(1)->data().toString();
            // Only when the first recent map has no path with a slash or backslash, which includes
            // an empty entry, does the dialog start in the program folder.
            if (!first.contains(QLatin1Char('/')) && !first.contains(QLatin1Char('\\')))
                request.fileName = vb::ProgramFolder() + QStringLiteral("/*.*");
        }
    });
    QString chosen;
    // An error in the dialog leaves chosen empty and so counts as a cancel.
    vb::ignoreErrors([&] { chosen = ui::host().fileDialog(request).fileName; });
    if (chosen.trimmed().isEmpty())
        return;
    // Stored before the calibration check, so the next dialog proposes this file even if the
    // import stops below.
    exchange::strImportFile = chosen;
    // An overlay that brings no entry leaves the undo before it.
    doc::UndoOfferScope undo;
    // Without a geographic calibration nothing is read, so no undo point either.
    if (!exchange::overlayGridReady(true))
        return;
    vb::ignoreErrors([] {
        int mode = 0;
        entries::Move_Eintrag(mode);
    });
    // The undo has to be offered before Import_OVL adds entries. A failure here or in the step
    // above does not stop the import.
    vb::ignoreErrors([] {
        doc::offerUndo(QStringLiteral("Import Top50*.ovl-Datei"));
    });
    vb::ignoreErrors([] { ::frmGPS->Import_OVL(); });
}

void mnuExportxls_Click()
{
    // The one place that starts the export; three menu items lead here, mnuOvlExportxls by way of
    // its own handler.
    vb::ignoreErrors([] { exchange::Export_Pendrix(); });
}

void mnuOvlExportxls_Click()
{
    mnuExportxls_Click();
}

void mnuImportXL_Click()
{
    const QChar cr(13);
    const QString text = QStringLiteral("Bitte speichern Sie die Tabelle,") + cr
        + QStringLiteral("die Sie importieren möchten,") + cr + QStringLiteral("in Excel als *.csv Datei ab,") + cr
        + QStringLiteral("z.B. MeineTabelle.xls als Meinetabelle.csv.") + cr
        + QStringLiteral("Anschließend können Sie die csv-Datei importieren") + cr
        + QStringLiteral("mit dem Menü 'Einträge - importieren - komma separierte Datei *.csv' ");
    vb::ignoreErrors([&text] {
        // The last arguments give the Help button its target: the help file in the program folder
        // and the page inside it.
        vb::MsgBox(text, ui::vbMsgBoxHelpButton + ui::vbInformation, QStringLiteral("Import aus einer Excel-Tabelle"),
                   vb::ProgramFolder() + QStringLiteral("/VelHelp.chm::/html/Excelimport.html"), 0);
    });
}

void mnuExChangeXL_Click()
{
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    // A failing step shows the error number, a line break and the description. Str puts a blank
    // before a number that is not negative, which trimmed() removes.
    step.withTitle(vb::LoadResString(426)).withText([](const vb::VbError& e) {
        return vb::Str(e.number()).trimmed() + QChar(13) + e.description();
    });
    // The undo point: the entries as they were before the exchange.
    step([] { doc::Close_Tabelle(0); });
    // Must follow the closing above, since it opens the table again for the exchange window to
    // work on.
    step([] { doc::reopenKeepingActiveEntry(); });
    // When the steps were left early, the exchange window is not shown, as its undo point may be
    // missing.
    if (step.left())
        return;
    // No transfer program on Linux: the column exchange window does the work.
    vb::ignoreErrors([] {
        ::frmXL_Col_Exchg->show();
        ::frmXL_Col_Exchg->raise();
    });
}

void connectEntryToolCommands(forms::frmMDI& mdi)
{
    // With mdi as the context object, Qt ends these connections when the main window is destroyed.
    QObject::connect(mdi.mnuImportMDB, &QAction::triggered, &mdi, [] { table::mnuImportMDB_Click(); });
    QObject::connect(mdi.mnuImportXL, &QAction::triggered, &mdi, [] { mnuImportXL_Click(); });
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
