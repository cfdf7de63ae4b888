#include "mapview/MarkEntry.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/LineWidthWindow.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/MouseSteps.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/ErrorReport.h"
#include "table/Tbl.h"

namespace mapview {

namespace {

void refuse(const QString& why)
{
    vb::MsgBox(why, ui::vbOKOnly + ui::vbInformation, QStringLiteral(" markieren"));
}

}  // namespace

bool Toggle_Mark()
{
    doc::CurrentRowGuard keepCurrentRow;
    forms::Map& m = *::Map;
    dao::Recordset rs = doc::rsMapData;
    // The row read is the row written. Without a current row (its entry was
    // just deleted) the active entry stands for it; a failed read must never
    // leave the Typ of one row to be written into another.
    QString row = doc::currentBookmark(rs);
    if (row.isEmpty())
        row = m.Lesezeichen;
    QString id;
    double typ = 0;
    if (!vb::ignoreErrors([&] {
            rs.setBookmark(row);
            id = rs.Fields("ID").Value().toString();
            typ = typOf(rs);
        }))
        return false;
    if (typ == 4) {
        refuse(QStringLiteral("Ein Polygon kann nicht markiert werden."));
        return false;
    }
    // A mark on a hidden entry (a negative Typ) or on the header row would
    // give a Typ that is no kind at all; neither is marked.
    bool header = id.startsWith(QLatin1Char('!'));
    vb::ignoreErrors([&] {
        rs.MoveFirst();
        header = header || rs.Bookmark() == row;
        rs.setBookmark(row);
    });
    if (header) {
        refuse(QStringLiteral("Die erste Zeile der Tabelle beschreibt die Karte und kann nicht markiert werden."));
        return false;
    }
    if (doc::typHidden(int(typ))) {
        refuse(QStringLiteral("Ein ausgeblendeter Eintrag kann nicht markiert werden."));
        return false;
    }
    vb::ignoreErrors([] { entries::Show_Linienbreite(0); });
    m.Lesezeichen = row;
    // The entry marked last so far becomes an ordinary marked one.
    vb::ignoreErrors([&] {
        dao::Field field = rs.Fields("Typ");
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QVariant value = field.Value();
            if (!value.isNull() && doc::typReference(value.toInt())) {
                rs.Edit();
                field = doc::markTyp(entries::int16Of(value), false);
                rs.Update();
                entries::setTableDirty();
                break;
            }
        }
    });
    short t = 0;
    if (!vb::ignoreErrors([&] {
            rs.setBookmark(row);
            t = entries::int16Of(rs.Fields("Typ").Value());
        }))
        return false;
    forms::frmMDI& mdi = *::frmMDI;
    if (!doc::typMarked(t)) {
        t = short(doc::markTyp(t, true));
        ++nMarkedCount;
        vb::ignoreErrors([&] {
            mdi.mnuAdFlche->setEnabled(true);
            mdi.mnuAdd->setEnabled(true);
            mdi.mnuAdGroup->setEnabled(true);
        });
    } else {
        t = short(doc::unmarkTyp(t));
        --nMarkedCount;
    }
    vb::ignoreErrors([&] {
        rs.Edit();
        rs.Fields("Typ") = int(t);
        rs.Update();
    });
    vb::ignoreErrors([] { entries::setTableDirty(); });
    if (nMarkedCount > 1)
        vb::ignoreErrors([] { mainwindow::Set_MarkButtons(true); });
    else if (nMarkedCount < 1)
        vb::ignoreErrors([] { mainwindow::Set_MarkButtons(false); });
    vb::ignoreErrors([] {
        mainwindow::setToolbarTag(QStringLiteral("All"));
        mainwindow::Set_Toolbar(true, 0);
    });
    return true;
}

}  // namespace mapview

namespace forms {

void Map::Mark_Obj()
{
    if (mapview::Toggle_Mark())
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace forms
