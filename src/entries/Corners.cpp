#include "entries/Corners.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MenuItem.h"
#include "table/Tbl.h"

namespace entries {

void Toggle_Kanten()
{
    doc::WriteWithoutUndo noUndo;
    dao::Recordset& rs = doc::rsMapData;
    const std::optional<vb::VbError> failure = vb::attempt([&] {
        const short typ = int16Of(rs.Fields("Typ").Value());
        if (typ == 4 || typ == 40) {
            rs.Edit();
            try {
                rs.Fields("Typ") = typ == 4 ? 40 : 4;
                rs.Update();
            } catch (...) {
                vb::ignoreErrors([&] { rs.CancelUpdate(); });
                throw;
            }
            // The switch changes the row: a save must not find the table clean.
            if (::Tbl.loaded())
                ::Tbl->Tag = QStringLiteral("Dirty");
            const QString caption = vb::LoadResString(typ == 4 ? 1536 : 1534);
            ::frmMDI->mnuLnSplines->setCaption(caption);
            ::frmMDI->mnuFlSplines->setCaption(caption);
        }
        // Only a line or area has vertices to draw: another row would be
        // taken for a line whose point table is missing.
        if (doc::isPolyKind(doc::unmarkTyp(typ)))
            Draw_Poly(true, 3);
        mapview::Redraw_Map();
    });
    if (failure)
        vb::MsgBox(vb::LoadResString(10) + vb::Str(failure->number()) + QStringLiteral("\n") + failure->description(),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Fehler"));
}

}  // namespace entries
