/*
 * Deletes the map's grid entry and connects the grid menu items to their commands. The deletion
 * runs each database and window step through statement(), which turns failures into two
 * exceptions: NoRecord jumps ahead to the last row, Leave ends the command. After the deletion the
 * first row's margin fields are reset if needed, the menus are updated and the map is redrawn.
 */
#include "mainwindow/GridCommands.h"

#include "common/frmDialog.h"
#include "coordinates/GridMenus.h"
#include "coordinates/frmGPSData.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/FileUtils.h"
#include "exchange/frmGPS.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <functional>

namespace mainwindow {

namespace {

struct Leave {};       // Cancel on the failure box
struct NoRecord {};    // 3021: on with the last row

// A statement of the command: 3021 goes on at the last row, any other
// failure asks OK (next statement) or Cancel (end).
void statement(const std::function<void()>& f)
{
    // Returning normally means that the step succeeded or that the user chose OK, so a caller's
    // result variable needs a usable value beforehand.
    try {
        f();
    } catch (const vb::VbError& e) {
        if (e.number() == 3021)
            throw NoRecord{};
        vb::nMsgAnswer = vb::MsgBox(e.description() + QStringLiteral("\rmnuGridDel_Click"),
                                    ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
        if (vb::nMsgAnswer == ui::vbCancel)
            throw Leave{};
    }
}

}  // namespace

void mnuGridDel_Click()
{
    doc::WriteWithoutUndo noUndo;
    doc::CurrentRowGuard keepCurrentRow;
    dao::Recordset& rs = doc::rsMapData;
    // The inner blocks catch NoRecord, so an empty table still reaches the menu update and redraw.
    // Leave passes through them to the outer block and skips everything that remains.
    try {
        try {
            bool found = false;
            statement([&] { rs.MoveFirst(); });
            // The search moves on before it tests, so the first row is never a candidate; it is
            // the row whose margin fields are handled below. Only the first row found with Typ 15
            // is deleted.
            for (;;) {
                statement([&] { rs.MoveNext(); });
                if (rs.Eof())
                    break;
                // Set anew for each row: if reading Typ fails and the user goes on, the row counts
                // as no match.
                bool typ15 = false;
                statement([&] { typ15 = rs.Fields("Typ").Value().toInt() == 15; });
                if (typ15) {
                    found = true;
                    break;
                }
            }
            if (found) {
                statement([&] { rs.Delete(); });
                statement([&] { rs.MoveFirst(); });
                bool margin5 = false;
                // Only a first row with 5 in "Größe" is reset; with another value its four fields
                // stay as they are.
                statement([&] { margin5 = rs.Fields("Größe").Value().toInt() == 5; });
                if (margin5) {
                    statement([&] { rs.Edit(); });
                    for (const char* field : {"Größe", "VG", "HG", "RA"})
                        statement([&] { rs.Fields(field).setValue(0); });
                    statement([&] { rs.Update(); });
                    statement([] {
                        if (::Tbl.loaded())
                            ::Tbl->Tag = QStringLiteral("Dirty");
                    });
                }
            }
        } catch (const NoRecord&) {
        }
        try {
            // Both lines are one statement, so the bookmark is taken only if the move to the last
            // row succeeded.
            statement([&] {
                rs.MoveLast();
                Map->Lesezeichen = rs.Bookmark();
            });
        } catch (const NoRecord&) {
        }
        // Runs even when no grid entry was found, so the menus then also show that there is no
        // grid.
        statement([] { Set_GridMenus(false); });
        statement([] { frmMDI->mnuGridDel->setEnabled(false); });
        // Set before the redraw so that Redraw_Map runs with the flag in place.
        statement([] { Map->Neu = true; });
        statement([] { mapview::Redraw_Map(); });
    } catch (const Leave&) {
    } catch (const NoRecord&) {
    }
}

void connectGridCommands(forms::frmMDI& m)
{
    // Wraps a command so that its errors end there; mnuGridDel is connected directly because it
    // reports its own failures.
    auto on = [&m](ui::MenuItem* item, std::function<void()> command) {
        QObject::connect(item, &QAction::triggered, &m, [command] { vb::ignoreErrors(command); });
    };
    on(m.mnuGridmake, [] { Start_TikLon(); });
    on(m.mnuGridonoff, [] { Switch_Grid(); });
    QObject::connect(m.mnuGridDel, &QAction::triggered, &m, [] { mnuGridDel_Click(); });
    on(m.mnuChooseGrid, [] {
        // Has its own error scope, so the dialog still opens if the calibration file name cannot
        // be obtained.
        vb::ignoreErrors([] { doc::getCalFileName(); });
        vb::ignoreErrors([] {
            // The dialog is set up before it becomes visible; if the setup fails, it is not shown.
            Setup_frmDialog(*::frmDialog);
            ::frmDialog->show();
        });
    });
    on(m.mnuGridXYInput, [] { ::frmGPSData->show(); });
    // No error handling of its own, as the original's.
    QObject::connect(m.mnu_GPS, &QAction::triggered, &m, [] { ::frmGPS->show(); });
}

}  // namespace mainwindow
