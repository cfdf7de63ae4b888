// The calibration tool's main window: the multi-document area that holds the
// map window, the menu bar, the toolbar and the status bar, and the public
// flags through which the tool's windows know of each other. Its start-up
// opens the map named on the command line; closing it ends the program and
// writes nothing.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PanelStatusBar.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>
#include <QToolBar>

class QAction;

namespace tiklon {

// The command line's first argument, taken whole (arguments arrive split),
// when it names a ".bmp" or ".jpg" in any letter case; otherwise empty.
QString GetCommandLine(const QStringList& arguments, int count = 1);
// The long name of a path that holds "~" after its first character: the
// folder part unchanged and the file's name. Linux has no short 8.3 names,
// so "~" belongs to the name and the path comes back as it is. Otherwise
// the empty text.
QString GetLongFileName(const QString& path);

}  // namespace tiklon

namespace tiklon::forms {

class frmMDI : public ui::Form<QMainWindow> {
    Q_OBJECT
public:
    frmMDI();

    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    ui::PanelStatusBar* InfoBar = nullptr;  // four panels, the fourth the map datum

    // --- public flags: the tool's switchboard ------------------------------
    bool karte = false;  // a map window is loaded
    bool Gridfrm = false;  // the calibration dialog is open
    bool GridDirty = false;  // the calibration has unsaved changes
    // Whether a tool window is open, asked of the window (loaded, and its
    // unload not started), never kept beside it.
    bool Farbfrm() const;
    bool DrawBreitefrm() const;
    bool LnStilfrm() const;
    bool Schriftfrm() const;
    bool Infofrm() const;
    bool AForm = false;  // a tool window is to stay in front
    bool ShowInfo = false;

    int HelpContextID = 0;

    // The design caption.
    static QString designCaption();

    // --- toolbar -------------------------------------------------------------
    // Buttons by index (1 to 15) and by key; separators are buttons too.
    QAction* button(int index) const;
    QAction* button(const QString& key) const;
    int buttonCount() const { return int(buttons_.size()); }
    // A button's tag ("ein"/"aus" for "Lupe", "Farbe", "Breite"); a
    // checkable button ("Lupe") is drawn pressed while it is "ein".
    static QString buttonTag(const QAction* button);
    static void setButtonTag(QAction* button, const QString& tag);
    // Buttons 2 to 15 enabled or not; "Karte" stays usable.
    void enableButtons(bool enabled);
    // Toolbar1's place: 1 top, 2 bottom, 3 left, 4 right.
    int toolbarAlign() const;
    void setToolbarAlign(int align);
    QString toolbarTag;  // "oM" while a side placement runs
    // A button was clicked: "Lupe" pops up the zoom menu.
    void Toolbar1_ButtonClick(QAction* button);
    // A mouse button (1 left, 2 right, 4 middle) released over the toolbar;
    // `hit` is the button under the pointer (Qt's own hit test), nullptr
    // over the empty rest. A disabled button does nothing.
    void Toolbar1_MouseUp(int Button, QAction* hit);
    // The pointer moved over the toolbar: the hint of the button under it,
    // written once per hint code (the status bar's tag).
    void Toolbar1_MouseMove(QAction* hit);
    // The zoom submenu as a pop-up at the mouse (it is disabled in the menu
    // bar). Returns when the pop-up has closed.
    void popUpZoomMenu();

