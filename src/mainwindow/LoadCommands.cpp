// The commands that bring a new map or other entries into the main window:
// "&Neu" of the map menu, "&Laden" and the recent tables of the entries menu,
// the undo item that takes a load back, saving the entries ("&Sichern",
// "Sichern &als..."), a new empty table ("&Neu "), and the table menu's
// deleting of another entry database ("&Löschen") and restoring
// ("&Wiederherstellen").
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/LoadTable.h"
#include "document/MapScale.h"
#include "document/RecentMaps.h"
#include "document/frmMapNeu.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "mapview/Zoom.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/WindowArrangement.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include <QFileInfo>

namespace forms {

namespace {

// Loads the entries of a database into the open map ("" asks for one), then
// records it, redraws and offers to undo the load.
void loadEntries(frmMDI& mdi, QString path)
{
    if (!mdi.Karte)
        return;
    const doc::LoadResult result = doc::Load_Tabelle(path);
    if (result == doc::LoadResult::Cancelled)
        return;
    // The scale is the loaded table's (or again the previous one's).
    vb::ignoreErrors([] { doc::Reread_Massstab(); });
    // The user may have broken off reading it, which closes the map.
    if (!::Map.loaded())
        return;
    // The load took the in-place box away: the entry's editing ends with it,
    // and its end draws the map once.
    mainwindow::End_Editing();
    if (result == doc::LoadResult::Loaded) {
        vb::ignoreErrors([&] { doc::Write_MapLog(path, doc::RecentTable); });
        vb::ignoreErrors([] { doc::Read_MapLog(doc::RecentTable); });
        doc::offerUndo(QStringLiteral("Einträge laden"));
        // A load that brought back the very table the map held (its save
        // target loaded again) changed nothing: the undo of the command
        // before stays offered. The working copy holds the table of before.
        bool unchanged = false;
        vb::ignoreErrors([&] {
            unchanged = doc::dbMap && doc::dbMap.isOpen() && doc::dbMap.SameRowsAs(doc::WorkingCopyPath());
        });
        if (unchanged)
            doc::cancelUndoOffer();
    }
}

// "Sichern &als...": the entries into a file the user names; the table is
// reopened unless the dialog was cancelled, the map redrawn in any case.
void saveTableAs()
{
    // What the box shows belongs into the saved file.
    mapview::Store_WaitingText();
    int mode = 1;
    vb::ignoreErrors([&] { doc::Save_Tabelle(mode); });
    // The map's own table opens again: saving leaves its active entry active.
    if (mode > 0)
        vb::ignoreErrors([] { doc::reopenKeepingActiveEntry(); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// "&Sichern": while the grid caption names the entry database itself there
// is no other save target, so it asks for one.
void saveTable()
{
    mapview::Store_WaitingText();
    bool own = false;
    vb::ignoreErrors([&] { own = ::Tbl.loaded() && doc::SameFile(::Tbl->DBGrid1->Caption(), doc::Get_MdbName()); });
    if (own) {
        saveTableAs();
        return;
    }
    int mode = 2;
    vb::ignoreErrors([&] { doc::Save_Tabelle(mode); });
}

const QString kSaveTitle = QStringLiteral("  Karteneinträge sichern");

// "&Neu ": every entry leaves the map for an empty table; the entries of
// before stay in the working copy, which undo brings back. Without a working
// copy nothing is deleted.
void newTable(frmMDI& mdi)
{
    if (!mdi.Karte)
        return;
    // The typing goes into the entries the user may save, and into the
    // working copy that undo brings back.
    mapview::Store_WaitingText();
    vb::Steps step(135, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return vb::errorReportText(e) + QStringLiteral("   mnuTableNeu"); });
    int answer = ui::vbNo;
    step([&] {
        answer = vb::MsgBox(QStringLiteral("Alle Einträge werden aus der Karte entfernt\nund eine neue Tabelle der "
                                           "Karteneinträge erstellt. \n\nMöchten Sie die aktuellen Einträge sichern?"),
                            ui::vbYesNoCancel + ui::vbQuestion, kSaveTitle + QStringLiteral("?"));
    });
    // "Abbrechen" and Esc break the command off: nothing is saved or emptied.
    if (step.left() || (answer != ui::vbYes && answer != ui::vbNo))
        return;
    doc::CloseResult closed;
    closed.workingCopy = false;
    if (answer == ui::vbYes) {
        int mode = 1;
        step([&] { doc::Save_Tabelle(mode); });
        if (mode < 0) {
            vb::MsgBox(QStringLiteral("Die Ladeprozedur der Karteneinträge wurde abgebrochen."), ui::vbInformation,
                       QStringLiteral("Abbruch - ") + kSaveTitle);
            // Saving under another name left the table closed.
            vb::ignoreErrors([] {
                if (!doc::rsMapData.isOpen())
                    doc::Open_Tabelle(1);
            });
            return;
        }
    }
    // A table of its header row alone loses nothing: the undo before stays.
    int rows = 0;
    vb::ignoreErrors([&] { rows = ::Tbl->Data1->recordset().RecordCount(); });
    // "Nein" declines saving today's changes, not the table: entries that
    // are in no other file are kept beside the map whatever the answer.
    bool onlyHere = false;
    bool ownTarget = true;
    vb::ignoreErrors([&] {
        onlyHere = doc::EntriesOnlyInMapTable();
        const QString target = ::Tbl->DBGrid1->Caption();
        ownTarget = target.isEmpty() || doc::SameFile(target, doc::EntryDatabasePath());
    });
    if (!step([&] { closed = doc::Close_Tabelle(0); }))
        return;
    if (!closed.workingCopy) {
        // Deleting the entries now would lose them: there is no copy to undo with.
        vb::MsgBox(QStringLiteral("Die Sicherungskopie der Karteneinträge konnte nicht angelegt werden.\nDie "
                                  "Tabelle der Karteneinträge wird deshalb nicht gelöscht."),
                   ui::vbExclamation, kSaveTitle);
        vb::ignoreErrors([] { doc::Open_Tabelle(1); });
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
        return;
    }
    // Closing wrote a save target of another file: it holds the entries now.
    QString kept;
    if (onlyHere && (ownTarget || !closed.saveTarget)) {
        if (auto e = vb::attempt([&] { kept = doc::Keep_MapEntries(); })) {
            vb::MsgBox(e->description() + QStringLiteral("\nDie Karteneinträge konnten nicht neben der Karte gesichert "
                                                         "werden.\nDie Tabelle der Karteneinträge wird deshalb nicht "
                                                         "gelöscht."),
                       ui::vbExclamation, kSaveTitle);
            vb::ignoreErrors([] { doc::Open_Tabelle(1); });
            vb::ignoreErrors([] { mapview::Redraw_Map(); });
            return;
        }
    }
    step([] { vb::Kill(doc::EntryDatabasePath()); });
    step([] { ::Tbl->Tag = QStringLiteral("Neu"); });
    step([] { doc::Open_Tabelle(1); });
    step([] { mapview::Redraw_Map(); });
    if (rows > 1)
        step([&] { doc::offerUndo(QStringLiteral("Einträge neu")); });
    if (!kept.isEmpty())
        doc::Tell_KeptEntries(kept);
}

// "&Löschen" of the table menu: deletes the entry database the grid caption
// names, never the map's own, the program's working files or a file that
// is no entry database.
void deleteTable(frmMDI& mdi)
{
    if (!mdi.Karte || !::Tbl.loaded())
        return;
    const QChar CR(u'\r');
    vb::ignoreErrors([] {
        if (ui::WindowState(::Tbl.get()) == ui::vbMinimized)
            Tabelle_EinAus(QStringLiteral("On"));
    });
    const QString name = vb::Trim(::Tbl->DBGrid1->Caption());
    QString prompt = name + CR;
    if (name.isEmpty() || doc::SameFile(name, doc::EntryDatabasePath())) {
        vb::MsgBox(prompt + QStringLiteral("Die Arbeitsdatei (Workfile) kann nicht gelöscht werden!"),
                   ui::vbInformation, QStringLiteral("Info"));
        return;
    }
    const QString folder = vb::ProgramFolder() + QLatin1Char('/');
    const bool programFile = doc::SameFile(name, folder + QStringLiteral("TEMP.MDB"))
        || doc::SameFile(name, folder + QStringLiteral("MUSTER.MDB"));
    if (programFile || !QFileInfo(name).isFile() || !doc::Is_EntryDatabase(name, false)) {
        vb::MsgBox(prompt + QStringLiteral("Diese Datei ist keine Tabelle der Karteneinträge, die gelöscht werden "
                                           "kann.\nEs wird nichts gelöscht."),
                   ui::vbInformation, QStringLiteral("Info"));
        return;
    }
    prompt += QStringLiteral("Möchten Sie diese Datenbankdatei endgültig löschen?");
    vb::nMsgAnswer = vb::MsgBox(prompt, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Tabelle der Karteneinträge löschen?"));
    if (vb::nMsgAnswer != ui::vbYes)
        return;
    vb::ignoreErrors([&] { doc::Write_MapLog(name, -2); });
    // A file the log did not know is deleted here.
    vb::ignoreErrors([&] {
        if (QFileInfo::exists(name))
            vb::Kill(name);
    });
    vb::ignoreErrors([&] {
        for (int i = 2; i <= mdi.mnuOverlay.UBound(); ++i)
            if (mdi.mnuOverlay.exists(i))
                mdi.mnuOverlay(i)->setVisible(false);
    });
    vb::ignoreErrors([] { doc::Read_MapLog(doc::RecentTable); });
    vb::ignoreErrors([] { ::Tbl->DBGrid1->setCaption(doc::Get_MdbName()); });
    if (QFileInfo::exists(name)) {
        vb::MsgBox(name + CR + QStringLiteral("Diese Datei konnte nicht gelöscht werden."), ui::vbExclamation,
                   QStringLiteral("Info"));
        return;
    }
    vb::MsgBox(name + CR + QStringLiteral("Diese Datei wurde vom Datenträger gelöscht!") + CR + CR
                   + QStringLiteral("Sie können die in der Arbeitsdatei noch vorhandenen Karteneinträge unter einem "
                                    "anderen Namen sichern,")
                   + CR + QStringLiteral("oder andere Karteneinträge laden."),
               ui::vbInformation, QStringLiteral("Info"));
}

}  // namespace

void frmMDI::connectLoadCommands()
{
    mnuTableSave->setCommand(saveTable);
    mnuTableSaveAs->setCommand(saveTableAs);
    mnuTableNeu->setCommand([this] { newTable(*this); });
    mnuTblDelete->setCommand([this] { deleteTable(*this); });
    mnuTableRe->setCommand([] {
        int mode = 3;
        doc::SaveResult restored = doc::SaveResult::Failed;
        vb::ignoreErrors([&] { restored = doc::Save_Tabelle(mode); });
        // The restored entries bring their own scale bar, or none.
        if (restored == doc::SaveResult::Done)
            vb::ignoreErrors([] { doc::Reread_Massstab(); });
    });
    connect(mnuMapNeu, &QAction::triggered, this, [this] { mnuMapNeu_Click(); });
    connect(mnuTableLoad, &QAction::triggered, this, [this] { mnuTableLoad_Click(); });
    connect(mnuReset, &QAction::triggered, this, [this] { mnuReset_Click(); });
    for (int i = mnuOverlay.LBound(); i <= mnuOverlay.UBound(); ++i)
        if (mnuOverlay.exists(i))
            connect(mnuOverlay(i), &QAction::triggered, this, [this, i] { mnuOverlay_Click(i); });
}

void frmMDI::mnuMapNeu_Click()
{
    ::frmMapNeu->show();
}

void frmMDI::mnuTableLoad_Click()
{
    loadEntries(*this, QString());
}

void frmMDI::mnuReset_Click()
{
    // Other windows call this as their own undo; without a map there is no
    // table to restore.
    if (!Karte)
        return;
    // The restored table may lack the entry being edited (a paste undone):
    // its box goes first, and the editing mode ends as after a table load.
    vb::ignoreErrors([] { mapview::hideInPlaceControls(*::Map); });
    // The undo record holds the entries of before the command its caption names.
    doc::Undo_Command();
    // The restored entries bring their own scale bar, or none.
    vb::ignoreErrors([] { doc::Reread_Massstab(); });
    if (!::Map.loaded())
        return;
    mainwindow::End_Editing();
}

void frmMDI::mnuOverlay_Click(int Index)
{
    // The path from the item's data: the caption shows it with every "&" doubled.
    loadEntries(*this, mnuOverlay(Index)->data().toString());
}

}  // namespace forms
