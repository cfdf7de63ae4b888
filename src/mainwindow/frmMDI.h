// The main program's main window: the multi-document area that holds the map,
// table and text windows, the menu bar, the toolbar and the status bar.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/PanelStatusBar.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QToolBar>

namespace forms {

class frmMDI : public ui::Form<QMainWindow> {
    Q_OBJECT
public:
    frmMDI();

    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    ui::PanelStatusBar* InfoBar = nullptr;
};

}  // namespace forms

inline ui::FormRef<forms::frmMDI> frmMDI;
