// The object menu's commands on existing entries: the layer order of the
// active entry and its copy and duplicate, and the paste item's state when
// the menu opens.
#include "mainwindow/frmMDI.h"

#include "entries/EntryCommands.h"
#include "platform/ui/Clipboard.h"

#include <QMenu>

namespace forms {

namespace {

void moveEntry(int mode)
{
    entries::Move_Eintrag(mode);
}

}  // namespace

void frmMDI::connectObjectMenu()
{
    auto connectItem = [this](ui::MenuItem* item, void (frmMDI::*click)()) {
        connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
    };
    connectItem(mnuObjFore, &frmMDI::mnuObjFore_Click);
    connectItem(mnuObjFirst, &frmMDI::mnuObjFirst_Click);
    connectItem(mnuObjBack, &frmMDI::mnuObjBack_Click);
    connectItem(mnuObjLast, &frmMDI::mnuObjLast_Click);
    connectItem(mnuEintrDupl, &frmMDI::mnuEintrDupl_Click);
    connectItem(mnuEintrCopy, &frmMDI::mnuEintrCopy_Click);
    connectItem(mnuEintrPaste, &frmMDI::mnuEintrPaste_Click);
    if (QMenu* menu = mnuObjekt->subMenu())
        connect(menu, &QMenu::aboutToShow, this, [this] { mnuObjekt_Click(); });
}

void frmMDI::mnuObjekt_Click()
{
    mnuEintrPaste->setEnabled(ui::clipboardHasImage() || !ui::clipboardText().isEmpty());
}

void frmMDI::mnuObjFore_Click()
{
    moveEntry(1);
}

void frmMDI::mnuObjFirst_Click()
{
    moveEntry(10);
}

void frmMDI::mnuObjBack_Click()
{
    moveEntry(-1);
}

void frmMDI::mnuObjLast_Click()
{
    moveEntry(-10);
}

void frmMDI::mnuEintrDupl_Click()
{
    moveEntry(2);
}

void frmMDI::mnuEintrCopy_Click()
{
    moveEntry(3);
}

void frmMDI::mnuEintrPaste_Click()
{
    if (!ui::clipboardHasImage() && ui::clipboardText().startsWith(QLatin1Char('#')))
        moveEntry(4);
}

}  // namespace forms
