// The main program's main window: the multi-document area that holds the map,
// table and text windows, the menu bar, the toolbar and the status bar. Its
// start-up sequence starts the program, its closing ends it.
#pragma once

#include "platform/gdi/SurfaceTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Toolbar.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QSize>
#include <QStringList>

#include <optional>

namespace ui {
class ImageList;
}

namespace forms {

class frmMDI : public ui::Form<QMainWindow> {
    Q_OBJECT
public:
    frmMDI();

    QMdiArea* mdiArea = nullptr;
    // The context toolbar: 29 buttons, laid out by Set_Toolbar for each edit mode.
    ui::Toolbar* Toolbar1 = nullptr;
    // The 43 pictures of the toolbar's buttons.
    const ui::ImageList* ImageList1 = nullptr;
    ui::PanelStatusBar* InfoBar = nullptr;

    // Whether a tool window is open, asked of the window itself (loaded, and
    // its unload has not run), never kept beside it.
    bool Farbfrm() const;  // frmFarb
    bool DrawBreitefrm() const;  // frmDrawBreite
    bool LnStilfrm() const;  // frmLnStil
    bool Symbolfrm() const;  // frmSymbol
    bool Infofrm() const;  // frmInfo
    bool Digifrm() const;  // frmDigi
    bool EndPunktfrm() const;  // frmLineEndpunkte
    bool Figurfrm() const;  // frmFigur
    bool PropTransferfrm() const;  // frmPropTransfer
    bool RfLinefrm() const;  // frmRfline
    bool Verbrfrm() const;  // frmVerbr
    bool Clipboardfrm() const;  // frmClipboard
    bool WpImportfrm() const;  // frmWpImport
    bool BildZoomShow() const;  // frmBildZoom
    bool DistanzShow() const;  // frmDistanz
    bool Fillfrm() const;  // frmFill, once it found the row's fill
    bool FlchKord() const;  // frmFlKord
    bool GPSfrm() const;  // frmGPS or frmGPSData
    bool Eigenschaftenfrm() const;  // frmEigenschaften, until its change is applied
    bool frmMassShow() const;  // frmMass, until it starts to close
    bool frmBMP_InfoShow() const;  // frmBMP_Info
    bool SpalteAppfrm() const;  // frmSpalteApp
    bool SpalteDelfrm() const;  // frmSpalteDel
    bool SpltHidefrm() const;  // frmSpltHide
    bool MoveObjects() const;  // frmMoveObjects
    bool Randfrm() const;  // frmRand
    bool Replacefrm() const;  // frmReplace
    bool Schriftfrm() const;  // frmSchrift
    bool Seitenfrm() const;  // frmSeiten
    bool Rasterfrm() const;  // frmRaster

    // --- public variables, read and written by every window and module ---------
    bool AForm = false;  // a tool or dialog window is open
    bool Blattschnittlinien = false;  // draw the print pages' cut lines into the map
    qint16 DigiSlider = 0;  // colour tolerance of area digitising, percent
    // The screen height in twips less 50; dialogs centre on it. 32-bit: the
    // original's 16 bits overflowed on screens taller than about 2190 pixels.
    int maxHeight = 0;
    bool ShowTipps = false;  // show the colour-depth hint with its tip
    bool Karte = false;  // a map is open
    bool Malprog = false;  // the paint-program search is open or asked for
    bool NoSpace = false;  // entry texts lose leading and trailing blanks
    // -1 while the options window is open, 0 otherwise; the number is what
    // the window's own code and the tool-window list compare with.
    qint16 Optionfrm = 0;
    // 1 a line, 2 an area, 12 the north arrow is being drawn; 0 only between the
    // press that finished a drawing and its release; -1 nothing under way (at start
    // too, or the first right release on the map would open no insert pop-up).
    qint16 PolyDraw = -1;
    bool PolyNew = false;  // a new line or area is being made
    QString DocName;  // document name handed to the next text window
    int DocWinstate = 0;  // 2 blocks the resize handling
    bool DruckVelkor = false;  // print an image of the screen
    bool Hell = false;  // display quality of the map picture: fein (true) or grob

    // The help topic F1 opens over the window's background.
    int HelpContextID = 0;

    // Toolbar1's place: 1 top, 2 bottom, 3 left, 4 right (the original's Align).
    int toolbarAlign() const;
    void setToolbarAlign(int align);

