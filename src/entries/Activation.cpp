#include "entries/Activation.h"

#include "document/EntryDatabase.h"
#include "common/ViewMapping.h"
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
    // The box stands a little up and left of its entry, with its text.
    const int x = mapview::mapToWindow(int16Of(rs.Fields("Xmap").Value()), m.SX, m.Bzf);
    const int y = mapview::mapToWindow(int16Of(rs.Fields("Ymap").Value()), m.SY, m.Bzf);
    m.Text2->setPlainText(textOf(rs.Fields("Eintrag").Value()));
    m.Text2->setGeometry(x - 4, y - 4, 120, 30);
    m.Text2->Tag = QStringLiteral("Old");
    m.Text2->show();
}

}  // namespace entries
