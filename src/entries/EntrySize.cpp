#include "entries/EntrySize.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "table/Tbl.h"

namespace entries {

void Set_Groesse(short& nGroesse)
{
    dao::Recordset& rs = doc::rsMapData;
    if (nGroesse <= 0) {
        vb::ignoreErrors([&] { nGroesse = int16Of(rs.Fields("Größe").Value()); });
        return;
    }
    // The vertex editor writes the size at opening and closing: only a
    // changed size ends the undo before it (it takes no copy of its own).
    bool changed = false;
    const bool written = vb::ignoreErrors([&] {
        changed = int16Of(rs.Fields("Größe").Value()) != nGroesse;
        rs.Edit();
        rs.Fields("Größe").setValue(nGroesse);
        rs.Update();
    });
    if (written && changed)
        doc::withdrawUndo();
    if (!written)
        vb::ignoreErrors([&] {
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        });
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->Text2->hide();
    });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace entries
