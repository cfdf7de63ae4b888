#include "mainwindow/MenuStates.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace mainwindow {

void Set_MapMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuEintraege, m.mnuMapClose, m.mnu_Grid, m.mnuObjekt, m.mnuPrinter, m.mnuZoom,
                               m.mnuBlattschnitt, m.mnuScale, m.mnuTable, m.mnuWindow}) {
        vb::ignoreErrors([&] { item->setEnabled(bOn); });
    }
    vb::ignoreErrors([&] { m.mnuMapFile(1)->setChecked(bOn); });
    for (ui::MenuItem* item : {m.mnuStat, m.mnuSavePic})
        vb::ignoreErrors([&] { item->setEnabled(bOn); });
}

QString toolbarTag()
{
    return ::frmMDI->Toolbar1->property("Tag").toString();
}

void setToolbarTag(const QString& tag)
{
    ::frmMDI->Toolbar1->setProperty("Tag", tag);
}

void Set_Toolbar(bool bFlag, qint16 nMode)
{
    (void)bFlag;
    if (nMode == 0)
        setToolbarTag(QStringLiteral("Norm"));
}

}  // namespace mainwindow