    // --- the menu bar -------------------------------------------------------------
    ui::MenuItem *mnuKarte{}, *mnuMapLoad{}, *mnuSavePic{}, *mnuZoom{}, *mnuZoom10{}, *mnuZoom25{},
        *mnuZoom50{}, *mnuZoom75{}, *mnuZoom100{}, *mnuZoom200{}, *mnuZoomBreite{}, *mnuZoomHoehe{},
        *mnuZoomFak{}, *mnuVelkorFini{};
    ui::MenuItem *mnu_Grid{}, *mnuGrid{}, *mnuGridmake{}, *mnuGridonoff{}, *mnuGridDel{}, *mnuChooseGrid{},
        *mnuKoordinaten{}, *mnuGridXYShow{}, *mnuGridXYInput{};
    ui::MenuItem *mnuEintraege{}, *mnuRfpTake{}, *mnuRfpDel{}, *mnuReset{}, *mnuTableSave{}, *mnuTableSaveAs{};
    ui::MenuItem *mnuOptions{}, *mnuToolbar{}, *mnuToolbar_visible{}, *mnuToolbar_Icons{}, *mnuToolbar_Text{},
        *mnuToolbar_top{}, *mnuToolbar_bottom{}, *mnuToolbar_right{}, *mnuToolbar_left{}, *mnuStatus{},
        *mnuPositionTyp{}, *mnuPosPix{}, *mnuPosMeter{}, *mnuPosKoordinaten{};
    ui::MenuItem *mnuWindow{}, *mnuWEinpass{}, *mnuWTileV{}, *mnuWTileH{}, *mnuWCascade{};
    ui::MenuItem *mnuHelp{}, *mnuVelHelp{}, *mnuInfo{};

    // Any menu item by name; nullptr when there is none.
    ui::MenuItem* menuItem(const QString& name) const;
    QList<ui::MenuItem*> topMenus() const { return topMenus_; }

    // --- life cycle -------------------------------------------------------------
    // The start-up sequence: shows the window maximised and opens the map
    // the command line names. A window made without it (tests) stays in its
    // design state.
    void MDIForm_Load();
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    // Keeps the map window fitted to the main window's area.
    void MDIForm_Resize();
    // The coordinate text box dragged over the main window's own surface.
    void MDIForm_DragOver(const QString& sourceName);

    // --- commands ---------------------------------------------------------------
    void mnuMapLoad_Click();
    void mnuVelkorFini_Click();
    void mnuInfo_Click();
    void mnuGridonoff_Click();
    void mnuGridmake_Click();
    void mnuGridDel_Click();
    void mnuChooseGrid_Click();
    void mnuGridXYInput_Click();
    void mnuReset_Click();
    void mnuRfpTake_Click();
    void mnuPosPix_Click();
    void mnuPosMeter_Click();
    void mnuPosKoordinaten_Click();
    void mnuOptions_Click();
    void mnuVelHelp_Click();
    void mnuWCascade_Click();
    void mnuWTileH_Click();
    void mnuWTileV_Click();
    void mnuZoom10_Click();
    void mnuZoom25_Click();
    void mnuZoom50_Click();
    void mnuZoom75_Click();
    void mnuZoom100_Click();
    void mnuZoom200_Click();
    void mnuZoomBreite_Click();
    void mnuZoomHoehe_Click();
    void mnuZoomFak_Click();
    void mnuToolbar_top_Click();
    void mnuToolbar_bottom_Click();
    void mnuToolbar_left_Click();
    void mnuToolbar_right_Click();
    void mnuToolbar_Text_Click();
    void mnuToolbar_Icons_Click();
    void mnuToolbar_visible_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Back from another of the tool's windows (the calibration dialog, a
    // tool window), the map window is activated again: it redraws from the
    // calibration as it stands now, and later zooms redraw too.
    bool event(QEvent* event) override;
    // No menu of Qt's own for the toolbar: a right click on the toolbar or
    // the menu bar is the program's (the magnifier's zoom menu).
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void buildMenuBar();
    void buildToolbar();
    void connectCommands();
    void fitZoom(bool acrossWidth);
    void placeToolbarAtEdge(int align, ui::MenuItem* item);

    QList<ui::MenuItem*> topMenus_;
    QList<QAction*> buttons_;
    // The time stamp of the last release handled at a toolbar button.
    quint64 handledRelease_ = 0;  // 1 once the current click's release was handled at a button
};

}  // namespace tiklon::forms

namespace tiklon {

inline ui::FormRef<forms::frmMDI> frmMDI;

// The Grid menus for a map with a calibration (true) or without one (false,
// which also clears the grid kind and the taken marks of the points).
void Set_GridMenus(bool bExists);
// Swaps the show/hide item between "ausblenden" and "einblenden".
void Toggle_GridMenu();
// Enables or disables the reference-point commands in the menu and on the
// toolbar; a call with the state they already have changes nothing.
void Set_ToolbarState(bool bState);

}  // namespace tiklon
