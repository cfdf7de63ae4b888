#include "entries/TextEntry.h"

#include "mapview/Map.h"

namespace entries {

void Text_Eintrag(int x, int y)
{
    forms::Map& m = *::Map;
    m.Text2->move(x, y);
    m.Text2->clear();
    m.Text2->show();
    m.Text2->setFocus();
    m.KeyPreview = true;
}

void Save_TextEintrag(int x, int y, QString& sText)
{
    (void)x;
    (void)y;
    (void)sText;
}

}  // namespace entries
