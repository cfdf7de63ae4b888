// Deleting all marked entries after one question. Only their rows go: the
// point tables of marked lines, areas and figures stay (the map's closing
// drops tables no entry uses any more).
#include "entries/DeleteEntry.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "gridsquares/RasterMenus.h"
#include "mainwindow/MenuStates.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "table/Tbl.h"

namespace entries {


bool deleteMarkedRows()
{
    doc::CurrentRowGuard keepCurrentRow;
    dao::Recordset& rs = doc::rsMapData;
    bool any = false, gridSquare = false;
    vb::ignoreErrors([&] {
        rs.MoveFirst();
        const dao::Field typField = rs.Fields("Typ");
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant typ = typField.Value();
            if (typ.isNull() || !doc::typMarked(typ.toInt()))
                continue;
            any = true;
            gridSquare = gridSquare || doc::typKind(typ.toInt()) == doc::TypPlanquadrat;
        }
    });
    if (!any)
        return false;
    // One statement for all of them: the table window's grid then reads the
    // table once instead of following thousands of single deletions. A
    // failure is passed over, as the rest of the command goes on.
    const QString statement =
        QStringLiteral("DELETE FROM MapData WHERE ") + QLatin1String(doc::kMarkedCondition);
    if (vb::ignoreErrors([&] { doc::dbMap.Execute(statement); }))
        setTableDirty();
    return gridSquare;
}

void Delete_Markierte()
{
    // Entries assigned to a marked line, area or figure and not marked themselves stay behind.
    QStringList targets;
    vb::ignoreErrors([&] {
        dao::Recordset rs =
            doc::dbMap.OpenRecordset(QStringLiteral("SELECT ID, Typ FROM MapData"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int typ = rs.Fields(1).Value().toInt();
            const int kind = doc::typKind(typ);
            if (doc::typMarked(typ) && (doc::isPolyKind(kind) || doc::isFigureKind(kind)))
                targets << rs.Fields(0).Value().toString();
        }
        rs.Close();
    });
    const QString note = assignedEntriesNote(assignedEntryCount(targets, true), true);
    vb::nMsgAnswer = vb::MsgBox(QStringLiteral("Wollen Sie wirklich alle markierten Einträge löschen?")
                                    + (note.isEmpty() ? QString() : QStringLiteral("\r\r") + note),
                                ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                QStringLiteral("Markierte Einträge löschen?"));
    if (vb::nMsgAnswer != ui::vbYes)
        return;
    // No undo copy: the record of before would bring the rows back.
    doc::WriteWithoutUndo noUndo;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    vb::ignoreErrors([&] { m.Lesezeichen = rs.Bookmark(); });

    const bool gridSquare = deleteMarkedRows();
    // The table read again, as the data control's refresh does.
    vb::ignoreErrors([&] { rs.Requery(); });
    vb::ignoreErrors([&] {
        if (::Tbl->Tag != QLatin1String("Dirty"))
            return;
        rs.MoveLast();
        m.Lesezeichen = rs.Bookmark();
    });
    // Any deleted grid square, not only the last deleted row, changes the
    // grid-square state.
    if (gridSquare) {
        vb::ignoreErrors([] { gridsquares::Check_Raster(); });
        vb::ignoreErrors([&] { m.lblPLQ->hide(); });
    }
    vb::ignoreErrors([] { mainwindow::Set_MarkButtons(false); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    vb::ignoreErrors([] { mainwindow::Set_MarkButtons(false); });
}

}  // namespace entries
