#include "gridsquares/RasterMenus.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"

#include <cstdlib>

namespace gridsquares {

void Set_RasterMenus()
{
    forms::frmMDI& m = *::frmMDI;
    const int state = ::Map->Planqadr;
    // Any other value (a square row read as the grid's first row gives its
    // top edge) leaves the menu as it was.
    if (state < -4 || state > 4)
        return;
    const bool none = state == 0;
    const bool shown = state > 0;
    m.mnuRasterErstellen->setEnabled(none);
    m.mnuRasterBearbeiten->setEnabled(shown);
    m.mnuRasterEinblenden->setEnabled(!none);
    m.mnuRasterEinblenden->setText(state < 0 ? QStringLiteral("einblenden") : QStringLiteral("ausblenden"));
    m.mnuRasterEinblenden->Tag = shown ? QStringLiteral("1") : QStringLiteral("0");
    m.mnuRasterAktiv->setEnabled(!none);
    if (!none)
        m.mnuRasterAktiv->Tag = QStringLiteral("1");
    if (shown)
        m.mnuRasterAktiv->setText(QStringLiteral("de-aktivieren"));
    m.mnuRasterDelete->setEnabled(!none);
}

// Leaves the recordset on the grid squares' row when there is one: the grid
// square window edits that row next.
void Check_Raster()
{
    forms::Map& map = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    bool found = false;
    int state = 0;
    vb::ignoreErrors([&] {
        rs.MoveFirst();
        const dao::Field typ = rs.Fields("Typ");
        while (!rs.Eof()) {
            const int raw = entries::int16Of(typ.Value());
            const int t = std::abs(raw);
            if (t == 17 || t == 117 || t == 16 || t == 116 || t == 216) {
                found = true;
                const int sign = doc::typHidden(raw) ? -1 : 1;
                state = sign * entries::int16Of(rs.Fields("Ymap").Value());
                break;
            }
            rs.MoveNext();
        }
    });
    vb::ignoreErrors([&] {
        map.Planqadr = found ? (state == 0 ? 1 : state) : 0;
        ::frmMDI->mnuRasterAktiv->Tag = found ? QStringLiteral("1") : QStringLiteral("0");
    });
    vb::ignoreErrors([] { Set_RasterMenus(); });
}

}  // namespace gridsquares
