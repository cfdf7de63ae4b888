// The main program's main window: the multi-document area that holds the map,
// table and text windows, the menu bar, the toolbar and the status bar.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/PanelStatusBar.h"

#include <QAction>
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

    // A map is open.
    bool Karte = false;

    // Menu items ("&Einträge" and "&Tabelle" menus).
    QAction* mnuTableSave = nullptr;  // "&Sichern"
    QAction* mnuSpaltDelete = nullptr;  // "Ent&fernen" (remove a user column)

private:
    QAction* makeAction(const char* name, const QString& caption, bool enabled);
};

}  // namespace forms

inline ui::FormRef<forms::frmMDI> frmMDI;
