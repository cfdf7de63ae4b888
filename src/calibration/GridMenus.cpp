// The Grid menus and the reference-point commands, kept in step with the
// calibration of the open map. Each step that fails is skipped silently:
// missing point records or a missing button leave the rest set.
#include "calibration/frmMDI.h"

#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/GeoReference.h"
#include "calibration/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"

#include <QAction>

namespace tiklon {

void Set_GridMenus(bool bExists)
{
    forms::frmMDI& main = *frmMDI;
    vb::ignoreErrors([&] { main.mnu_Grid->setEnabled(true); });
    vb::ignoreErrors([&] {
        for (ui::MenuItem* item : { main.mnuGridDel, main.mnuGridonoff, main.mnuKoordinaten })
            item->setEnabled(bExists);
    });
    vb::ignoreErrors([&] { main.mnuGridmake->setEnabled(true); });
    if (bExists) {
        vb::ignoreErrors([&] {
            main.mnuGridmake->setCaption(QStringLiteral("bearbeiten"));
            main.mnuGridonoff->setCaption(QStringLiteral("ausblenden"));
        });
        return;
    }
    vb::ignoreErrors([&] { main.mnuGridmake->setCaption(QStringLiteral("erstellen")); });
    vb::ignoreErrors([] {
        // The map window is not opened for this.
        if (Map.loaded())
            Map->Grid = 0;
    });
    vb::ignoreErrors([] {
        for (size_t i = 1; i <= 9 && i < arrRefPkt.size(); ++i)
            arrRefPkt[i].Status = false;
    });
    vb::ignoreErrors([&] {
        bGeoTestEnabled = false;
        if (main.Gridfrm)
            dialog::setGeoTestEnabled(false);
    });
}

void Toggle_GridMenu()
{
    vb::ignoreErrors([] {
        ui::MenuItem* item = frmMDI->mnuGridonoff;
        item->setCaption(item->Caption() == QLatin1String("ausblenden") ? QStringLiteral("einblenden")
                                                                        : QStringLiteral("ausblenden"));
    });
}

void Set_ToolbarState(bool bState)
{
    forms::frmMDI& main = *frmMDI;
    // The take item's state is the memory of the last change.
    if (main.mnuRfpTake->Enabled() == bState)
        return;
    vb::ignoreErrors([&] {
        for (ui::MenuItem* item : { main.mnuRfpTake, main.mnuRfpDel, main.mnuReset })
            item->setEnabled(bState);
    });
    vb::ignoreErrors([&] {
        if (QAction* ok = main.button(QStringLiteral("Ok"))) {
            ok->setEnabled(bState);
            ok->setChecked(false);
        }
    });
    vb::ignoreErrors([&] {
        for (const char* key : { "Del", "Reset" }) {
            if (QAction* button = main.button(QString::fromLatin1(key)))
                button->setEnabled(bState);
        }
    });
    if (bState && main.Gridfrm) {
        vb::ignoreErrors([] { dialog::setInfoText(vb::LoadResString(1635)); });
        vb::ignoreErrors([] { dialog::setOkEnabled(true); });
    }
}

} // namespace tiklon
