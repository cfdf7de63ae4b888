#include "gridsquares/RasterMenus.h"

#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"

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

}  // namespace gridsquares
