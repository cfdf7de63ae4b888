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
    doc::WriteWithoutUndo noUndo;
    dao::Recordset& rs = doc::rsMapData;
    if (nGroesse <= 0) {
        vb::ignoreErrors([&] { nGroesse = int16Of(rs.Fields("Größe").Value()); });
        return;
    }
    const bool written = vb::ignoreErrors([&] {
        rs.Edit();
        rs.Fields("Größe").setValue(nGroesse);
        rs.Update();
    });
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
