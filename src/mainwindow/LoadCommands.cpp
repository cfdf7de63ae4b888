// The commands that bring a new map or other entries into the main window:
// "&Neu" of the map menu, "&Laden" and the recent tables of the entries menu,
// the undo item that takes a load back, and saving the entries ("&Sichern",
// "Sichern &als...").
#include "document/EntryDatabase.h"
#include "document/LoadTable.h"
#include "document/RecentMaps.h"
#include "document/frmMapNeu.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "table/Tbl.h"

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
    if (result == doc::LoadResult::Loaded) {
        vb::ignoreErrors([&] { doc::Write_MapLog(path, doc::RecentTable); });
        vb::ignoreErrors([] { doc::Read_MapLog(doc::RecentTable); });
        mdi.mnuReset->setCaption(QStringLiteral("Rückgängig: Einträge laden"));
        mdi.mnuReset->setEnabled(true);
    }
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// "Sichern &als...": the entries into a file the user names; the table is
// reopened unless the dialog was cancelled, the map redrawn in any case.
void saveTableAs()
{
    int mode = 1;
    vb::ignoreErrors([&] { doc::Save_Tabelle(mode); });
    if (mode > 0)
        vb::ignoreErrors([] { doc::Open_Tabelle(1); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// "&Sichern": while the grid caption names the entry database itself there
// is no other save target, so it asks for one.
void saveTable()
{
    bool own = false;
    vb::ignoreErrors([&] { own = ::Tbl.loaded() && ::Tbl->DBGrid1->Caption() == doc::Get_MdbName(); });
    if (own) {
        saveTableAs();
        return;
    }
    int mode = 2;
    vb::ignoreErrors([&] { doc::Save_Tabelle(mode); });
}

}  // namespace

void frmMDI::connectLoadCommands()
{
    mnuTableSave->setCommand(saveTable);
    mnuTableSaveAs->setCommand(saveTableAs);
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
    // The restore runs whatever the table's state: the working copy holds
    // the entries of before the last undoable change.
    ::Tbl->Tag = QStringLiteral("Dirty");
    int mode = 3;
    doc::Save_Tabelle(mode);
    mnuReset->setEnabled(false);
}

void frmMDI::mnuOverlay_Click(int Index)
{
    // The path from the item's data: the caption shows it with every "&" doubled.
    loadEntries(*this, mnuOverlay(Index)->data().toString());
}

}  // namespace forms
