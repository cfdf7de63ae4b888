// Closing the map window closes the map.
#include "mapview/Map.h"
#include "mapview/MapClosing.h"
#include "mapview/MapHints.h"

#include "analysis/MeasureWindows.h"
#include "analysis/NeighbourWindow.h"
#include "analysis/PopulationWindows.h"
#include "coordinates/GeoModel.h"
#include "document/EntryDatabase.h"
#include "document/RecentMaps.h"
#include "entries/LineAreaWindows.h"
#include "entries/PropertyWindows.h"
#include "entries/frmDigi.h"
#include "document/ToolWindows.h"
#include "exchange/DistributionMap.h"
#include "exchange/NotePad.h"
#include "exchange/frmCSVImport.h"
#include "exchange/frmGPS.h"
#include "exchange/frmWpImport.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmMapStart.h"
#include "mapview/EntryRegions.h"
#include "mapview/PictureEntry.h"
#include "mapview/TextStore.h"
#include "mapview/frmBildZoom.h"
#include "mapview/frmMapSize.h"
#include "mapview/frmMoveObjects.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/ui/UiHost.h"
#include "table/ColumnDialogs.h"
#include "table/SearchReplace.h"
#include "table/frmImport.h"
#include "printing/PrintWindows.h"
#include "printing/frmSeiten.h"
#include "table/Tbl.h"

#include <QAction>

namespace {

// An activation while the closing runs must neither redraw nor reopen the table.
bool g_closing = false;
const bool closingRegistered = vb::registerSharedState([] { g_closing = false; });

const QString kFitTitle = QStringLiteral("Einträge passen nicht zur Karte.");
const QString kSaveTitle = QStringLiteral("Sicherungskopie der Karteneinträge");

QString fitQuestion(const QString& mapName)
{
    return QStringLiteral("\nDie Einträge wurden auf folgende Karte gezeichnet:\n") + mapName
        + QStringLiteral("\n\nBreite und Höhe der geöffneten Karte stimmen nicht überein mit den Abmessungen der Karte,"
                         "\nauf der die Einträge erstellt wurden.")
        + QStringLiteral("\nMöchten Sie die Tabelle der Einträge jetzt für die veränderte Karte übernehmen?");
}

QString gridCaption()
{
    return ::Tbl.loaded() ? ::Tbl->DBGrid1->Caption() : QString();
}

}  // namespace

namespace forms {

void Map::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    // Typing in the box is stored before the table's closing asks about
    // its changes; a new text left blank goes with its row (a placeholder
    // alone is no entry).
    mapview::Store_TypingAndEnd();
    g_closing = true;
    // The map's tool windows, as far as they exist.
    vb::ignoreErrors([] { ::frmBildZoom.unload(); });
    vb::ignoreErrors([] { ::frmMass.unload(); });
    vb::ignoreErrors([] { ::frmDistanz.unload(); });
    // "Berechnen" would read the closed table.
    vb::ignoreErrors([] { ::frmNachbar.unload(); });
    // So would the population windows; a running assignment ends after its record.
    vb::ignoreErrors([] { ::frmPopOptions.unload(); });
    vb::ignoreErrors([] { ::frmZuord.unload(); });
    vb::ignoreErrors([] { ::frmInfo.unload(); });
    // Their values and fixed point belong to this map: never to the next one.
    vb::ignoreErrors([] { ::frmMapSize.unload(); });
    vb::ignoreErrors([] { ::frmMoveObjects.unload(); });
    // The vertex editor shows a point table of this map.
    vb::ignoreErrors([] { ::frmFlKord.unload(); });
    // The digitiser traces this map's picture: its keys would reach a map window without a map.
    vb::ignoreErrors([] { ::frmDigi.unload(); });
    // A line or area being drawn is finished (or removed) first.
    vb::ignoreErrors([] {
        if (::frmMDI->PolyDraw > 0 && ::frmFigurDraw.loaded())
            ::frmFigurDraw.unload();
    });
    vb::ignoreErrors([] { ::frmMapStart.unload(); });
    // A print's progress window belongs to this map.
    vb::ignoreErrors([] { ::frmPRN.unload(); });
    // So is its print preview.
    vb::ignoreErrors([] { ::frmSeiten.unload(); });
    // So are the distribution map's observation and progress windows.
    vb::ignoreErrors([] { ::frmVerbr.unload(); });
    vb::ignoreErrors([] { ::objVList.unload(); });
    // Every other tool window works on this map's entries (fill, line style,
    // width, colour, font, the column windows, ...): a click in it would reach
    // for a map window without a map. The options are the program's own.
    for (int w = int(doc::ToolWindow::frmOptions) + 1; w <= int(doc::ToolWindow::frmRfline); ++w)
        vb::ignoreErrors([w] {
            if (QWidget* window = doc::findToolWindow(doc::ToolWindow(w)))
                window->close();
        });

