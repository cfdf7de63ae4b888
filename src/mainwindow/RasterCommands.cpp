/*
 * Carries out the grid-square commands: two open the wizard, one switches the mouse mode, and two
 * walk all rows of the map's table. The on/off states live in the Tag of the menu items, "1" for
 * on and "0" for off, while the caption names what the next click does. Showing, hiding and
 * deleting work inside one transaction on the shared recordset rs(), tag the table window as
 * "Dirty" for each row they touch, then take the last row as the map's bookmark and redraw.
 * connectRasterCommands ties the handlers to their menu items.
 */
#include "mainwindow/RasterCommands.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "gridsquares/RasterMenus.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "printing/frmBMP_Info.h"
#include "table/EntryLists.h"
#include "table/Tbl.h"

#include <QLabel>
#include <QTabWidget>

namespace mainwindow {

namespace {

using doc::rs;

void markDirty()
{
    // Only a loaded table window is tagged; this does not load one.
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

void lastRowActive()
{
    // If MoveLast fails, the assignment is skipped and Lesezeichen keeps its former value.
    vb::ignoreErrors([] {
        rs().MoveLast();
        ::Map->Lesezeichen = rs().Bookmark();
    });
}

}  // namespace

void mnuRasterErstellen_Click()
{
    forms::frmRaster& w = *::frmRaster;
    w.show();
    w.Raster_Ini();
}

void mnuRasterBearbeiten_Click()
{
    forms::frmRaster& w = *::frmRaster;
    w.show();
    // A failure here is ignored so that the tab change below still takes place.
    vb::ignoreErrors([&] { w.Raster_bearbeiten(); });
    // The key Left on the tab strip: the tab on the left becomes current.
    w.TabStrip->setFocus();
    // From tab 2 this goes to tab 1; at index 0 there is no tab further left, and the current one
    // stays.
    if (w.TabStrip->currentIndex() > 0)
        w.selectTab(w.TabStrip->currentIndex() - 1);
}

void mnuRasterAktiv_Click()
{
    ui::MenuItem* item = ::frmMDI->mnuRasterAktiv;
    // Any Tag other than "0" counts as active, so an item with no Tag yet is switched off by the
    // first click.
    if (item->Tag == u"0") {
        item->setCaption(QStringLiteral("de-aktivieren"));
        item->Tag = QStringLiteral("1");
    } else {
        item->setCaption(QStringLiteral("aktivieren"));
        item->Tag = QStringLiteral("0");
    }
}

void mnuRasterEinblenden_Click()
{
    doc::WriteWithoutUndo noUndo;
    doc::CurrentRowGuard keepCurrentRow;
    forms::frmMDI& m = *::frmMDI;
    // The direction for the row loop: 1 shows the squares, -1 hides them.
    int d = 1;
    if (m.mnuRasterEinblenden->Tag == u"1") {
        m.mnuRasterEinblenden->setCaption(QStringLiteral("einblenden"));
        m.mnuRasterEinblenden->Tag = QStringLiteral("0");
        m.mnuRasterAktiv->setEnabled(false);
        m.mnuRasterBearbeiten->setEnabled(false);
        d = -1;
    } else {
        m.mnuRasterEinblenden->setCaption(QStringLiteral("ausblenden"));
        m.mnuRasterEinblenden->Tag = QStringLiteral("1");
        // Showing the grid also makes it active for the mouse, whatever state it had before it was
        // hidden. Hiding only disables the item and leaves its Tag alone.
        m.mnuRasterAktiv->setCaption(QStringLiteral("de-aktivieren"));
        m.mnuRasterAktiv->Tag = QStringLiteral("1");
        m.mnuRasterAktiv->setEnabled(true);
        m.mnuRasterBearbeiten->setEnabled(true);
    }
    dao::Database& db = doc::dbMap;
    // If the transaction cannot be opened the rows are changed all the same, and the commit
    // further down is left out.
    const bool inTransaction = vb::ignoreErrors([&] { db.BeginTrans(); });
    // An error ends the walk, but the commit still follows and keeps the rows updated up to then.
    vb::ignoreErrors([&] {
        for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
            // Typ is cut to 16 bits with its sign, so a stored 65535 is read as -1.
            const int t = short(rs().Fields(QStringLiteral("Typ")).Value().toInt());
            const int kind = doc::typKind(t);
            const bool show = d > 0;
            const bool squares = kind == doc::TypPlanquadrat || kind == doc::TypPlanquadratRaster;
            // Only rows in the opposite state are written: with show true the hidden squares, with
            // show false the visible ones. A second run in the same direction therefore changes
            // nothing.
            if (squares && doc::typHidden(t) == show) {
                rs().Edit();
                rs().Fields(QStringLiteral("Typ")).setValue(show ? doc::showTyp(t) : doc::hideTyp(t));
                rs().Update();
                markDirty();
            }
        }
    });
    if (inTransaction)
        vb::ignoreErrors([&] { db.CommitTrans(); });
    // The squares join or leave the list of hidden entries, which the
    // redraw's button for hidden entries follows.
    List_Unsichtbare();
    lastRowActive();
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void mnuRasterDelete_Click()
{
    // "Rückgängig" takes the deletion back; a map without squares keeps the
    // undo it had.
    doc::UndoOfferScope undo;
    vb::ignoreErrors([] {
        doc::Close_Tabelle(0);
        doc::Open_Tabelle(1);
    });
    doc::offerUndo(QStringLiteral("Planquadrate löschen"));
    doc::CurrentRowGuard keepCurrentRow;
    vb::ignoreErrors([] { ::Map->lblPLQ->hide(); });
    forms::frmBMP_Info& info = *::frmBMP_Info;
    info.setWindowTitle(QStringLiteral("Planquadrate löschen"));
    info.lblHinweis->setText(QStringLiteral("Die Planquadrate werden aus der Datenbanktabelle entfernt."));
    info.setProgress(0, 1);
    info.btnOK->hide();
    info.showAtTop();
    dao::Database& db = doc::dbMap;
    const bool inTransaction = vb::ignoreErrors([&] { db.BeginTrans(); });
    vb::ignoreErrors([&] {
        // The count is taken before the first deletion, so the bar's full length stays fixed: with
        // 8 rows it runs from 1 of 8 to 8 of 8, squares or not.
        const int count = rs().RecordCount();
        int visited = 0;
        for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
            info.setProgress(++visited, count);
            // Comparing the kind, not the raw Typ, also catches marked and hidden squares.
            const int t = doc::typKind(short(rs().Fields(QStringLiteral("Typ")).Value().toInt()));
            if (t == doc::TypPlanquadrat || t == doc::TypPlanquadratRaster) {
                // The deleted row stays current until the loop's MoveNext leaves it, so no extra
                // move is needed here.
                rs().Delete();
                markDirty();
            }
        }
    });
    if (inTransaction)
        vb::ignoreErrors([&] { db.CommitTrans(); });
    // The widths must be read before the unload below, as they belong to the notice window.
    lastDeleteBar = {info.progressWidth(), info.frameWidth()};
    ::frmBMP_Info.unload();
    // The bookmark may still point at a square that was just deleted; the last remaining row
    // replaces it.
    lastRowActive();
    ::Map->Planqadr = 0;
    vb::ignoreErrors([] { gridsquares::Set_RasterMenus(); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void connectRasterCommands(forms::frmMDI& m)
{
    // The main window is the connection's context, so the connection ends with it. An error that a
    // handler lets through stops here and does not reach Qt's event loop.
    auto on = [&m](ui::MenuItem* item, void (*command)()) {
        QObject::connect(item, &QAction::triggered, &m, [command] { vb::ignoreErrors(command); });
    };
    on(m.mnuRasterErstellen, &mnuRasterErstellen_Click);
    on(m.mnuRasterBearbeiten, &mnuRasterBearbeiten_Click);
    on(m.mnuRasterEinblenden, &mnuRasterEinblenden_Click);
    on(m.mnuRasterAktiv, &mnuRasterAktiv_Click);
    on(m.mnuRasterDelete, &mnuRasterDelete_Click);
}

}  // namespace mainwindow
