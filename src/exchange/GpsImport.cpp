// The import of the listed points as text entries, with undo: one snapshot
// before the first row, one redraw after the last, and a report whose
// Cancel restores the snapshot.
#include "exchange/GpsList.h"
#include "exchange/GpsReading.h"
#include "exchange/ImportedText.h"
#include "exchange/frmGPS.h"
#include "exchange/frmWpImport.h"

#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QRadioButton>

#include <algorithm>

namespace forms {

// Takes the rows through four stages: snapshot and undo offer, choice of options and rows, the
// walk that writes entries, then commit, redraw and report. The members strLine, strID, strRechts,
// strHoch and the nPix values hold the row in hand.
void frmGPS::Import()
{
    // An import that writes no waypoint leaves the undo before it.
    doc::UndoOfferScope undo;
    // The rows written so far stay on Cancel after a failure: the undo item removes them.
    auto failed = [&](const vb::VbError& e) {
        // Any answer but Cancel counts as "go on". The message text and the answer stay in shared
        // variables after the box closes.
        strGpsMeldung = vb::LoadResString(1100) + QLatin1Char('\r') + e.description() + QLatin1Char('\n')
                        + QStringLiteral("Möchten Sie die Prozedur fortsetzen?");
        vb::nMsgAnswer = vb::MsgBox(strGpsMeldung, ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
        return vb::nMsgAnswer != ui::vbCancel;
    };
    // True means that fn ran through or that the user chose to go on after its failure, so it is
    // no proof of success. Only vb::VbError is caught; other exceptions leave Import.
    auto step = [&](const std::function<void()>& fn) {
        try {
            fn();
            return true;
        } catch (const vb::VbError& e) {
            return failed(e);
        }
    };
    // The snapshot has to precede the first new row, because undo and the report's Cancel go back
    // to it.
    if (!step([] {
            int mode = 0;
            entries::Move_Eintrag(mode);
            doc::offerUndo(QStringLiteral("Import"));
        }))
        return;

    // These values apply when the options window is not loaded: all rows, no question per row,
    // Arial 12.
    bool mark = false, single = false;
    QString vg = QStringLiteral("0"), hg = QStringLiteral("15"), ra = QStringLiteral("0");
    QString font = QStringLiteral("Arial"), size = QStringLiteral("12");
    // The options are copied into locals, so the window can be unloaded before the report.
    if (::frmWpImport.loaded()) {
        const forms::frmWpImport& options = *::frmWpImport;
        mark = options.optMark->isChecked();
        single = options.optEinzel->isChecked();
        vg = options.lblVG->property("Tag").toString();
        hg = options.lblHG->property("Tag").toString();
        ra = options.lblRA->property("Tag").toString();
        font = options.lblFont->text();
        size = options.lblFontSize->text();
    }

    // The rows to walk, in list order: the selected ones with "Markierte Zeilen".
    std::vector<int> walk;
    // The selection model promises no row order. Sorting restores list order, which the stop after
    // an unnamed waypoint depends on.
    if (mark) {
        for (const QModelIndex& i : Text1->selectionModel()->selectedRows())
            walk.push_back(i.row());
        std::sort(walk.begin(), walk.end());
        if (walk.empty()) {
            vb::MsgBox(QStringLiteral("Im Textfenster wurden keine Einträge markiert.") + QLatin1Char('\n')
                           + QStringLiteral("Bitte ändern Sie die Option oder markieren Sie Einträge."),
                       ui::vbInformation, QStringLiteral("Option: Markierte Wegpunkte importieren"));
            return;
        }
    } else {
        walk.resize(size_t(list->rowCount()));
        for (size_t i = 0; i < walk.size(); ++i)
            walk[i] = int(i);
    }

    // The key's second character is the letter a line must start with; rows of another kind are
    // skipped.
    const QChar keyLetter = strListKey.size() > 1 ? strListKey[1] : QChar();
    const bool waypoints = strListKey == QString(QChar(252)) + QLatin1Char('W');
    int count = 0;
    bool first = true;
    for (int index : walk) {
        // strID still holds the ID of the previous row that passed the filter, and must not be
        // overwritten before the check below. With the IDs "A", "" and "B", the first two rows are
        // handled and the walk stops at "B".
        const exchange::GpsRow& row = list->rows()[size_t(index)];
        if (!row.importable || !row.line.startsWith(keyLetter))
            continue;
        // An unnamed waypoint ends the import after itself.
        if (waypoints && !first && strID.isEmpty())
            break;
        first = false;
        strLine = row.line;
        strID = row.id;
        strRechts = row.x;
        strHoch = row.y;
        // Only status 1 lets a row through. Others are passed over without a message and are
        // missing from count.
        nPixStatus = Get_Pixel(strRechts, strHoch, nPixX, nPixY);
        if (nPixStatus != 1)
            continue;
        if (single) {
            strGpsMeldung = strID + strHoch + strRechts + QLatin1Char('\r')
                            + QStringLiteral("diesen Eintrag in die Karte importieren? ");
            const int answer = vb::MsgBox(strGpsMeldung, ui::vbYesNoCancel + ui::vbQuestion,
                                          QStringLiteral("Wegpunkte Import"));
            if (answer == ui::vbNo)
                continue;
            // Cancel here ends only the walk: rows already written are still committed, redrawn
            // and reported. Cancel after a failure leaves the method at once instead.
            if (answer == ui::vbCancel)
                break;
        }
        // Set as the last act of the step, so a row whose step failed is not counted even if the
        // user goes on.
        bool written = false;
        const bool goOn = step([&] {
            exchange::ImportedText text;
            text.eintrag = exchange::trimBlanks(strID);
            text.schrift = exchange::trimBlanks(font);
            text.vg = vb::CInt(vb::Val(vg));
            text.hg = vb::CInt(vb::Val(hg));
            text.ra = vb::CInt(vb::Val(ra));
            text.groesse = vb::CInt(vb::Val(size));
            // Both points get the same pixel, the position found for the row.
            text.at = text.line = QPoint(nPixX, nPixY);
            dao::Recordset& rs = doc::rsMapData;
            rs.MoveLast();
            exchange::addImportedText(rs, text);
            // Adding a record in DAO does not make it the current one. Moving to the last record
            // again lets the bookmark below refer to the new row.
            rs.MoveLast();
            ::Map->Lesezeichen = rs.Bookmark();
            written = true;
        });
        if (written) {
            vb::ignoreErrors([] { ::Tbl->Tag = QStringLiteral("Dirty"); });
            ::Map->Neu = false;
            ++count;
        }
        if (!goOn)
            return;
    }

    // The report counts what reached the file.
    if (count > 0 && doc::Commit_Written() == doc::CommitOutcome::Lost)
        count = 0;
    vb::ignoreErrors([] { ::frmWpImport.unload(); });
    // An error in the redraw is swallowed so that the report, and with it the chance to cancel,
    // still appears.
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    Text1->scrollToTop();

    QString report;
    // count is compared with nOk, not with the number of rows walked. With nOk 10 and three
    // selected rows, count is at most 3 and the second text appears, even if all three were
    // written.
    if (count == nOk)
        report = vb::Str((long long)count) + QStringLiteral(" Einträge wurden in die Karte importiert.") + QLatin1Char('\n')
                 + vb::LoadResString(1154);
    else
        report = QStringLiteral("Es wurden nicht alle Einträge importiert:") + QLatin1Char('\n')
                 + vb::Str((long long)nOk) + vb::LoadResString(1132) + QLatin1Char('\r') + vb::Str((long long)count)
                 + QStringLiteral(" davon tatsächlich importiert.") + QLatin1Char('\n') + QLatin1Char('\n')
                 + vb::LoadResString(1154);
    const int answer = vb::MsgBox(report, ui::vbOKCancel + ui::vbInformation, QStringLiteral("Import Wegpunkte"));
    // Cancel takes back the whole import and draws the map again, leaving this window open. OK
    // unloads the window only if count equals nOk; that comes last, so no member is used after it.
    if (answer == ui::vbCancel) {
        int mode = 3;
        vb::ignoreErrors([&] { doc::Save_Tabelle(mode); });
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
    } else if (count == nOk) {
        ::frmGPS.unload();
    }
}

}  // namespace forms