    dao::Recordset& rs = doc::rsMapData;
    // Without an open entry table there is nothing to check against the map.
    const bool tableOpen = vb::ignoreErrors([&] { Lesezeichen = rs.Bookmark(); });

    // A failing step is reported; OK goes on, Cancel ends the checks without
    // keeping the map open.
    vb::Steps step(116, ui::vbOKCancel + ui::vbExclamation);
    if (tableOpen) {
        step([&] { rs.MoveFirst(); });
        bool checkSize = false;
        step([&] {
            const QVariant ymap = rs.Fields("Ymap").Value();
            // A window without a picture has no size to offer: 0 × 0 would
            // end up in the header row.
            checkSize = ymap.isValid() && !ymap.isNull() && ymap.toInt() > 10 && !MapClip[0].isEmpty();
        });
        if (checkSize) {
            step([&] {
                doc::nMapWidth = MapClip[0].Width();
                doc::nMapHeight = MapClip[0].Height();
            });
            int answer = ui::vbNo;
            step([&] {
                const QVariant xmap = rs.Fields("Xmap").Value();
                const int ymap = rs.Fields("Ymap").Value().toInt();
                const bool widthDiffers = xmap.isValid() && !xmap.isNull() && xmap.toInt() != doc::nMapWidth;
                if (!widthDiffers && ymap == doc::nMapHeight)
                    return;
                const QVariant name = rs.Fields("Schrift").Value();
                answer = vb::MsgBox(fitQuestion(name.isNull() ? QString() : name.toString()),
                                    ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kFitTitle);
            });
            if (answer == ui::vbYes) {
                step([&] { rs.Edit(); });
                step([&] { rs.Fields("Xmap") = doc::nMapWidth; });
                step([&] { rs.Fields("Ymap") = doc::nMapHeight; });
                bool stored = false;
                step([&] {
                    rs.Update();
                    stored = true;
                });
                // Only a stored change makes the table "changed" (a full disk refuses it).
                if (stored)
                    step([] { ::Tbl->Tag = QStringLiteral("Dirty"); });
                else
                    vb::ignoreErrors([&] { rs.CancelUpdate(); });
            }
        }
        step([&] { rs.setBookmark(Lesezeichen); });
    }
    step([] { doc::Delete_OrphanTables(); });