    // --- the menu bar: every menu control by its name --------------------------
    // "&Karte"
    ui::MenuItem *mnuKarte{}, *mnuMapLoad{}, *mnuLastMaps{}, *mnuMapNeu{}, *mnuNoTable{}, *mnuMapClose{},
        *Sep1{}, *mnuSavePic{}, *mnuMalprg{}, *mnuMalprgOpen{}, *mnuMalprgSearch{}, *mnuMapSize{},
        *mnuMapReduz{}, *Sep2{}, *mnuZoom{}, *mnuZoom10{}, *mnuZoom25{}, *mnuZoom50{}, *mnuZoom75{},
        *mnuZoom100{}, *mnuZoom200{}, *mnuZoomBreite{}, *mnuZoomHoehe{}, *mnuZoomFak{}, *Sep3{},
        *mnuBildHell{}, *mnuBildDunkel{}, *Sep4{}, *mnuBlattschnitt{}, *mnuDruckpfad{}, *mnuPrinter{},
        *mnuPrintMap{}, *mnuPrintScreen{}, *Sep5{}, *mnuVelkorFini{};
    // "&Grid"
    ui::MenuItem *mnu_Grid{}, *mnuGrid{}, *mnuGridmake{}, *mnuGridonoff{}, *mnuGridDel{}, *mnuChooseGrid{},
        *mnuRaster{}, *mnuRasterErstellen{}, *mnuRasterBearbeiten{}, *mnuRasterEinblenden{},
        *mnuRasterAktiv{}, *mnuRasterDelete{}, *Sep6{}, *mnuKoordinaten{}, *mnuGridXYShow{},
        *mnuGridXYInput{}, *mnu_GPS{};
    // "&Einträge"
    ui::MenuItem *mnuEintraege{}, *mnuReset{}, *mnuSep15{}, *mnuTableSave{}, *mnuTableSaveAs{}, *mnuSep9{},
        *mnuTableNeu{}, *mnuTableLoad{}, *mnuOverlays_Last_Load{}, *mnuImport{}, *mnuImportMDB{},
        *mnuImportkvx{}, *mnuCSVimport{}, *mnuImportXL{}, *mnuOVL_Import{}, *mnuSep9a{}, *mnuOvlExport{},
        *mnuOvlExportkvx{}, *mnuOvlExportxls{}, *mnuExportCSV{}, *mnuSep9b{}, *mnuSuchen{}, *mnuReplace{},
        *mnuPropTransfer{}, *mnuSep9c{}, *mnMoveObjects{}, *mnuExChange{}, *mnuExChangeXL{},
        *mnuExChangeFEL{}, *mnuSQL{};
    // "&Objekt"
    ui::MenuItem *mnuObjekt{}, *mnuObjItem{}, *mnuPopLine{}, *mnuPopFlaeche{}, *mnuPopFigur{}, *mnuLine{},
        *mnuPopUpLine{}, *mnuLnDraw{}, *mnuLnStil{}, *mnuLnSplines{}, *mnuLnKorr{}, *mnuLnTitle{},
        *mnuFlaeche{}, *mnuFlDraw{}, *mnuFl_Digi{}, *mnuFill{}, *mnuFlSplines{}, *mnuFlKorr{}, *mnuFlTitle{},
        *mnuFlTemplate{}, *mnuFlTemplateSave{}, *mnuFlTemplateGet{}, *mnuFigur{}, *mnuFigDraw{},
        *mnuFigFill{}, *mnuFigKorr{}, *mnuEigenschaften{}, *mnuBildEintrag{}, *mnuTextEintrag{}, *mnuSymbol{},
        *mnuSchrift{}, *mnuSep10{}, *mnuScale{}, *mnuNord{}, *mnuSep11{}, *mnuObjVis{}, *mnuObjVisNo{},
        *mnuObjVisJa{}, *mnuObjVisAll{}, *mnuObjActiv{}, *mnuObjActNo{}, *mnuObjActJa{}, *mnuObjActAll{},
        *mnuDelEintrg{}, *mnuFront{}, *mnuObjFore{}, *mnuObjFirst{}, *mnuBack{}, *mnuObjBack{}, *mnuObjLast{},
        *mnuSep12{}, *mnuEintrDupl{}, *mnuEintrCopy{}, *mnuEintrPaste{}, *mnuSep12a{}, *mnuCalc{},
        *mnuSep12b{}, *mnuMark{}, *mnuMarked{}, *mnuJustieren{}, *mnuAdd{}, *mnuAdFlche{}, *mnuAdLine{},
        *mnuAdNo{}, *mnuAdGroup{}, *mnuUnmark{}, *mnuSep13{}, *mnuRfLine{}, *mnuPutRfLine{}, *mnuDelRfline{};
    // "&Tabelle"
    ui::MenuItem *mnuTable{}, *mnuDBGridOn{}, *mnuTblDelete{}, *mnuSep17{}, *mnuTableRe{}, *mnuSep18{},
        *mnuCompress{}, *mnuTabRep{}, *mnuTblPrint{}, *mnuSep19{}, *mnuSpalten{}, *mnuSpaltInsert{},
        *mnuSpaltDelete{}, *mnuSpaltHide{}, *mnuSpaltShow{}, *mnuSep20{}, *mnuKataster{}, *mnuExportxls{};
    // "&Daten"
    ui::MenuItem *mnuFile{}, *mnuFNew{}, *mnuFOpen{}, *mnuFClose{}, *mnuFSave{}, *mnuFSaveAs{}, *mnuSep1{},
        *mnuPrintTxt{}, *mnuSep1a{}, *mnuEdit{}, *mnuECut{}, *mnuECopy{}, *mnuEPaste{}, *mnuEDelete{},
        *mnuESelect{}, *mnuSep3{}, *mnuSearch{}, *mnuFind{}, *mnuFindNext{}, *mnuSep4{}, *mnuEOptions{},
        *mnuFont{}, *mnuFontName{}, *mnuSep5{};
    // "&Berechnen"
    ui::MenuItem *mnuStat{}, *mnuDefinition{}, *mnuSep19a{}, *mnuOverView{}, *mnuZuordnung{},
        *mnuZuordBackgdColor{}, *mnuZuordFlaechen{}, *mnuPopParm{}, *mnuSep19b{}, *mnuStatInfo{}, *mnuSep14{},
        *mnuDistanz{}, *mnuDist_Einfach{}, *mnuDistPoly{}, *mnuDistBundle{}, *mnuNachbar{}, *mnuLaenge{},
        *mnuLaengeTxt{}, *mnuLaengeXL{}, *mnuFlGros{}, *mnuFlGrosTxt{}, *mnuFlExcel{};
    // "&Optionen"
    ui::MenuItem *mnuOptions{};
    // "&Fenster"
    ui::MenuItem *mnuWindow{}, *mnuWEinpass{}, *mnuWTileV{}, *mnuWTileH{}, *mnuWCascade{};
    // "&Hilfe F1"
    ui::MenuItem *mnuHelp{}, *mnuVelHelp{}, *mnuSep23{}, *mnuEinstellungen{}, *mnuUpdate{}, *mnuInfo{};
    // Control arrays.
    ui::MenuArray mnuMapFile{QStringLiteral("mnuMapFile")};  // recent maps
    ui::MenuArray mnuGridSep{QStringLiteral("mnuGridSep")};
    ui::MenuArray mnuOverlay{QStringLiteral("mnuOverlay")};  // recent entry tables
    ui::MenuArray mnuObjVisX{QStringLiteral("mnuObjVisX")};
    ui::MenuArray mnuObjActX{QStringLiteral("mnuObjActX")};
    ui::MenuArray mnuJust{QStringLiteral("mnuJust")};
    ui::MenuArray mnuRecentFile{QStringLiteral("mnuRecentFile")};  // recent text files

