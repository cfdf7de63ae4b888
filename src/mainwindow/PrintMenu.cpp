/*
 * Runs the print and paint-program commands of the map menu. In most handlers every step has its
 * own vb::ignoreErrors, so one failing step does not keep the later ones from running. The two
 * print commands instead put their steps into a single vb::attempt, where the first failure skips
 * the rest and is shown in a message. The paint-program handlers share the flag Malprog of the
 * main window, which decides between the search window and the chooser.
 */
#include "mainwindow/PrintMenu.h"

#include "document/MapDocument.h"
#include "exchange/BitmapExport.h"
#include "exchange/PaintPrograms.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "mapview/Map.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "mapview/Redraw.h"
#include "printing/MapPrint.h"
#include "printing/PageSetup.h"
#include "printing/PrintPreview.h"
#include "printing/PrintWindows.h"
#include "printing/frmSeiten.h"

#include <QFile>

namespace mainwindow {

void mnuDruckpfad_Click()
{
    vb::ignoreErrors([] { ::frmDruckpfad->show(); });
}

void mnuMapReduz_Click() {}

void mnuBlattschnitt_Click()
{
    vb::ignoreErrors([] {
        ui::setScreenMousePointer(ui::vbHourglass);
        ui::setMousePointer(&*::Map, ui::vbHourglass);
    });
    vb::ignoreErrors([] {
        ::Map->X_Seiten = 0;
        ::Map->Y_Seiten = 0;
    });
    // An old page image never stands in for a failed composition.
    vb::ignoreErrors([] {
        if (QFile::exists(printing::tempBitmapPath()))
            vb::Kill(printing::tempBitmapPath());
    });
    // Starts as true and is cleared only after Export_Bitmap has returned, so an export that
    // throws counts as failed too. The mode goes in as 2 and comes back as -1 when the export
    // failed without throwing.
    bool failed = true;
    vb::ignoreErrors([&] {
        int mode = 2;
        exchange::Export_Bitmap(mode);
        failed = mode == -1;
    });
    // The hourglass ends before the message box or the preview appears, and after a failed export
    // as well.
    vb::ignoreErrors([] { ui::setScreenMousePointer(0); });
    vb::ignoreErrors([] { ui::setMousePointer(&*::Map, 0); });
    if (failed) {
        vb::MsgBox(vb::LoadResString(452), ui::vbInformation, QStringLiteral("Info"));
        return;
    }
    vb::ignoreErrors([] { printing::Druck_Vorschau(1); });
    vb::ignoreErrors([] {
        // Without a loaded preview window there is nothing to reset or unload.
        if (!::frmSeiten.loaded())
            return;
        ::frmSeiten->Dirty = false;
        if (::frmSeiten->Tag == QLatin1String("Del"))
            ::frmSeiten.unload();
    });
}

void mnuMalprgOpen_Click()
{
    vb::ignoreErrors([] { ::frmMalprgOpen->Tag.clear(); });
    // The map's path as the document keeps it: a caption may be cut short.
    vb::ignoreErrors([] {
        if (!doc::strMapPath.trimmed().isEmpty())
            ::frmMalprgOpen->Tag = doc::strMapPath.trimmed();
    });
    vb::ignoreErrors([] {
        // While Malprog is set the search takes the chooser's place, so the chooser, touched above
        // to set its Tag, is unloaded again.
        if (::frmMDI->Malprog) {
            ::frmMalprgOpen.unload();
            ::frmMalprg.get();
        } else {
            ::frmMalprgOpen->show();
        }
    });
}

void mnuMalprgSearch_Click()
{
    vb::ignoreErrors([] { ::frmMDI->Malprog = true; });
    vb::ignoreErrors([] { ::frmMalprg.get(); });
    // Malprog was set to true above; if it is false here, it was cleared while the window was
    // being fetched, and the window goes again.
    vb::ignoreErrors([] {
        if (!::frmMDI->Malprog)
            ::frmMalprg.unload();
    });
}

void mnuPrintMap_Click()
{
    const std::optional<vb::VbError> failure = vb::attempt([] {
        printing::Get_Druckeinstellung();
        printing::Karte_Drucken();
        mapview::Redraw_Map();
    });
    if (failure)
        vb::MsgBox(failure->description(), ui::vbExclamation, vb::LoadResString(10));
}

void mnuPrintScreen_Click()
{
    const std::optional<vb::VbError> failure = vb::attempt([] {
        printing::Set_Druckseite();
        printing::Bildausschnitt_Drucken();
    });
    if (failure)
        vb::MsgBox(failure->description(), ui::vbExclamation, vb::LoadResString(10));
}

}  // namespace mainwindow
