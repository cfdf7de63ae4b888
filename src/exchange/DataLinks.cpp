#include "exchange/DataLinks.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "exchange/ResultWorkbook.h"
#include "exchange/NotePad.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"


namespace exchange {

void Open_Quelldatei()
{
    doc::WriteWithoutUndo noUndo;
    QString path;
    try {
        ui::FileDialogRequest request;
        request.mode = ui::FileDialogRequest::Open;
        request.title = vb::LoadResString(187);
        request.defaultExt = QStringLiteral("SRC");
        request.filter = QStringLiteral("Quelldateien (*.src)|*.src|Alle Dateien (*.*)|*.*");
        // The first recent text file: the dialog opens in its folder.
        const ui::MenuItem* first = ::frmMDI->mnuRecentFile(1);
        request.fileName = first->data().toString();
        try {
            path = ui::host().fileDialog(request).fileName;
        } catch (const vb::VbError& error) {
            if (error.number() == vb::err::DialogCancel)
                return;
            throw;
        }
        if (path.isEmpty())
            return;
        // A file refused as not text is not linked either.
        if (!Load_TextFile(path))
            return;
        if (!path.endsWith(QLatin1String(".src")) && !path.endsWith(QLatin1String(".SRC")))
            return;
        // The link: the header row's ID, "!" and the path as chosen. The
        // table's state stays as it is.
        dao::Recordset& rs = doc::rsMapData;
        if (!::frmMDI->Karte || !rs.isOpen())
            vb::raise(vb::err::ObjectNotSet);
        // Only the row's place is needed: without a current row the active
        // entry's place stays, and the recordset comes back to it either way.
        doc::CurrentRowGuard keep(doc::CurrentRowGuard::NoteCurrent);
        rs.MoveFirst();
        rs.Edit();
        rs.Fields("id").setValue(QStringLiteral("!") + path);
        rs.Update();
    } catch (const vb::VbError& error) {
        vb::MsgBox(path + QLatin1Char('\r') + error.description(), ui::vbExclamation, vb::LoadResString(188));
    }
}

void Fill_EntrySheet(sheet::Worksheet& ws, dao::Recordset& rs)
{
    const int fields = rs.FieldCount();
    for (int f = 0; f < fields; ++f) {
        sheet::Cell& c = ws.cell(1, f + 1);
        c.value = rs.Fields(f).Name();
        c.bold = true;
    }
    for (int row = 2; !rs.Eof(); rs.MoveNext(), ++row) {
        for (int f = 0; f < fields; ++f) {
            const dao::Field field = rs.Fields(f);
            const QVariant* held = field.heldValue();
            const QVariant value = held ? *held : field.Value();
            if (!value.isValid() || value.isNull())
                continue;
            switch (value.typeId()) {
            case QMetaType::QString:
                ws.cell(row, f + 1).value = value;
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                ws.cell(row, f + 1).value = value.toDouble();
                break;
            case QMetaType::Bool:
                ws.cell(row, f + 1).value = value.toBool() ? -1.0 : 0.0;
                break;
            default:
                ws.cell(row, f + 1).value = value.toString();
                break;
            }
        }
    }
}

void Place_MainWindowLeft()
{
    forms::frmMDI* mdi = ::frmMDI.get();
    ui::setWindowState(mdi, ui::vbNormal);
    ui::setFormTop(mdi, 0);
    ui::setFormLeft(mdi, 0);
    ui::setFormHeight(mdi, mdi->maxHeight);
    ui::setFormWidth(mdi, ui::screenWidthTwips(mdi) / 2.0);
    // The main window moved under the other windows: they keep clear of its head.
    ui::keepWindowsOver(mdi);
}

MainWindowPlace MainWindowPlace::now()
{
    forms::frmMDI* mdi = ::frmMDI.get();
    return {ui::WindowState(mdi), mdi->normalGeometry()};
}

void MainWindowPlace::restore() const
{
    forms::frmMDI* mdi = ::frmMDI.get();
    ui::setWindowState(mdi, ui::vbNormal);
    if (normal.isValid())
        mdi->setGeometry(normal);
    ui::setWindowState(mdi, state);
    ui::keepWindowsOver(mdi);
}

namespace {

// In place of starting the transfer program: the working copy's entry table
// as the sheet "MapData", written; true when a program shows it.
bool writeEntryWorkbook()
{
    Open_EXCEL();
    if (!objWorkbook)
        vb::raise(91);
    dao::Database db = dao::OpenDatabase(doc::WorkingCopyPath(), true);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("MapData"));
    Use_Worksheet(QStringLiteral("MapData"));
    Fill_EntrySheet(*objWorksheet, rs);
    rs.Close();
    db.Close();
    return Write_Workbook();
}

}  // namespace

void Export_Pendrix()
{
    // The walks below may move Map.Lesezeichen: the active entry of now is
    // the one that is current again after the reopening.
    const QString active = ::Map.loaded() ? ::Map->Lesezeichen : QString();
    const QString title = vb::LoadResString(426);
    vb::Steps step(426);
    step.withTitle(title).withText(
        [](const vb::VbError& e) { return vb::Str(e.number()) + QLatin1Char('\r') + e.description(); });
    doc::CloseResult closed;
    closed.workingCopy = false;
    step([&closed] { closed = doc::Close_Tabelle(0); });
    // Clean only when the entries were written: otherwise the later save
    // would pass them over as unchanged.
    step([&closed] {
        if (closed.workingCopy && (closed.saveTarget || closed.declined))
            ::Tbl->Tag = QStringLiteral("Clean");
    });
    const MainWindowPlace before = MainWindowPlace::now();
    step([] { Place_MainWindowLeft(); });
    if (step.failures() > 0)
        nXlsMode = step.lastAnswer();
    bool shown = false;
    // The workbook is filled from the working copy; a stale one is not passed on.
    if (!step.left() && closed.workingCopy) {
        try {
            shown = writeEntryWorkbook();
        } catch (const vb::VbError& e) {
            strXlsMsg = vb::Str(e.number()) + QLatin1Char('\r') + e.description() + QLatin1Char('\r') +
                        (objWorkbook ? objWorkbook->path() : strWorkbook);
            nXlsMode = vb::MsgBox(strXlsMsg, ui::vbOKCancel | ui::vbInformation, title);
        }
        Release_Workbook();
    }
    if (!shown)
        vb::ignoreErrors([&before] { before.restore(); });
    // The entries come back into the table and onto the map whatever happened.
    // The active entry is current again before the redraw, which draws from it.
    if (::Map.loaded())
        ::Map->Lesezeichen = active;
    vb::ignoreErrors([] { doc::reopenKeepingActiveEntry(); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace exchange