    // Any menu control by name (and element index for a control array);
    // nullptr when there is none.
    ui::MenuItem* menuItem(const QString& name, int index = -1) const;
    // The menus of the menu bar, in order.
    QList<ui::MenuItem*> topMenus() const { return topMenus_; }

    // --- life cycle -------------------------------------------------------------
    // The start-up sequence. The program runs it right after creating the
    // window; a window made without it (tests) stays in its design state.
    void MDIForm_Load();
    // The three steps of closing: this window's own questions, then every
    // child window's, then the end of the program.
    void MDIForm_QueryUnload(int& Cancel, int UnloadMode);
    void MDIForm_Unload(int& Cancel);
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void MDIForm_MouseMove();
    // A drag of a map window's control over the free background: the text
    // box tagged "Text2" asks whether to delete its entry (MainDragOver.cpp).
    void MDIForm_DragOver(QWidget* Source, float X, float Y, int State);

    // --- menu commands ------------------------------------------------------------
    void mnuMapFile_Click(int Index);
    void mnuInfo_Click();
    void mnuMapLoad_Click();
    void mnuMapClose_Click();
    void mnuVelkorFini_Click();
    // The safe-mode switch: toggles its check mark and says what it means.
    void mnuNoTable_Click();
    void mnuMapNeu_Click();
    void mnuTableLoad_Click();
    void mnuOverlay_Click(int Index);
    // Undo: restores the entries from the working copy.
    void mnuReset_Click();

    // --- "&Objekt": starting a new entry or a reference point -------------------
    void mnuPopLine_Click();
    void mnuPopFlaeche_Click();
    void mnuPopFigur_Click();
    // A new text (symbol) at the last click point: the in-place box is
    // prepared and a row with a placeholder is stored at once.
    void mnuTextEintrag_Click();
    void mnuSymbol_Click();
    void mnuScale_Click();
    void mnuNord_Click();
    void mnuPutRfLine_Click();

