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

    // Menu items (the menu bar places them).
    QAction* mnuChooseGrid = nullptr;  // "aus&wählen": choose a calibration file
    QAction* mnuFlTemplateGet = nullptr;  // apply the area template

    // Toolbar1's place: 1 top, 2 bottom, 3 left, 4 right (the original's Align).
    int toolbarAlign() const;
    void setToolbarAlign(int align);

    // Public state other windows read and write; all start zero or false.
    bool AForm = false;  // a tool window is open
    bool ShowTipps = false;  // show the colour-depth hint with its tip
    qint16 DigiSlider = 0;  // colour tolerance of area digitising, percent
    qint16 Optionfrm = 0;  // non-zero while the options window is open
    qint16 PolyDraw = 0;  // 1 a line, 2 an area, 12 the north arrow is being drawn
    // Open flags: true while the tool window is loaded.
    bool BildZoomShow = false;
    bool DistanzShow = false;
    bool EndPunktfrm = false;
    bool Fillfrm = false;
    bool FlchKord = false;
    bool frmMassShow = false;
    bool Infofrm = false;
    bool LnStilfrm = false;
    bool SpalteDelfrm = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmMDI> frmMDI;
