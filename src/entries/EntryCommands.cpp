#include "entries/EntryCommands.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/DataControl.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

namespace entries {

namespace detail {
void (*moveWriteHook)() = nullptr;
}

void Set_Breite(int nMode)
{
    (void)nMode;
    if (::Map.loaded())
        vb::ignoreErrors([] { doc::rsMapData.setBookmark(::Map->Lesezeichen); });
}

void Zuordnen_Eintraege() {}

namespace {

constexpr int kProcedure = 422;
constexpr int kTypeConversion = 3421;

dao::Recordset& rs()
{
    return doc::rsMapData;
}

bool isHeaderRow()
{
    return rs().Fields("ID").Value().toString().startsWith(QLatin1Char('!'));
}

void setTableDirty()
{
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
}

void setLesezeichen()
{
    const QString bookmark = rs().Bookmark();
    if (::Map.loaded())
        ::Map->Lesezeichen = bookmark;
}

void setPointers(int pointer)
{
    if (::Map.loaded())
        ui::setMousePointer(::Map.get(), pointer);
    ui::setScreenMousePointer(pointer);
}

// A step of a move: a data type conversion failure is passed over, any
// other failure ends the move.
void step(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const vb::VbError& e) {
        if (e.number() != kTypeConversion)
            throw;
    }
}

// Every field of a row, not only the twelve standard ones, so that the values
// of user columns follow their entry when it changes its row.
using RowBuffer = QVariantList;

void written()
{
    if (detail::moveWriteHook)
        detail::moveWriteHook();
}

RowBuffer readRow()
{
    RowBuffer buffer;
    const int n = rs().FieldCount();
    buffer.reserve(n);
    for (int i = 0; i < n; ++i)
        buffer.append(rs().Fields(i).Value());
    return buffer;
}

void storeRow(const RowBuffer& buffer)
{
    for (int i = 0; i < buffer.size(); ++i)
        step([&] { rs().Fields(i) = buffer.at(i); });
    rs().Update();
    setTableDirty();
    written();
}

void writeRow(const RowBuffer& buffer)
{
    rs().Edit();
    storeRow(buffer);
}

void info(const QString& text)
{
    strMeldung = text;
    vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Info"));
}

void lowestLayerMessage()
{
    info(vb::LoadResString(486) + vb::LoadResString(487));
}

void frontLayerMessage()
{
    info(vb::LoadResString(486) + vb::LoadResString(488));
}

// Exchanges two neighbouring rows, the lower one current: below goes into the
// lower row, above into the upper one.
void exchange(const RowBuffer& lower, const RowBuffer& upper, bool backwards)
{
    writeRow(lower);
    rs().MoveNext();
    writeRow(upper);
    if (backwards)
        rs().MovePrevious();
    setLesezeichen();
}

void oneBack()
{
    const RowBuffer entry = readRow();
    rs().MovePrevious();
    if (isHeaderRow()) {
        rs().MoveNext();
        lowestLayerMessage();
        return;
    }
    const RowBuffer below = readRow();
    exchange(entry, below, true);
}

void oneForward()
{
    bool none = false;
    try {
        rs().MoveNext();
        none = rs().Eof();
        if (!none)
            rs().Fields("ID").Value();
    } catch (const vb::VbError&) {
        none = true;
    }
    if (none) {
        rs().MovePrevious();
        frontLayerMessage();
        return;
    }
    const RowBuffer above = readRow();
    rs().MovePrevious();
    const RowBuffer entry = readRow();
    exchange(above, entry, false);
}

void toBack()
{
    const RowBuffer entry = readRow();
    rs().MovePrevious();
    if (isHeaderRow()) {
        rs().MoveNext();
        setLesezeichen();
        if (rs().Fields("Typ").Value().toInt() != 15)
            lowestLayerMessage();
        return;
    }
    // Every row from the first entry row up to the one below the entry moves
    // one row up.
    for (;;) {
        const RowBuffer row = readRow();
        rs().MoveNext();
        writeRow(row);
        rs().MovePrevious();
        rs().MovePrevious();
        if (isHeaderRow())
            break;
    }
    rs().MoveNext();
    writeRow(entry);
    setLesezeichen();
}

// False when the front message is due.
bool toFront()
{
    QString id;
    try {
        id = rs().Fields("ID").Value().toString();
        if (id.startsWith(QLatin1Char('!'))) {
            rs().MoveNext();
            id = rs().Fields("ID").Value().toString();
        }
    } catch (const vb::VbError&) {
        return false;
    }
    if (id.isEmpty())
        return false;
    const RowBuffer entry = readRow();
    rs().Delete();
    rs().MoveLast();
    rs().AddNew();
    rs().Update();
    written();
    rs().MoveLast();
    writeRow(entry);
    setLesezeichen();
    return true;
}

void frontMessageAfterFailure()
{
    vb::ignoreErrors([] { rs().MovePrevious(); });
    frontLayerMessage();
}

// Runs one order move in a transaction: a failure rolls every write of it
// back before the report shows. Returns false when the user cancels.
bool runMove(int nMode)
{
    dao::Database& db = doc::dbMap;
    bool inTransaction = vb::ignoreErrors([&] { db.BeginTrans(); });
    try {
        switch (nMode) {
        case -1:
            oneBack();
            break;
        case 1:
            oneForward();
            break;
        case -10:
            toBack();
            break;
        default:
            if (!toFront()) {
                if (inTransaction)
                    db.CommitTrans();
                inTransaction = false;
                frontMessageAfterFailure();
            }
            break;
        }
        if (inTransaction)
            db.CommitTrans();
        return true;
    } catch (const vb::VbError& e) {
        if (inTransaction)
            vb::ignoreErrors([&] { db.Rollback(); });
        vb::nMsgAnswer = vb::MsgBox(vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description(),
                                    ui::vbOKCancel + ui::vbInformation, vb::errorReportTitle(kProcedure));
        return vb::nMsgAnswer != ui::vbCancel;
    }
}

bool isOrderMove(int nMode)
{
    return nMode == -1 || nMode == 1 || nMode == -10 || nMode == 10 || nMode == 20;
}

void refreshTableWindow()
{
    if (!::Tbl.loaded())
        return;
    vb::ignoreErrors([] {
        ::Tbl->Data1->Refresh();
        ::Tbl->DBGrid1->Refresh();
        doc::rsMapData = ::Tbl->Data1->recordset();
    });
}

}  // namespace

