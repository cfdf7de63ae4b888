/*
 * Toggles the label of a line or area by negating the Größe in the current row, which keeps the
 * size itself while the label is hidden, and passes a row whose ID names neither kind on to
 * Poly_Korrektur.
 */
#include "entries/PolyLabels.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MenuItem.h"
#include "table/Tbl.h"

namespace entries {

void Poly_Bezeichner(QString& sArt)
{
    doc::WriteWithoutUndo noUndo;
    // The first failing step ends the procedure; what was written stays.
    vb::ignoreErrors([&] {
        dao::Recordset& rs = doc::rsMapData;
        const QString id = textOf(rs.Fields("ID").Value());
        ui::MenuItem* item = nullptr;
        // "Linie" is tested first, so an ID containing both words counts as a line.
        if (id.contains(QLatin1String("Linie"))) {
            item = ::frmMDI->mnuLnTitle;
        } else if (id.contains(QLatin1String("Flaeche"))) {
            item = ::frmMDI->mnuFlTitle;
        } else {
            Poly_Korrektur(sArt == QLatin1String("Ln") ? 1 : sArt == QLatin1String("Fl") ? 2 : 0);
            return;
        }
        // −(−32768) does not fit: error 6 before the row is opened, nothing written.
        const short size = vb::CInt(-double(int16Of(rs.Fields("Größe").Value())));
        // A Größe of 8 is stored as −8 and the next call brings back 8; 0 stays 0 and so counts as
        // shown.
        rs.Edit();
        rs.Fields("Größe") = size;
        rs.Update();
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
        if (::Map.loaded())
            ::Map->Text2->hide();
        item->setChecked(size >= 0);
        mapview::Redraw_Map();
    });
}

}  // namespace entries