    step([&] {
        // A table window that is gone holds no table to keep.
        const QString state = ::Tbl.loaded() ? ::Tbl->Tag : QStringLiteral("Clean");
        if (state == QLatin1String("No"))
            return;
        // The changes reach the file before anything is said about them; the
        // user who gives them up (Cancel) has been told they are lost.
        if (!doc::Commit_Tabelle()) {
            doc::Close_Tabelle(1);
            return;
        }
        if (state == QLatin1String("Clean")) {
            doc::Close_Tabelle(1);
            return;
        }
        if (!DF)
            return;
        const QString caption = gridCaption();
        const int answer = vb::MsgBox(caption + QStringLiteral("\nDie Tabelle der Karteneinträge wurde verändert.")
                                          + QStringLiteral(" \n\nMöchten Sie die aktuellen Einträge sichern?"),
                                      ui::vbYesNoCancel + ui::vbQuestion, kSaveTitle);
        // Only "Ja" and "Nein" close: any other end of the box is "Abbrechen".
        if (answer != ui::vbYes && answer != ui::vbNo) {
            Cancel = -1;
            return;
        }
        if (answer == ui::vbNo) {
            // The changes are in the entry database already; No only skips
            // the working copy and the save target, which keeps what it
            // holds also when the map opens again.
            doc::Note_SaveTargetDeclined();
            doc::Close_Tabelle(1);
            return;
        }
        const doc::CloseResult closed = doc::Close_Tabelle(0);
        // Close_Tabelle has said why the working copy failed.
        if (!closed.workingCopy)
            return;
        if (!closed.saveTarget) {
            // "Ja" never ends in silence: unless the closing has just said
            // why, the refusal is said here, each time it is asked for.
            if (closed.targetReported)
                return;
            vb::MsgBox(doc::SaveTargetFailureText(caption, closed), ui::vbExclamation, kSaveTitle);
            return;
        }
        vb::MsgBox(caption
                       + QStringLiteral("\n\nDiese zur Karte gehörende Tabelle der Karteneinträge\n wurde gesichert und\n"
                                        "folgende Sicherungskopie angelegt:\n")
                       + doc::WorkingCopyPath(),
                   ui::vbInformation, QStringLiteral("Sicherung der Karteneinträge"));
    });
    // Cancel keeps the map, and with it its table, open.
    g_closing = Cancel == 0;
}

void Map::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The next map window starts anew.
    g_closing = false;
    // Every step runs, whatever failed before it.
    forms::frmMDI& main = *::frmMDI;
    // No map is left, also after an opening that failed or was broken off
    // (the window's loading wrote its hints before the map counted as open).
    vb::ignoreErrors([] { mapview::Show_NoMapStatus(); });
    // Also after an opening that stopped before the map counted as open:
    // its layout may have been shown already.
    main.Karte = false;
    // No open map, so no recent item carries the tick.
    vb::ignoreErrors([] { doc::tickOpenMap(false); });
    mainwindow::Set_NoMapToolbar();
    vb::ignoreErrors([] { ::Tbl.unload(); });
    // The stand-by window stands for this map's table only.
    vb::ignoreErrors([] { ::frmTblSymb.unload(); });
    vb::ignoreErrors([] { mapview::Delete_Regions(); });
    // The next map asks again about its own missing pictures.
    mapview::forgetPictureQuestions();
    vb::ignoreErrors([&] {
        MapClip.clearAll();
        for (int level = 0; level <= 3; ++level)
            MapClip[level].Tag = QStringLiteral("0");
    });
    // The engine's lock files ("*.ldb") do not exist with SQLite: nothing to delete.
    // With no map left, the menus go back to their state without a map.
    vb::ignoreErrors([] { exchange::Set_TextMenus(); });
    // The zoom caption belongs to the map; without one the main window
    // shows its own name again.
    vb::ignoreErrors([&] { main.setWindowTitle(QStringLiteral("Velkor")); });
    vb::ignoreErrors([&] {
        for (int element = 1; element <= 5; ++element)
            if (main.mnuOverlay.exists(element))
                main.mnuOverlay(element)->setVisible(false);
    });
    // A graticule belongs to this map: its arrays are made afresh and empty.
    if (Grid == 18)
        vb::ignoreErrors([] { coordinates::Dim_Geo_Linien(); });
    Grid = 0;
    vb::ignoreErrors([&] { main.mnuChooseGrid->setEnabled(false); });
    // The GPS windows compare with and write into this map only; the import
    // and the search window work on its table: no map, no table for them.
    vb::ignoreErrors([] { ::frmWpImport.unload(); });
    vb::ignoreErrors([] { ::frmGPS.unload(); });
    vb::ignoreErrors([] { ::frmCSVImport.unload(); });
    vb::ignoreErrors([] { ::frmImport.unload(); });
    vb::ignoreErrors([] { ::frmReplace.unload(); });
    // An undo restores the working copy over the open map's table: the next
    // map took its own working copy, so nothing of this map is left to undo.
    doc::withdrawUndo();
}

}  // namespace forms

namespace mapview {

bool mapClosing()
{
    return g_closing;
}

}  // namespace mapview
