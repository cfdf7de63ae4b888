#include "entries/FillStore.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "table/Tbl.h"

namespace entries {

void Set_Fuellung(short& nMode)
{
    dao::Recordset& rs = doc::rsMapData;
    if (nMode == 0) {
        // The chosen colours nFarbeVG/nFarbeHG stay: mode 2 stores them.
        nVG = short(rs.Fields("VG").Value().toInt());
        nHG = short(rs.Fields("HG").Value().toInt());
        const int ra = rs.Fields("RA").Value().toInt();
        nRA = ra < 0 ? nVG : short(ra);
        nLinienStil = rs.Fields("Yline").Value().toInt();
        return;
    }
    if (nMode != 2)
        return;
    const int width = ::Map.loaded() ? ::Map->DrawBreite : 1;
    const int code = (width * 100 + nFarbeRA) * (bRahmen ? 1 : -1);
    rs.Edit();
    rs.Fields("VG") = nFarbeVG;
    rs.Fields("HG") = nFarbeHG;
    rs.Fields("RA") = code;
    rs.Fields("Yline") = nLinienStil;
    rs.Update();
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    const QString row = rs.Bookmark();
    Draw_Poly(false, 3);
    mapview::Redraw_Map();
    rs.setBookmark(row);
    Draw_Poly(true, 4);
}

}  // namespace entries
