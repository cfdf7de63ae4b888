#include "entries/FigureEntry.h"

#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "platform/runtime/VbError.h"
#include "table/Tbl.h"

namespace entries {

namespace {

// window × Bzf + offset; a point beyond the stored fields is an overflow.
int toMap(int window, float zoom, int offset)
{
    const std::optional<int> v = mapview::windowToMap(window, zoom, offset);
    if (!v)
        vb::raise(6);
    return *v;
}

}  // namespace

void Set_Figur()
{
    forms::Map& m = *::Map;
    auto* label = m.lblShape;
    if (label->Tag == QLatin1String("Neu"))
        return;
    const QRect r = label->geometry();
    dao::Recordset& rs = doc::rsMapData;
    rs.Edit();
    rs.Fields("Xmap").setValue(toMap(r.left(), m.Bzf, m.SX));
    rs.Fields("Ymap").setValue(toMap(r.top(), m.Bzf, m.SY));
    rs.Fields("Xline").setValue(toMap(r.width(), m.Bzf, 0));
    rs.Fields("Yline").setValue(toMap(r.height(), m.Bzf, 0));
    rs.Update();
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
    m.Shape->setGeometry(r);
    mapview::Set_FigurRegion();
}

}  // namespace entries
