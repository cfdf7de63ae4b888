#include "mainwindow/MenuStates.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

#include <QAction>
#include <QStringList>

namespace mainwindow {

void Set_MapMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    // In the original's order; the check mark of the first recent map comes
    // between the window menu and the calculation menu.
    for (ui::MenuItem* item : {m.mnuEintraege, m.mnuMapClose, m.mnu_Grid, m.mnuObjekt, m.mnuPrinter, m.mnuZoom,
                               m.mnuBlattschnitt, m.mnuScale, m.mnuTable, m.mnuWindow}) {
        vb::ignoreErrors([&] { item->setEnabled(bOn); });
    }
    vb::ignoreErrors([&] { m.mnuMapFile(1)->setChecked(bOn); });
    for (ui::MenuItem* item : {m.mnuStat, m.mnuSavePic, m.mnuMalprg, m.mnuFile, m.mnuDruckpfad, m.mnuMapSize})
        vb::ignoreErrors([&] { item->setEnabled(bOn); });
}

void Set_FlaecheMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuFlDraw, m.mnuFl_Digi})
        item->setEnabled(!bOn);
    for (ui::MenuItem* item : {m.mnuFill, m.mnuFlKorr, m.mnuFlSplines, m.mnuFlTitle, m.mnuCalc, m.mnuFlTemplate})
        item->setEnabled(bOn);
}

void Set_LinieMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    m.mnuLnDraw->setEnabled(!bOn);
    for (ui::MenuItem* item : {m.mnuLnStil, m.mnuLnSplines, m.mnuLnKorr, m.mnuLnTitle, m.mnuCalc})
        item->setEnabled(bOn);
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

namespace mainwindow {

void Set_MarkButtons(bool bOn)
{
    static const QStringList markKeys = {QStringLiteral("links"), QStringLiteral("rechts"), QStringLiteral("oben"),
                                         QStringLiteral("unten"), QStringLiteral("gleich"), QStringLiteral("Gruppe"),
                                         QStringLiteral("MarkDel"), QStringLiteral("unmark")};
    // Each button exists only in some toolbar layouts.
    for (QAction* button : ::frmMDI->Toolbar1->actions()) {
        if (markKeys.contains(button->objectName()))
            button->setVisible(bOn);
        else if (button->objectName() == QLatin1String("Lupe"))
            button->setVisible(!bOn);
    }
    vb::ignoreErrors([&] { ::frmMDI->mnuUnmark->setEnabled(bOn); });
}

}  // namespace mainwindow
