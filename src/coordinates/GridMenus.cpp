#include "coordinates/GridMenus.h"

#include "common/frmDialog.h"
#include "coordinates/CalFile.h"
#include "coordinates/GridState.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/FileUtils.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace coordinates;

void Set_GridMenus(bool bGrid)
{
    forms::frmMDI& m = *frmMDI;
    vb::ignoreErrors([&] { m.mnu_Grid->setEnabled(true); });
    vb::ignoreErrors([&] {
        m.mnuGridDel->setEnabled(bGrid);
        m.mnuGridonoff->setEnabled(bGrid);
        m.mnuKoordinaten->setEnabled(bGrid);
    });
    if (bGrid) {
        vb::ignoreErrors([&] { m.mnuGridmake->setCaption(QStringLiteral("bearbeiten")); });
        // A loaded grid is always shown, whatever the header row held.
        doc::bGridShow = false;
        Switch_Grid();
    } else {
        vb::ignoreErrors([&] { m.mnuGridmake->setCaption(QStringLiteral("erstellen")); });
        vb::ignoreErrors([] { Map->Grid = 0; });
    }
}

void Switch_Grid()
{
    doc::WriteWithoutUndo noUndo;
    doc::CurrentRowGuard keepCurrentRow;
    QString mark;
    vb::ignoreErrors([&] {
        mark = doc::rsMapData.Bookmark();
        Map->Lesezeichen = mark;
    });
    vb::ignoreErrors([] {
        doc::rsMapData.MoveFirst();
        doc::rsMapData.Edit();
    });
    const bool show = !doc::bGridShow;
    doc::bGridShow = show;
    vb::ignoreErrors([&] {
        doc::rsMapData.Fields("Typ").setValue(show ? doc::HeaderGridShown : doc::HeaderGridHidden);
    });
    vb::ignoreErrors([&] {
        frmMDI->mnuGridonoff->setCaption(show ? QStringLiteral("ausblenden") : QStringLiteral("einblenden"));
    });
    vb::ignoreErrors([] { doc::rsMapData.Update(); });
    vb::ignoreErrors([] {
        if (::Map.loaded())
            mapview::Redraw_Map();
    });
    // The redraw keeps its own bookmark; the row that was current comes back.
    vb::ignoreErrors([&] {
        doc::rsMapData.setBookmark(mark);
        Map->Lesezeichen = mark;
    });
}

QString Get_GridTyp_Text()
{
    switch (::Map.loaded() ? Map->Grid : 0) {
    case 18:
        strCoordSystem = QStringLiteral(" Geografisch ");
        strGridZone.clear();
        break;
    case 20:
        strCoordSystem = QStringLiteral(" UTM ");
        break;
    case 22:
        strCoordSystem = QStringLiteral(" Gauss-Krüger ");
        break;
    default:
        break;
    }
    return strCoordSystem;
}

namespace {

QString tikLonFolder()
{
    return strTikLonFolder.isEmpty() ? QCoreApplication::applicationDirPath() : strTikLonFolder;
}

void frmDialog_btnOK_Click()
{
    QString chosen;
    vb::ignoreErrors([&] { chosen = ::frmDialog->cmbFiles->currentText(); });
    if (!chosen.isEmpty() && chosen != QLatin1String("Dateien")) {
        vb::ignoreErrors([&] { strCalFile = doc::strCalFolder + chosen; });
        vb::ignoreErrors([] {
            if (!readCalFileOfMap())
                Set_GridMenus(false);
        });
        vb::ignoreErrors([] { frmMDI->InfoBar->Tag.clear(); });
        vb::ignoreErrors([] {
            if (::Map.loaded())
                mapview::Redraw_Map();
        });
    } else {
        vb::ignoreErrors([] {
            vb::MsgBox(QStringLiteral("Bitte wählen Sie aus der Auflistung eine Datei aus."), ui::vbOKOnly,
                       QStringLiteral("Kalibrierungsdatei auswählen"));
        });
    }
    vb::ignoreErrors([] {
        if (::frmDialog.loaded())
            ::frmDialog->close();
    });
}

}  // namespace

