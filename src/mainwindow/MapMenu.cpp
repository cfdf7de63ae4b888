// The map menu's commands that open and close maps and end the program, and
// the safe-mode switch.
#include "mainwindow/frmMDI.h"

#include "coordinates/CalFile.h"
#include "document/MapOpening.h"
#include "document/RecentMaps.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

namespace forms {

void frmMDI::connectMapMenu()
{
    auto connectItem = [this](ui::MenuItem* item, void (frmMDI::*click)()) {
        connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
    };
    connectItem(mnuMapLoad, &frmMDI::mnuMapLoad_Click);
    connectItem(mnuMapClose, &frmMDI::mnuMapClose_Click);
    connectItem(mnuNoTable, &frmMDI::mnuNoTable_Click);
    connectItem(mnuVelkorFini, &frmMDI::mnuVelkorFini_Click);
}

void frmMDI::mnuMapLoad_Click()
{
    // Each step runs even when the one before failed; the grid belongs to
    // a map that opened.
    doc::OpenResult result = doc::OpenResult::Cancelled;
    vb::ignoreErrors([&] { result = doc::Choose_Karte(); });
    if (result == doc::OpenResult::Opened)
        vb::ignoreErrors([] { Load_CalFile(); });
}

void frmMDI::mnuMapFile_Click(int Index)
{
    // The map's number in the recent-maps log, then its path: from the
    // item's data, since the caption shows it with every "&" doubled.
    vb::ignoreErrors([&] { doc::setOpenMapId(vb::CInt(vb::Val(mnuMapFile(Index)->Tag))); });
    QString path;
    vb::ignoreErrors([&] { path = mnuMapFile(Index)->data().toString().trimmed(); });
    doc::OpenResult result = doc::OpenResult::Failed;
    vb::ignoreErrors([&] { result = doc::Open_Karte(path); });
    // Only a map that opened moves up in the log.
    if (result != doc::OpenResult::Opened || !Karte)
        return;
    vb::ignoreErrors([&] { doc::Write_MapLog(path, doc::RecentMap); });
    vb::ignoreErrors([] { doc::Read_MapLog(doc::RecentMap); });
    vb::ignoreErrors([] { doc::Read_MapLog(doc::RecentTable); });
    vb::ignoreErrors([] { Load_CalFile(); });
}

void frmMDI::mnuMapClose_Click()
{
    vb::ignoreErrors([] { ::Map.unload(); });
}

void frmMDI::mnuVelkorFini_Click()
{
    vb::ignoreErrors([this] { close(); });
}

void frmMDI::mnuNoTable_Click()
{
    const bool on = !mnuNoTable->Checked();
    mnuNoTable->setChecked(on);
    if (on) {
        mnuNoTable->setCaption(QStringLiteral("im abgesicherten Modus öffnen - ja"));
        vb::MsgBox(vb::LoadResString(16), ui::vbInformation, vb::LoadResString(19));
    } else {
        mnuNoTable->setCaption(QStringLiteral("im abgesicherten Modus öffnen - nein"));
        vb::MsgBox(vb::LoadResString(18), ui::vbInformation, vb::LoadResString(20));
    }
}

}  // namespace forms
