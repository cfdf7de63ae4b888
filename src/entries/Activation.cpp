#include "entries/Activation.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "mapview/Map.h"

namespace entries {

void Activate_Rect()
{
    dao::Recordset rs = doc::rsMapData;
    const int typ = int16Of(rs.Fields("Typ").Value());
    if (typ < 0 || typ % 100 > 3)
        return;
    forms::Map& m = *::Map;
    m.Text2->Tag = QStringLiteral("Old");
    m.Text2->show();
}

}  // namespace entries