    // --- "&Objekt": layer order, copy, paste and duplicate of the active entry --
    // Opening the menu: "&Einfügen" follows the clipboard.
    void mnuObjekt_Click();
    void mnuObjFore_Click();
    void mnuObjFirst_Click();
    void mnuObjBack_Click();
    void mnuObjLast_Click();
    void mnuEintrDupl_Click();
    void mnuEintrCopy_Click();
    // A clipboard picture or text goes to the clipboard window; "#" text
    // pastes the copied entry.
    void mnuEintrPaste_Click();
    // Hiding, showing, inactivating and activating entries; the list items
    // (index 1 and up) bring back one entry each.
    void mnuObjVisNo_Click();
    void mnuObjVisAll_Click();
    void mnuObjVisX_Click(int Index);
    void mnuObjActNo_Click();
    void mnuObjActAll_Click();
    void mnuObjActX_Click(int Index);
    void mnuUnmark_Click();
    // Removes the active entry's assignment to an area or line (">Fl" or
    // ">Li" in its ID) after a question; no undo snapshot, no redraw.
    void mnuAdNo_Click();
    // Start an assignment of the active entry (while its text box is shown)
    // or of the marked entries to an area (a line): unless the active entry
    // is assigned already, the info window opens with instructions and waits
    // for the target's activation (entries::Zuordnen_Eintraege).
    void mnuAdFlche_Click();
    void mnuAdLine_Click();
    // Only the check for an existing assignment of the active entry.
    void mnuAdGroup_Click();
    // "&justieren": lines the marked entries up (index 1 to 5).
    void mnuJust_Click(int Index);
    // "&Korrigieren" of the line and of the area: the vertex editor of the
    // active entry.
    void mnuLnKorr_Click();
    void mnuFlKorr_Click();
    // The other entry commands: each opens its tool window or calls the
    // procedure that does the work (ObjectMenu.cpp).
    void mnuLnStil_Click();
    void mnuLnSplines_Click();
    void mnuLnTitle_Click();
    void mnuFl_Digi_Click();
    void mnuFill_Click();
    void mnuFlSplines_Click();
    void mnuFlTitle_Click();
    void mnuFigur_Click();  // the submenu "F&igur" opens
    void mnuFigDraw_Click();
    void mnuFigFill_Click();
    void mnuFigKorr_Click();
    void mnuEigenschaften_Click();
    void mnuBildEintrag_Click();
    void mnuDelEintrg_Click();
    void mnuCalc_Click();
    void mnuMark_Click();
    void mnuDelRfline_Click();
    void mnuPropTransfer_Click();
    // Before an assignment: when the current row is assigned already (">Fl"
    // or ">Li" in its ID) asks whether to remove that assignment and sets
    // sAnswer to "No" whatever the answer; otherwise leaves it unchanged.
    void Add_Just(QString& sAnswer);
    // The toolbar keys of the layer order, copy and duplicate ("vor", "back",
    // "Cpy", "Dupl") and of aligning the marked entries ("links", "rechts",
    // "oben", "unten", "gleich"); the right button sends to the front or the back. False
    // for any other key. The toolbar's release handler calls it.
    bool runEntryKey(const QString& key, bool rightButton);
    // The assignment commands share their start; true for the line command.
    void startAssignment(bool line);

    // --- zoom and picture commands of the map window ---------------------------
    void mnuZoom10_Click();
    void mnuZoom25_Click();
    void mnuZoom50_Click();
    void mnuZoom75_Click();
    void mnuZoom100_Click();
    void mnuZoom200_Click();
    void mnuZoomBreite_Click();
    void mnuZoomHoehe_Click();
    void mnuZoomFak_Click();
    void mnuBildHell_Click();
    void mnuBildDunkel_Click();
    // The map window's tool windows: map size, moving all entries.
    void mnuMapSize_Click();
    void mnMoveObjects_Click();

    void MDIForm_Resize();
    void clientAreaResized();

    // Code that changes the window's geometry while DocWinstate is 2 notes
    // the size it gave the window, before lifting the guard: the window
    // system may report it only afterwards, and the report is still the
    // guarded code's own.
    void noteGuardedSize(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // No menu of Qt's own for the toolbar: a right click on the toolbar or
    // the menu bar is the program's (the magnifier's zoom menu).
    QMenu* createPopupMenu() override { return nullptr; }
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenuBar();
    void connectZoomMenu();
    void connectMapMenu();
    void connectObjectMenu();
    void connectLoadCommands();
    bool menuHelpKey(QObject* watched, QEvent* event);
    void fillWindowList();
    bool queryUnloadChildren(int unloadMode);

    QList<ui::MenuItem*> topMenus_;
    QList<QAction*> windowListActions_;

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

// The forward-diagonal black brush of the selection frame around the active
// text entry; made at start-up, deleted at the end.
inline std::optional<gdi::Brush> hHatchBrush;
