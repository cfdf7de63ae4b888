// The commands that bring a new map or other entries into the main window:
// "&Neu" of the map menu, "&Laden" and the recent tables of the entries menu.
#include "document/LoadTable.h"
#include "document/RecentMaps.h"
#include "document/frmMapNeu.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"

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

}  // namespace

void frmMDI::connectLoadCommands()
{
    connect(mnuMapNeu, &QAction::triggered, this, [this] { mnuMapNeu_Click(); });
    connect(mnuTableLoad, &QAction::triggered, this, [this] { mnuTableLoad_Click(); });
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

void frmMDI::mnuOverlay_Click(int Index)
{
    // The path from the item's data: the caption shows it with every "&" doubled.
    loadEntries(*this, mnuOverlay(Index)->data().toString());
}

}  // namespace forms
