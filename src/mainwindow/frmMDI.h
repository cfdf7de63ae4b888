// The main program's main window: the multi-document area that holds the map,
// table and text windows, the menu bar, the toolbar and the status bar.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/PanelStatusBar.h"

#include <QAction>

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QSize>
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
    // Public state read and written by the other windows.
    bool Karte = false;  // a map is open
    bool Hell = false;  // display quality of the map picture: fein (True) or grob
    int DocWinstate = 0;  // 2 silences the resize handling
    int HelpContextID = 0;

    // Menu "&Karte", submenu "&Zoom".
    QMenu* mnuKarte = nullptr;
    QMenu* mnuZoom = nullptr;
    QAction* mnuZoom10 = nullptr;
    QAction* mnuZoom25 = nullptr;
    QAction* mnuZoom50 = nullptr;
    QAction* mnuZoom75 = nullptr;
    QAction* mnuZoom100 = nullptr;
    QAction* mnuZoom200 = nullptr;
    QAction* mnuZoomBreite = nullptr;
    QAction* mnuZoomHoehe = nullptr;
    QAction* mnuZoomFak = nullptr;
    QAction* mnuBildHell = nullptr;
    QAction* mnuBildDunkel = nullptr;

    void mnuZoom10_Click();
    void mnuZoom25_Click();
    void mnuZoom50_Click();
    void mnuZoom75_Click();
    void mnuZoom100_Click();
    void mnuZoom200_Click();
    void mnuZoomBreite_Click();
    void mnuZoomHoehe_Click();
    void mnuBildHell_Click();
    void mnuBildDunkel_Click();

    void MDIForm_Resize();

    // Code that changes the window's geometry while DocWinstate is 2 notes
    // the size it gave the window, before lifting the guard: the window
    // system may report it only afterwards, and the report is still the
    // guarded code's own.
    void noteGuardedSize(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createZoomMenu();

    // Sizes the window reaches through changes made while DocWinstate is 2.
    // A window manager may report them after the guard is lifted; they are
    // still the guarded code's own and start no resize handling.
    QList<QSize> guardedSizes_;
    bool inGuard_ = false;
    QSize handledSize_;
    QSize normalSize_;  // the size the window had before it was maximised
};

}  // namespace forms

inline ui::FormRef<forms::frmMDI> frmMDI;
