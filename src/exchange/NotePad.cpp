#include "exchange/NotePad.h"

#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"

namespace exchange {

namespace {

// The number of text windows open; none can be opened yet.
int textWindowCount()
{
    return 0;
}

}  // namespace

bool Set_TextMenus()
{
    forms::frmMDI& m = *::frmMDI;
    const int count = textWindowCount();
    bTextWindow = count;
    if (count < 1) {
        bTextWindow = 0;
        for (ui::MenuItem* item : {m.mnuFClose, m.mnuFSave, m.mnuFSaveAs, m.mnuSavePic, m.mnuMalprg, m.mnuPrintTxt,
                                   m.mnuEdit, m.mnuSearch, m.mnuEOptions})
            item->setEnabled(false);
        m.mnuRecentFile(1)->setChecked(false);
    }
    if (!m.Karte) {
        mainwindow::Set_MapMenus(false);
        mainwindow::Set_FlaecheMenus(false);
        mainwindow::Set_LinieMenus(false);
        // The colour and line-width windows close here once they exist.
        if (count < 1) {
            m.mnuWindow->setEnabled(false);
            return false;
        }
    }
    return true;
}

void Edit_Copy() {}

}  // namespace exchange