void Start_TikLon()
{
    // The tool works on the open map; without one there is nothing to calibrate.
    if (!::Map.loaded())
        return;
    const QString folder = QDir::toNativeSeparators(tikLonFolder());
    const QString tool = QDir(tikLonFolder()).filePath(QStringLiteral("tiklon"));
    // The box that names the tool which cannot start, and why.
    const auto reportUnfit = [&] {
        const QString description = vb::errorText(QFileInfo::exists(tool) ? 75 : 53);
        vb::MsgBox(QStringList{QDir::toNativeSeparators(tool), description,
                               QStringLiteral("Bitte kopieren Sie das Hilfsprogramm tiklon in das Anwendungsverzeichnis"),
                               folder + QDir::separator(), QStringLiteral("Die neueste Version von tiklon können Sie von"),
                               QStringLiteral("folgender Webseite kostenlos herunterladen:"), folder}
                       .join(QLatin1Char('\r')),
                   ui::vbOKOnly + ui::vbInformation, vb::LoadResString(10) + QStringLiteral("Koordinatennetz"));
    };
    const QFileInfo info(tool);
    if (!info.isFile() || !info.isExecutable()) {
        reportUnfit();
        return;
    }
    const QString mapPath = doc::strMapPath;
    vb::ignoreErrors([] {
        if (::Map.loaded())
            Map->Tag = QStringLiteral("Grid");
    });
    // Closing offers to save the entries.
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map.unload();
    });
    // An argument list, never a shell string: the path goes over whole, blanks and all.
    // The reload question waits for the tool's end: asked at once it stood
    // under the tool's window, and a Yes then read the calibration before
    // the tool had saved it. A tool that could not start (a file that does
    // not run) is named as a missing one is, and the reload question, the
    // map being closed, comes at once.
    const std::optional<vb::VbError> failed = vb::attempt([&] {
        vb::ShellWatched(tool, {mapPath}, ui::vbMaximizedFocus, [mapPath] { Ask_ReloadAfterTikLon(mapPath); });
    });
    if (failed) {
        vb::ignoreErrors(reportUnfit);
        Ask_ReloadAfterTikLon(mapPath);
    }
}

void Ask_ReloadAfterTikLon(const QString& mapPath)
{
    if (ui::programEnded())
        return;
    int answer = ui::vbNo;
    vb::ignoreErrors([&] {
        answer = vb::MsgBox(mapPath + QLatin1Char('\r') + vb::LoadResString(393), ui::vbYesNo + ui::vbQuestion,
                            vb::LoadResString(394));
    });
    if (answer != ui::vbYes)
        return;
    vb::ignoreErrors([&] { doc::Reopen_Karte(mapPath); });
    vb::ignoreErrors([] { Load_CalFile(); });
}

void Setup_frmDialog(forms::frmDialog& dialog)
{
    dialog.lblDlgInfo->setText(QStringLiteral("Für diese Karte wurden mehrere Kalibrierungsdateien gefunden.") +
                               QString(12, QLatin1Char(' ')) + QStringLiteral("Bitte wählen Sie aus:"));
    dialog.lblDlgInfo->setToolTip(QStringLiteral("Dieses Fenster können Sie aufrufen mit dem Menü: Grid-auswählen"));
    dialog.btnOK->setToolTip(QStringLiteral("ausgewählte Datei übernehmen"));
    dialog.btnCancel->setToolTip(QStringLiteral("Es wird kein Koordinatennetz für die Karte übrnommen"));
    dialog.okClicked = frmDialog_btnOK_Click;
    if (!dialog.property("velkorNeu").toBool()) {
        dialog.setProperty("velkorNeu", true);
        QObject::connect(dialog.cmdNeu, &QPushButton::clicked, &dialog, [] { Start_TikLon(); });
    }
}
