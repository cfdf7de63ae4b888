#include "mapview/TextStore.h"

#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "entries/TextEntry.h"
#include "mapview/Map.h"
#include "mapview/TextBox.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Strings.h"

#include <QClipboard>
#include <QGuiApplication>

namespace mapview {

QPoint Text_StorePoint()
{
    forms::Map& m = *::Map;
    const QPoint corner(m.Text2->x(), m.Text2->y());
    if (m.Text2->Tag != QLatin1String("Change"))
        return corner;
    return Entry_WindowPoint(corner);
}

QPoint Entry_WindowPoint(QPoint fallback)
{
    forms::Map& m = *::Map;
    QPoint own = fallback;
    vb::ignoreErrors([&] {
        dao::Recordset rs = doc::rsMapData;
        if (!m.Lesezeichen.isEmpty())
            rs.setBookmark(m.Lesezeichen);
        const int xmap = entries::int16Of(rs.Fields("Xmap").Value());
        const int ymap = entries::int16Of(rs.Fields("Ymap").Value());
        own = QPoint(mapToWindow(xmap, m.SX, m.Bzf), mapToWindow(ymap, m.SY, m.Bzf));
    });
    return own;
}

void Store_TextBox(ClipboardText clipboard)
{
    forms::Map& m = *::Map;
    QString text = boxText(m.Text2);
    QGuiApplication::clipboard()->setText(clipboard == ClipboardText::Trimmed ? vb::Trim(text) : text);
    const QPoint at = Text_StorePoint();
    int x = at.x();
    int y = at.y();
    entries::Save_TextEintrag(x, y, text);
}

}  // namespace mapview
