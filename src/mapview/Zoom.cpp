#include "mapview/Zoom.h"

#include "common/ZoomLevels.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/Steps.h"
#include "mapview/ViewRebuild.h"
#include "platform/ui/FormGeometry.h"

namespace mapview {

void Set_Zoom(float fFaktor)
{
    forms::Map& m = *::Map;
    int percent = 0;
    steps::ignoring({
        [&] { m.NeuSize = false; },
        [&] { ui::setFormHeight(&m, ui::innerHeightTwips(frmMDI->mdiArea)); },
        [&] { ui::setFormWidth(&m, ui::innerWidthTwips(frmMDI->mdiArea)); },
        [&] {
            m.Text2->hide();
            m.imgRfLine->hide();
            m.imgBild->hide();
        },
        [&] {
            if (m.lblShape->isVisible())
                Make_Figur();
        },
        [&] {
            m.lblShape->hide();
            m.Shape->hide();
        },
        [&] { percent = zoom::percentOf(fFaktor); },
    });
    if (fFaktor != m.Bzf) {
        steps::ignoring({
            [&] { m.Bzf = fFaktor; },
            [&] { frmMDI->setWindowTitle(QStringLiteral("VELKOR: ") + steps::Str(percent) + QStringLiteral("%")); },
            [&] {
                if (percent >= 100) {
                    m.kn = 0;
                    m.FensterSize();
                } else {
                    m.ReduceMap();
                }
            },
            [] { Update_MapView(); },
        });
    }
    steps::ignoring({[&] { Set_ZoomMenus(percent); }});
}

void Set_ZoomMenus(int nProzent)
{
    forms::frmMDI& main = *frmMDI;
    Uncheck_ZoomMenus();
    main.mnuBildHell->setEnabled(true);
    main.mnuBildDunkel->setEnabled(true);
    switch (nProzent) {
    case 10: main.mnuZoom10->setChecked(true); break;
    case 25: main.mnuZoom25->setChecked(true); break;
    case 50: main.mnuZoom50->setChecked(true); break;
    case 75: main.mnuZoom75->setChecked(true); break;
    case 100:
        main.mnuBildHell->setEnabled(false);
        main.mnuBildDunkel->setEnabled(false);
        break;
    case 200: main.mnuZoom200->setChecked(true); break;
    default: break;
    }
}

void Uncheck_ZoomMenus()
{
    forms::frmMDI& main = *frmMDI;
    for (QAction* item : {main.mnuZoom10, main.mnuZoom25, main.mnuZoom50, main.mnuZoom75, main.mnuZoom100,
                          main.mnuZoom200, main.mnuZoomBreite, main.mnuZoomHoehe, main.mnuZoomFak})
        item->setChecked(false);
}

}  // namespace mapview
