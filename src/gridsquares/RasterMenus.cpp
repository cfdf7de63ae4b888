#include "gridsquares/RasterMenus.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"

#include <cstdlib>

namespace gridsquares {

void Set_RasterMenus()
{
    forms::frmMDI& m = *::frmMDI;
    const int squares = ::Map->Planqadr;
    const bool any = squares != 0;
    m.mnuRasterErstellen->setEnabled(!any);
    for (ui::MenuItem* item : {m.mnuRasterBearbeiten, m.mnuRasterEinblenden, m.mnuRasterAktiv, m.mnuRasterDelete})
        item->setEnabled(any);
    if (!any)
        return;
    const bool shown = squares > 0;
    m.mnuRasterEinblenden->Tag = shown ? QStringLiteral("1") : QStringLiteral("0");
    m.mnuRasterEinblenden->setText(shown ? QStringLiteral("ausblenden") : QStringLiteral("einblenden"));
    const bool active = m.mnuRasterAktiv->Tag == QLatin1String("1");
    m.mnuRasterAktiv->setText(active ? QStringLiteral("de-aktivieren") : QStringLiteral("aktivieren"));
}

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
            const int t = std::abs(entries::int16Of(typ.Value()));
            if (t == 17 || t == 117 || t == 16 || t == 116 || t == 216) {
                found = true;
                const int sign = entries::int16Of(typ.Value()) < 0 ? -1 : 1;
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
