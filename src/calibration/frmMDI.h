// The calibration tool's main window.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/PanelStatusBar.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QToolBar>

namespace tiklon::forms {

class frmMDI : public ui::Form<QMainWindow> {
    Q_OBJECT
public:
    frmMDI();

    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    ui::PanelStatusBar* StatusBar1 = nullptr;
};

}  // namespace tiklon::forms

namespace tiklon {
inline ui::FormRef<forms::frmMDI> frmMDI;
}