void Move_Eintrag(int& nMode)
{
    setPointers(ui::vbHourglass);
    if (nMode == 20) {
        // The grid-square take-over moves many rows and resets the pointers itself.
        runMove(nMode);
        return;
    }
    QString kept;
    if (!vb::ignoreErrors([&] { kept = rs().Bookmark(); }))
        vb::ignoreErrors([&] {
            rs().MoveLast();
            kept = rs().Bookmark();
        });
    if (nMode != 3) {
        doc::Close_Tabelle(0);
        doc::Open_Tabelle(1);
        ::frmMDI->mnuReset->setCaption(QStringLiteral("Rückgängig: Verschieben"));
        ::frmMDI->mnuReset->setEnabled(true);
    }
    // Closing the table ended every handle: the row is found again by its bookmark.
    if (::Tbl.loaded())
        vb::ignoreErrors([] { doc::rsMapData = ::Tbl->Data1->recordset(); });
    vb::ignoreErrors([&] { rs().setBookmark(kept); });
    bool header = false;
    vb::ignoreErrors([&] { header = isHeaderRow(); });
    if (header) {
        vb::ignoreErrors([] { rs().MoveLast(); });
    } else if (isOrderMove(nMode)) {
        if (runMove(nMode)) {
            // The refresh and the redraw move the row; the row of the command stays current.
            QString current;
            vb::ignoreErrors([&] { current = rs().Bookmark(); });
            refreshTableWindow();
            vb::ignoreErrors([&] { rs().setBookmark(current); });
            mapview::Redraw_Map();
            vb::ignoreErrors([&] { rs().setBookmark(current); });
        }
    }
    setPointers(ui::vbDefault);
}

}  // namespace entries
