// The main window's menu bar, made from one table: every menu control with
// its level, name, caption, state at start, help context and shortcut. Items
// whose commands come with other subsystems are made here too; those
// subsystems connect their clicks.
#include "mainwindow/EntryExchangeMenu.h"
#include "mainwindow/frmMDI.h"
#include "exchange/frmCSVImport.h"

#include "document/DatabaseMaintenance.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/TextCommands.h"
#include "mainwindow/RasterCommands.h"
#include "mainwindow/MeasureCommands.h"
#include "mainwindow/ReportCommands.h"
#include "mainwindow/WindowArrangement.h"
#include "exchange/DistributionMap.h"
#include "exchange/KolvaniFile.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/App.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/UiHost.h"
#include "table/ColumnDialogs.h"
#include "printing/TablePrint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>

#include <algorithm>
#include <QMenuBar>

namespace forms {

namespace {

// Bits that are joined in Row::state and tested one by one in buildMenuBar: Disabled|Hidden is 3
// and takes both branches. 0 leaves a new item enabled, visible and unchecked. A further flag
// needs the next free bit, 16, or it would overlap one of these.
enum State : unsigned { Disabled = 1, Hidden = 2, Checked = 4, WindowList = 8 };

using ItemMember = ui::MenuItem* frmMDI::*;
using ArrayMember = ui::MenuArray frmMDI::*;

struct Row {
    int level;  // 0 a menu of the menu bar, 1 its item, 2 and 3 items of submenus
    ItemMember item;
    ArrayMember array;
    // Tells the elements of an array apart, since they share one name. The arrays do not all start
    // alike: mnuMapFile runs from 1 to 10, mnuObjVisX starts at 0 and mnuGridSep has just element
    // 2 here.
    int index;  // element of a control array, -1 for none
    // nullptr in array rows, because the array itself supplies the name.
    const char* name;
    // Read as UTF-8 in buildMenuBar, so the source must stay in that encoding or captions such as
    // "&Öffnen" come out garbled. The "&" makes the letter after it the access key.
    const char* caption;  // "-" a separator
    // Only the state at start: the table is not consulted again once the menu is built, so later
    // changes are made on the items themselves.
    unsigned state;
    // 0 means no topic, and menuHelpKey then leaves F1 unhandled. Rows may share a number, as the
    // zoom items do with 17.
    int help;
    // Text for QKeySequence to parse, such as "Shift+Ins". A key that is merely written in a
    // caption, as in "&Löschen - Strg+Entf", is display text and sets no shortcut here.
    const char* key;  // the shortcut, or nullptr
};

// Makes the row of a control that has a member of its own; its index is fixed at -1. The defaults
// suit an ordinary item, so a row lists arguments only up to the last one that differs.
// mnuEintrPaste, for example, must write its help value 0 to get as far as the key.
constexpr Row I(int level, ItemMember item, const char* name, const char* caption, unsigned state = 0,
                int help = 0, const char* key = nullptr)
{
    return {level, item, nullptr, -1, name, caption, state, help, key};
}

// Makes the row of one array element. State and help have no defaults, so they are spelled out in
// every such row, and there is no way to give a shortcut. It does not suit level 0, where
// buildMenuBar takes the name from the row and passes -1 as the index.
constexpr Row A(int level, ArrayMember array, int index, const char* caption, unsigned state, int help)
{
    return {level, nullptr, array, index, nullptr, caption, state, help, nullptr};
}

// The menu tree in menu order, with the state of each item at start.
const Row kMenuTable[] = {
    I(0, &frmMDI::mnuKarte, "mnuKarte", "&Karte", 0, 20),
    I(1, &frmMDI::mnuMapLoad, "mnuMapLoad", "&Öffnen", 0, 35),
    I(1, &frmMDI::mnuLastMaps, "mnuLastMaps", "&Zuletzt geöffnet"),
    A(2, &frmMDI::mnuMapFile, 1, "Karte_1", 0, 0),
    A(2, &frmMDI::mnuMapFile, 2, "Karte_2", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 3, "Karte_3", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 4, "Karte_4", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 5, "Karte_5", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 6, "Karte_6", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 7, "Karte_7", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 8, "Karte_8", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 9, "Karte_9", Hidden, 0),
    A(2, &frmMDI::mnuMapFile, 10, "Karte_10", Hidden, 0),
    I(1, &frmMDI::mnuMapNeu, "mnuMapNeu", "&Neu"),
    I(1, &frmMDI::mnuNoTable, "mnuNoTable", "im &abgesicherten Modus öffnen - nein"),
    I(1, &frmMDI::mnuMapClose, "mnuMapClose", "&Schliessen", Disabled, 1),
    I(1, &frmMDI::Sep1, "Sep1", "-"),
    I(1, &frmMDI::mnuSavePic, "mnuSavePic", "Karte+Einträge als &Bild exportieren", Disabled, 1),
    I(1, &frmMDI::mnuMalprg, "mnuMalprg", "&Malprogramm", Disabled, 0),
    I(2, &frmMDI::mnuMalprgOpen, "mnuMalprgOpen", "&öffnen"),
    I(2, &frmMDI::mnuMalprgSearch, "mnuMalprgSearch", "&suchen"),
    I(1, &frmMDI::mnuMapSize, "mnuMapSize", "&Größe", Disabled, 37),
    I(1, &frmMDI::mnuMapReduz, "mnuMapReduz", "&Reduzieren", Hidden, 0),
    I(1, &frmMDI::Sep2, "Sep2", "-"),
    I(1, &frmMDI::mnuZoom, "mnuZoom", "&Zoom", Disabled, 17),
    I(2, &frmMDI::mnuZoom10, "mnuZoom10", "10%", 0, 17),
    I(2, &frmMDI::mnuZoom25, "mnuZoom25", "25%", 0, 17),
    I(2, &frmMDI::mnuZoom50, "mnuZoom50", "50%", 0, 17),
    I(2, &frmMDI::mnuZoom75, "mnuZoom75", "75%", 0, 17),
    I(2, &frmMDI::mnuZoom100, "mnuZoom100", "100%", Checked, 17),
    I(2, &frmMDI::mnuZoom200, "mnuZoom200", "200%", 0, 17),
    I(2, &frmMDI::mnuZoomBreite, "mnuZoomBreite", "&Breite", 0, 17),
    I(2, &frmMDI::mnuZoomHoehe, "mnuZoomHoehe", "&Höhe", 0, 17),
    I(2, &frmMDI::mnuZoomFak, "mnuZoomFak", "&Faktor", 0, 17),
    I(2, &frmMDI::Sep3, "Sep3", "-"),
    I(2, &frmMDI::mnuBildHell, "mnuBildHell", "fein"),
    I(2, &frmMDI::mnuBildDunkel, "mnuBildDunkel", "grob", Checked, 0),
    I(1, &frmMDI::Sep4, "Sep4", "-"),
    I(1, &frmMDI::mnuBlattschnitt, "mnuBlattschnitt", "Druck&vorschau", Disabled, 15),
    I(1, &frmMDI::mnuDruckpfad, "mnuDruckpfad", "Druck&pfad", Disabled, 0),
    I(1, &frmMDI::mnuPrinter, "mnuPrinter", "&Drucken", Disabled, 70),
    I(2, &frmMDI::mnuPrintMap, "mnuPrintMap", "Karte"),
    I(2, &frmMDI::mnuPrintScreen, "mnuPrintScreen", "Bildschirmausschnitt"),
    I(1, &frmMDI::Sep5, "Sep5", "-"),
    I(1, &frmMDI::mnuVelkorFini, "mnuVelkorFini", "Velkor b&eenden"),
    I(0, &frmMDI::mnu_Grid, "mnu_Grid", "&Grid", Disabled, 0),
    I(1, &frmMDI::mnuGrid, "mnuGrid", "&Koordinatennetz"),
    I(2, &frmMDI::mnuGridmake, "mnuGridmake", "&erstellen"),
    I(2, &frmMDI::mnuGridonoff, "mnuGridonoff", "e&inblenden", Disabled, 0),
    I(2, &frmMDI::mnuGridDel, "mnuGridDel", "&löschen", Disabled, 0),
    I(2, &frmMDI::mnuChooseGrid, "mnuChooseGrid", "aus&wählen", Disabled, 0),
    I(1, &frmMDI::mnuRaster, "mnuRaster", "&Planquadrate"),
    I(2, &frmMDI::mnuRasterErstellen, "mnuRasterErstellen", "&erstellen"),
    I(2, &frmMDI::mnuRasterBearbeiten, "mnuRasterBearbeiten", "&bearbeiten", Disabled, 0),
    I(2, &frmMDI::mnuRasterEinblenden, "mnuRasterEinblenden", "e&inblenden", Disabled, 0),
    I(2, &frmMDI::mnuRasterAktiv, "mnuRasterAktiv", "in&aktivieren", Disabled, 0),
    I(2, &frmMDI::mnuRasterDelete, "mnuRasterDelete", "&löschen", Disabled, 0),
    I(1, &frmMDI::Sep6, "Sep6", "-"),
    I(1, &frmMDI::mnuKoordinaten, "mnuKoordinaten", "&Koordinaten", Disabled, 0),
    I(2, &frmMDI::mnuGridXYShow, "mnuGridXYShow", "&anzeigen"),
    I(2, &frmMDI::mnuGridXYInput, "mnuGridXYInput", "&eingeben"),
    I(1, &frmMDI::mnu_GPS, "mnu_GPS", "G&PS"),
    A(1, &frmMDI::mnuGridSep, 2, "-", 0, 0),
    I(0, &frmMDI::mnuEintraege, "mnuEintraege", "&Einträge", Disabled, 0),
    I(1, &frmMDI::mnuReset, "mnuReset", "Rückgängig", Disabled, 0),
    I(1, &frmMDI::mnuSep15, "mnuSep15", "-"),
    I(1, &frmMDI::mnuTableSave, "mnuTableSave", "&Sichern"),
    I(1, &frmMDI::mnuTableSaveAs, "mnuTableSaveAs", "Sichern &als..."),
    I(1, &frmMDI::mnuSep9, "mnuSep9", "-"),
    I(1, &frmMDI::mnuTableNeu, "mnuTableNeu", "&Neu ", 0, 50),
    I(1, &frmMDI::mnuTableLoad, "mnuTableLoad", "&Laden", 0, 50),
    I(1, &frmMDI::mnuOverlays_Last_Load, "mnuOverlays_Last_Load", "&zuletzt geladen", 0, 50),
    A(2, &frmMDI::mnuOverlay, 1, "Einträge 1", 0, 50),
    A(2, &frmMDI::mnuOverlay, 2, "Einträge 2", Hidden, 50),
    A(2, &frmMDI::mnuOverlay, 3, "Einträge 3", Hidden, 50),
    A(2, &frmMDI::mnuOverlay, 4, "Einträge 4", Hidden, 50),
    A(2, &frmMDI::mnuOverlay, 5, "Einträge 5", Hidden, 50),
    A(2, &frmMDI::mnuOverlay, 6, "Einträge 6", Hidden, 0),
    A(2, &frmMDI::mnuOverlay, 7, "Einträge 7", Hidden, 0),
    A(2, &frmMDI::mnuOverlay, 8, "Einträge 8", Hidden, 0),
    A(2, &frmMDI::mnuOverlay, 9, "Einträge 9", Hidden, 0),
    A(2, &frmMDI::mnuOverlay, 10, "Einträge 10", Hidden, 0),
    I(1, &frmMDI::mnuImport, "mnuImport", "Hinzuladen, &Importieren"),
    I(2, &frmMDI::mnuImportMDB, "mnuImportMDB", "aus anderer Velkor-Datenbank *.mdb"),
    I(2, &frmMDI::mnuImportkvx, "mnuImportkvx", "Kolvani Overlay-Datei *.kvx"),
    I(2, &frmMDI::mnuCSVimport, "mnuCSVimport", "komma-separierte Tabelle *.csv"),
    I(2, &frmMDI::mnuImportXL, "mnuImportXL", "aus einer Excel-Tabelle *.xls"),
    I(2, &frmMDI::mnuOVL_Import, "mnuOVL_Import", "Top50-ASCII-Overlay *.ovl"),
    I(1, &frmMDI::mnuSep9a, "mnuSep9a", "-"),
    I(1, &frmMDI::mnuOvlExport, "mnuOvlExport", "Exportieren"),
    I(2, &frmMDI::mnuOvlExportkvx, "mnuOvlExportkvx", "-> Kolvani-Datei *.kvx"),
    I(2, &frmMDI::mnuOvlExportxls, "mnuOvlExportxls", "-> Excel-Tabelle *.xls"),
    I(2, &frmMDI::mnuExportCSV, "mnuExportCSV", "-> Komma-separierte Datei *.csv "),
    I(1, &frmMDI::mnuSep9b, "mnuSep9b", "-"),
    I(1, &frmMDI::mnuSuchen, "mnuSuchen", "&Suchen"),
    I(1, &frmMDI::mnuReplace, "mnuReplace", "&Ersetzen"),
    I(1, &frmMDI::mnuPropTransfer, "mnuPropTransfer", "Eigenschaften übertragen"),
    I(1, &frmMDI::mnuSep9c, "mnuSep9c", "-"),
    I(1, &frmMDI::mnMoveObjects, "mnMoveObjects", "Alle &verschieben"),
    I(1, &frmMDI::mnuExChange, "mnuExChange", "&Austauschen"),
    I(2, &frmMDI::mnuExChangeXL, "mnuExChangeXL", "mit &EXCEL"),
    I(2, &frmMDI::mnuExChangeFEL, "mnuExChangeFEL", "mit &Feldok"),
    I(1, &frmMDI::mnuSQL, "mnuSQL", "SQL"),
    I(0, &frmMDI::mnuObjekt, "mnuObjekt", "&Objekt", Disabled, 30),
    I(1, &frmMDI::mnuObjItem, "mnuObjItem", "Objekt erstellen", Disabled|Hidden, 0),
    I(1, &frmMDI::mnuPopLine, "mnuPopLine", "Linie", Hidden, 0),
    I(1, &frmMDI::mnuPopFlaeche, "mnuPopFlaeche", "Fläche", Hidden, 0),
    I(1, &frmMDI::mnuPopFigur, "mnuPopFigur", "Figur", Hidden, 0),
    I(1, &frmMDI::mnuLine, "mnuLine", "&Linie"),
    I(2, &frmMDI::mnuPopUpLine, "mnuPopUpLine", "Linie", Hidden, 0),
    I(2, &frmMDI::mnuLnDraw, "mnuLnDraw", "&Zeichnen"),
    I(2, &frmMDI::mnuLnStil, "mnuLnStil", "&Stil", Disabled, 0),
    I(2, &frmMDI::mnuLnSplines, "mnuLnSplines", "&Ecken abrunden", Disabled, 0),
    I(2, &frmMDI::mnuLnKorr, "mnuLnKorr", "&Korrigieren", Disabled, 0),
    I(2, &frmMDI::mnuLnTitle, "mnuLnTitle", "&Bezeichner", Disabled, 0),
    I(1, &frmMDI::mnuFlaeche, "mnuFlaeche", "&Fläche"),
    I(2, &frmMDI::mnuFlDraw, "mnuFlDraw", "&Zeichnen"),
    I(2, &frmMDI::mnuFl_Digi, "mnuFl_Digi", "&Digitalisieren"),
    I(2, &frmMDI::mnuFill, "mnuFill", "&Füllen", Disabled, 0),
    I(2, &frmMDI::mnuFlSplines, "mnuFlSplines", "&Kanten abrunden", Disabled, 0),
    I(2, &frmMDI::mnuFlKorr, "mnuFlKorr", "&Korrigieren", Disabled, 0),
    I(2, &frmMDI::mnuFlTitle, "mnuFlTitle", "&Bezeichner", Disabled, 0),
    I(2, &frmMDI::mnuFlTemplate, "mnuFlTemplate", "&Template", Disabled, 0),
    I(3, &frmMDI::mnuFlTemplateSave, "mnuFlTemplateSave", "Farben und Muster als Vorgabe für andere Flächen sichern"),
    I(3, &frmMDI::mnuFlTemplateGet, "mnuFlTemplateGet", "Farben und Muster der Vorgabe für die aktuelle Fläche übernehmen", Disabled, 0),
    I(1, &frmMDI::mnuFigur, "mnuFigur", "F&igur"),
    I(2, &frmMDI::mnuFigDraw, "mnuFigDraw", "&Zeichnen"),
    I(2, &frmMDI::mnuFigFill, "mnuFigFill", "&Füllen", Disabled, 0),
    I(2, &frmMDI::mnuFigKorr, "mnuFigKorr", "&Ändern", Disabled, 0),
    I(2, &frmMDI::mnuEigenschaften, "mnuEigenschaften", "&Eigenschaften"),
    I(1, &frmMDI::mnuBildEintrag, "mnuBildEintrag", "&Bild", 0, 28),
    I(1, &frmMDI::mnuTextEintrag, "mnuTextEintrag", "&Text", 0, 27),
    I(1, &frmMDI::mnuSymbol, "mnuSymbol", "&Symbol"),
    I(1, &frmMDI::mnuSchrift, "mnuSchrift", "&Schrift", Hidden, 0),
    I(1, &frmMDI::mnuSep10, "mnuSep10", "-"),
    I(1, &frmMDI::mnuScale, "mnuScale", "&Maßstab"),
    I(1, &frmMDI::mnuNord, "mnuNord", "&Nordpfeil", Disabled|Hidden, 0),
    I(1, &frmMDI::mnuSep11, "mnuSep11", "-"),
    I(1, &frmMDI::mnuObjVis, "mnuObjVis", "&Sichtbar", Disabled, 0),
    I(2, &frmMDI::mnuObjVisNo, "mnuObjVisNo", "aktuelles Objekt unsichtbar machen"),
    I(2, &frmMDI::mnuObjVisJa, "mnuObjVisJa", "unsichtbare Objekte wieder einblenden"),
    I(3, &frmMDI::mnuObjVisAll, "mnuObjVisAll", "Alle Einträge sichtbar machen"),
    A(3, &frmMDI::mnuObjVisX, 0, "-", 0, 0),
    I(1, &frmMDI::mnuObjActiv, "mnuObjActiv", "A&ktivierbar", Disabled, 0),
    I(2, &frmMDI::mnuObjActNo, "mnuObjActNo", "aktuelles Objekt inaktivieren", Disabled, 0),
    I(2, &frmMDI::mnuObjActJa, "mnuObjActJa", "inaktive Objekte wieder aktivieren", Disabled, 0),
    I(3, &frmMDI::mnuObjActAll, "mnuObjActAll", "Alle inaktiven Einträge wieder aktivierbar machen"),
    A(3, &frmMDI::mnuObjActX, 0, "-", 0, 0),
    I(1, &frmMDI::mnuDelEintrg, "mnuDelEintrg", "&Löschen - Strg+Entf", Disabled, 30),
    I(1, &frmMDI::mnuFront, "mnuFront", "Nach &vorne", Disabled, 0),
    I(2, &frmMDI::mnuObjFore, "mnuObjFore", "eine Ebene weiter nach vorn"),
    I(2, &frmMDI::mnuObjFirst, "mnuObjFirst", "auf die vorderste Ebene"),
    I(1, &frmMDI::mnuBack, "mnuBack", "Nach &hinten", Disabled, 0),
    I(2, &frmMDI::mnuObjBack, "mnuObjBack", "eine Ebene weiter nach hinten"),
    I(2, &frmMDI::mnuObjLast, "mnuObjLast", "auf die hinterste Ebene"),
    I(1, &frmMDI::mnuSep12, "mnuSep12", "-"),
    I(1, &frmMDI::mnuEintrDupl, "mnuEintrDupl", "&Duplizieren", Disabled, 0),
    I(1, &frmMDI::mnuEintrCopy, "mnuEintrCopy", "&Kopieren", Disabled, 0),
    I(1, &frmMDI::mnuEintrPaste, "mnuEintrPaste", "&Einfügen", Disabled, 0, "Shift+Ins"),
    I(1, &frmMDI::mnuSep12a, "mnuSep12a", "-"),
    I(1, &frmMDI::mnuCalc, "mnuCalc", "&Berechnen"),
    I(1, &frmMDI::mnuSep12b, "mnuSep12b", "-"),
    I(1, &frmMDI::mnuMark, "mnuMark", "&Markieren - Umschalt+linke Maustaste", Disabled, 150),
    I(1, &frmMDI::mnuMarked, "mnuMarked", "Markierte &Einträge", Disabled, 0),
    I(2, &frmMDI::mnuJustieren, "mnuJustieren", "&justieren", Disabled, 155),
    A(2, &frmMDI::mnuJust, 1, "&links", 0, 155),
    A(2, &frmMDI::mnuJust, 2, "&rechts", 0, 155),
    A(2, &frmMDI::mnuJust, 3, "&oben", 0, 155),
    A(2, &frmMDI::mnuJust, 4, "&unten", 0, 155),
    A(2, &frmMDI::mnuJust, 5, "&Abstände ausgleichen", 0, 155),
    I(1, &frmMDI::mnuAdd, "mnuAdd", "&zuordnen", Disabled, 0),
    I(2, &frmMDI::mnuAdFlche, "mnuAdFlche", "zu einer &Fläche"),
    I(2, &frmMDI::mnuAdLine, "mnuAdLine", "zu einer &Linie"),
    I(2, &frmMDI::mnuAdNo, "mnuAdNo", "Zuordnung &aufheben"),
    I(1, &frmMDI::mnuAdGroup, "mnuAdGroup", "&gruppieren", Disabled, 0),
    I(1, &frmMDI::mnuUnmark, "mnuUnmark", "Markierung &aufheben", Disabled, 155, "F8"),
    I(1, &frmMDI::mnuSep13, "mnuSep13", "-"),
    I(1, &frmMDI::mnuRfLine, "mnuRfLine", "&Bezugslinie", Disabled, 10),
    I(2, &frmMDI::mnuPutRfLine, "mnuPutRfLine", "&setzen", 0, 10, "F7"),
    I(2, &frmMDI::mnuDelRfline, "mnuDelRfline", "&löschen  -  ESC", 0, 10),
    I(0, &frmMDI::mnuTable, "mnuTable", "&Tabelle", Disabled, 50),
    I(1, &frmMDI::mnuDBGridOn, "mnuDBGridOn", "&Ein-/ Ausblenden", 0, 50, "F4"),
    I(1, &frmMDI::mnuTblDelete, "mnuTblDelete", "&Löschen"),
    I(1, &frmMDI::mnuSep17, "mnuSep17", "-"),
    I(1, &frmMDI::mnuTableRe, "mnuTableRe", "&Wiederherstellen", 0, 50),
    I(1, &frmMDI::mnuSep18, "mnuSep18", "-"),
    I(1, &frmMDI::mnuCompress, "mnuCompress", "&Komprimieren", 0, 50),
    I(1, &frmMDI::mnuTabRep, "mnuTabRep", "&Reparieren", Disabled, 50),
    I(1, &frmMDI::mnuTblPrint, "mnuTblPrint", "&Drucken"),
    I(1, &frmMDI::mnuSep19, "mnuSep19", "-"),
    I(1, &frmMDI::mnuSpalten, "mnuSpalten", "S&palten"),
    I(2, &frmMDI::mnuSpaltInsert, "mnuSpaltInsert", "&Einfügen"),
    I(2, &frmMDI::mnuSpaltDelete, "mnuSpaltDelete", "Ent&fernen", Disabled, 0),
    I(2, &frmMDI::mnuSpaltHide, "mnuSpaltHide", "&Verbergen"),
    I(2, &frmMDI::mnuSpaltShow, "mnuSpaltShow", "&Anzeigen", Disabled, 0),
    I(1, &frmMDI::mnuSep20, "mnuSep20", "-"),
    I(1, &frmMDI::mnuKataster, "mnuKataster", "EXCEL &Kataster"),
    I(1, &frmMDI::mnuExportxls, "mnuExportxls", "ex&portieren nach EXCEL"),
    I(0, &frmMDI::mnuFile, "mnuFile", "&Daten", Disabled, 45),
    I(1, &frmMDI::mnuFNew, "mnuFNew", "&Neu", 0, 45),
    I(1, &frmMDI::mnuFOpen, "mnuFOpen", "Ö&ffnen", 0, 45),
    I(1, &frmMDI::mnuFClose, "mnuFClose", "S&chliessen", Disabled, 45),
    I(1, &frmMDI::mnuFSave, "mnuFSave", "&Speichern", Disabled, 45),
    I(1, &frmMDI::mnuFSaveAs, "mnuFSaveAs", "Speichern &unter", Disabled, 45),
    I(1, &frmMDI::mnuSep1, "mnuSep1", "-"),
    I(1, &frmMDI::mnuPrintTxt, "mnuPrintTxt", "&Drucken", Disabled, 0),
    I(1, &frmMDI::mnuSep1a, "mnuSep1a", "-"),
    I(1, &frmMDI::mnuEdit, "mnuEdit", "&Bearbeiten", Disabled, 45),
    I(2, &frmMDI::mnuECut, "mnuECut", "&Ausschneiden", 0, 45, "Ctrl+X"),
    I(2, &frmMDI::mnuECopy, "mnuECopy", "&Kopieren", 0, 45, "Ctrl+C"),
    I(2, &frmMDI::mnuEPaste, "mnuEPaste", "E&infügen", 0, 45, "Ctrl+V"),
    I(2, &frmMDI::mnuEDelete, "mnuEDelete", "&Löschen", 0, 45),
    I(2, &frmMDI::mnuESelect, "mnuESelect", "&Alles auswählen", 0, 45),
    I(1, &frmMDI::mnuSep3, "mnuSep3", "-"),
    I(1, &frmMDI::mnuSearch, "mnuSearch", "&Suchen", Disabled, 45),
    I(2, &frmMDI::mnuFind, "mnuFind", "&Zeichenfolge", 0, 45),
    I(2, &frmMDI::mnuFindNext, "mnuFindNext", "&nächste", 0, 45, "F3"),
    I(1, &frmMDI::mnuSep4, "mnuSep4", "-", Hidden, 0),
    I(1, &frmMDI::mnuEOptions, "mnuEOptions", "&Optionen", Disabled|Hidden, 45),
    I(2, &frmMDI::mnuFont, "mnuFont", "&Schriftart", 0, 45),
    I(2, &frmMDI::mnuFontName, "mnuFontName", "&Schriftname", 0, 45),
    I(1, &frmMDI::mnuSep5, "mnuSep5", "-"),
    A(1, &frmMDI::mnuRecentFile, 1, "RecentFile1", Hidden, 45),
    A(1, &frmMDI::mnuRecentFile, 2, "RecentFile2", Hidden, 45),
    A(1, &frmMDI::mnuRecentFile, 3, "RecentFile3", Hidden, 45),
    A(1, &frmMDI::mnuRecentFile, 4, "RecentFile4", Hidden, 45),
    I(0, &frmMDI::mnuStat, "mnuStat", "&Berechnen", Disabled, 0),
    I(1, &frmMDI::mnuDefinition, "mnuDefinition", "&Definitionen", Disabled, 0),
    I(1, &frmMDI::mnuSep19a, "mnuSep19a", "-"),
    I(1, &frmMDI::mnuOverView, "mnuOverView", "&Übersicht"),
    I(1, &frmMDI::mnuZuordnung, "mnuZuordnung", "&Zuordnung"),
    I(2, &frmMDI::mnuZuordBackgdColor, "mnuZuordBackgdColor", "&zu den Farben der Karte"),
    I(2, &frmMDI::mnuZuordFlaechen, "mnuZuordFlaechen", "zu &Flächen", Disabled, 0),
    I(1, &frmMDI::mnuPopParm, "mnuPopParm", "&Populationsparameter"),
    I(1, &frmMDI::mnuSep19b, "mnuSep19b", "-"),
    I(1, &frmMDI::mnuStatInfo, "mnuStatInfo", "&Info"),
    I(1, &frmMDI::mnuSep14, "mnuSep14", "-"),
    I(1, &frmMDI::mnuDistanz, "mnuDistanz", "&Distanzen", 0, 110),
    I(2, &frmMDI::mnuDist_Einfach, "mnuDist_Einfach", "&Einfach", 0, 115),
    I(2, &frmMDI::mnuDistPoly, "mnuDistPoly", "&Polygonzug", 0, 120),
    I(2, &frmMDI::mnuDistBundle, "mnuDistBundle", "&Distanzbündel", 0, 130),
    I(2, &frmMDI::mnuNachbar, "mnuNachbar", "&Nachbarschaft"),
    I(1, &frmMDI::mnuLaenge, "mnuLaenge", "&Linien"),
    I(2, &frmMDI::mnuLaengeTxt, "mnuLaengeTxt", "->Textdatei"),
    I(2, &frmMDI::mnuLaengeXL, "mnuLaengeXL", "-> EXCEL"),
    I(1, &frmMDI::mnuFlGros, "mnuFlGros", "&Flächen"),
    I(2, &frmMDI::mnuFlGrosTxt, "mnuFlGrosTxt", "->&Textdatei"),
    I(2, &frmMDI::mnuFlExcel, "mnuFlExcel", "->&EXCEL"),
    I(0, &frmMDI::mnuOptions, "mnuOptions", "&Optionen", 0, 140),
    I(0, &frmMDI::mnuWindow, "mnuWindow", "&Fenster", Disabled|WindowList, 1),
    I(1, &frmMDI::mnuWEinpass, "mnuWEinpass", "ein&passen", 0, 0, "F2"),
    I(1, &frmMDI::mnuWTileV, "mnuWTileV", "&nebeneinander", 0, 1),
    I(1, &frmMDI::mnuWTileH, "mnuWTileH", "über&einander", 0, 1),
    I(1, &frmMDI::mnuWCascade, "mnuWCascade", "über&lappend", 0, 1),
    I(0, &frmMDI::mnuHelp, "mnuHelp", "&Hilfe F1", 0, 140),
    I(1, &frmMDI::mnuVelHelp, "mnuVelHelp", "&Hilfe"),
    I(1, &frmMDI::mnuSep23, "mnuSep23", "-"),
    I(1, &frmMDI::mnuEinstellungen, "mnuEinstellungen", "&Einstellungen"),
    I(1, &frmMDI::mnuUpdate, "mnuUpdate", "&Update", 0, 140),
    I(1, &frmMDI::mnuInfo, "mnuInfo", "&Info"),
};

}  // namespace

// Creates the items first, then installs the event filter and connects the commands, because both
// later steps use item members and submenus that the table walk sets up. It is meant to run once
// per window: a second run would append another set of menus to the bar and to topMenus_, and the
// members would point to the new set only.
void frmMDI::buildMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // "&Objekt" and "&Optionen": Alt+O opens the same one on every press.
    ui::firstItemTakesSharedAccessKeys(bar);
    // The item above each level while the table is walked.
    ui::MenuItem* above[4] = {};
    // Table order is menu order, and a row's parent is the nearest earlier row one level up.
    // Trace: mnuFlTemplateSave at level 3 goes under above[2], which is mnuFlTemplate; the next
    // level 1 row, mnuFigur, goes under above[0], still mnuObjekt. A row must not skip a level, or
    // it would land under an item left over from an earlier branch, or meet a null pointer if
    // there was none.
    for (const Row& row : kMenuTable) {
        const QString caption = QString::fromUtf8(row.caption);
        ui::MenuItem* item = nullptr;
        // A menu of the bar has no item above it, so it is created here and added to the bar
        // directly. topMenus_ receives these menus in the same order, from left to right.
        if (row.level == 0) {
            item = new ui::MenuItem(QString::fromLatin1(row.name), -1, caption, this);
            bar->addAction(item);
            topMenus_.append(item);
        } else {
            // For an array row the name is asked from the array, so the arrays must already have
            // their names when buildMenuBar is called.
            const QString name = row.array ? (this->*row.array).Name() : QString::fromLatin1(row.name);
            // Separators take this path too: the caption "-" is handed to addItem like any other,
            // and no branch here treats it apart.
            item = above[row.level - 1]->addItem(name, row.index, caption);
        }
        // Stores the new item in the window's own member, or adds it to the array. From here on,
        // code such as connectMeasureCommands can reach it as m.mnuNachbar; a member with no row
        // in the table is not set by this loop.
        if (row.item)
            this->*row.item = item;
        else
            (this->*row.array).add(item);
        item->HelpContextID = row.help;
        // A QAction does not react to its shortcut while it is disabled. F8 of mnuUnmark, which
        // starts disabled, therefore has no effect until the item is enabled.
        if (row.key)
            item->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
        // Only departures from the defaults are applied. The three tests are independent, not an
        // else chain, because a row may carry several flags: mnuEOptions starts both disabled and
        // hidden.
        if (row.state & Disabled)
            item->setEnabled(false);
        if (row.state & Hidden)
            item->setVisible(false);
        // Two rows carry this flag, mnuZoom100 and mnuBildDunkel, so the menu starts out showing
        // 100% and "grob" as the current choices.
        if (row.state & Checked)
            item->setChecked(true);
        // Done for every row, also for one without children, since only the next row shows whether
        // there are any. Deeper entries keep their old values, which does no harm as long as
        // levels go down one step at a time.
        above[row.level] = item;
    }

    // Runs after the whole table, when it is settled which items have a submenu; for the others
    // subMenu() gives null and they are passed over. With the filter in place, this window sees a
    // popup's key presses before the popup does, which is what menuHelpKey needs to catch F1 while
    // a menu is open.
    for (ui::MenuItem* item : findChildren<ui::MenuItem*>()) {
        if (QMenu* menu = item->subMenu())
            menu->installEventFilter(this);
    }

    // "&Fenster" lists the open child windows after its own items.
    connect(mnuWindow->subMenu(), &QMenu::aboutToShow, this, &frmMDI::fillWindowList);

    // The bounds must match the mnuMapFile rows of the table, elements 1 to 10. Elements that
    // start hidden are connected as well, so showing one later needs no further wiring. i is
    // captured by value because the handler runs long after the loop has ended.
    for (int i = 1; i <= 10; ++i)
        connect(mnuMapFile(i), &QAction::triggered, this, [this, i] { mnuMapFile_Click(i); });
    connect(mnuInfo, &QAction::triggered, this, &frmMDI::mnuInfo_Click);
    // Passing this as the context ties the connection to the window, so it ends when the window is
    // destroyed, even though these lambdas capture nothing and call free functions.
    connect(mnuCompress, &QAction::triggered, this, [] { doc::Compress_Tabelle(); });
    connect(mnuTabRep, &QAction::triggered, this, [] { doc::Repair_Tabelle(); });
    connect(mnuTblPrint, &QAction::triggered, this, [] { printing::Tabelle_Drucken(); });
    connect(mnuSpaltInsert, &QAction::triggered, this, [] { table::mnuSpaltInsert_Click(); });
    connect(mnuSpaltDelete, &QAction::triggered, this, [] { table::mnuSpaltDelete_Click(); });
    connect(mnuSpaltHide, &QAction::triggered, this, [] { table::mnuSpaltHide_Click(); });
    connect(mnuSpaltShow, &QAction::triggered, this, [] { table::mnuSpaltShow_Click(); });
    connect(mnuDBGridOn, &QAction::triggered, this, [] { mnuDBGridOn_Click(); });
    connect(mnuVelHelp, &QAction::triggered, this, [] { Show_Hilfe(QString()); });
    connect(mnuEinstellungen, &QAction::triggered, this, [] { Show_Einstellungen(); });
    connect(mnuUpdate, &QAction::triggered, this, [] { mainwindow::mnuUpdate_Click(); });
    // These calls get the whole window and pick out their items themselves.
    // connectMeasureCommands, for one, dereferences the item members at once, so such calls must
    // stay below the table walk.
    mainwindow::connectGridCommands(*this);
    mainwindow::connectTextCommands(*this);
    mainwindow::connectRasterCommands(*this);
    mainwindow::connectMeasureCommands(*this);
    exchange::connectCsvCommands(*this);
    // The outer lambda is the item's command, the inner one the guarded work, the same pattern as
    // in the measuring commands. The guard sits inside the command, so it applies however the
    // command is started.
    mnuOvlExportkvx->setCommand([] { vb::ignoreErrors([] { exchange::Export_Kolv(); }); });
    mnuImportkvx->setCommand([] { vb::ignoreErrors([] { exchange::Import_Kolv(); }); });
    mnuExChangeFEL->setCommand([] {
        vb::ignoreErrors([] {
            // Make_Verbreitungskarte is given a named variable, new in each run and set to -1, so
            // whatever the call may leave in it is not carried over to the next click.
            int nCol = -1;
            exchange::Make_Verbreitungskarte(nCol);
        });
    });
    mainwindow::connectLineAreaReports(*this);
    mainwindow::connectEntryToolCommands(*this);
}

// Finds an item by its control name instead of by its member. The index is needed because array
// elements share a name: "mnuJust" with 3 is "&oben", while an item outside an array is found with
// -1. Both must match exactly, including upper and lower case.
ui::MenuItem* frmMDI::menuItem(const QString& name, int index) const
{
    // Searches all descendants, not just direct children, because items of submenus may sit deeper
    // in the object tree. The search is linear on each call.
    for (ui::MenuItem* item : findChildren<ui::MenuItem*>()) {
        if (item->Name() == name && item->Index() == index)
            return item;
    }
    // Callers must expect null, for instance for an array name passed with -1.
    return nullptr;
}

// Rebuilds the window entries each time "&Fenster" is about to open, so titles, numbers and the
// check mark are current without anyone tracking changes to the child windows. windowListActions_
// remembers what was added, separator included, so that the next opening removes just that and
// leaves the menu's own items, such as "über&lappend", in place.
void frmMDI::fillWindowList()
{
    QMenu* menu = mnuWindow->subMenu();
    for (QAction* action : std::as_const(windowListActions_)) {
        menu->removeAction(action);
        // removeAction takes the entry out of the menu at once, while the object itself is deleted
        // only when control is back in the event loop. An action that is still delivering its
        // signal is thus not destroyed in the middle of it.
        action->deleteLater();
    }
    // The pointers refer to objects about to be deleted, so they must be gone before new entries
    // are collected.
    windowListActions_.clear();
    // Without an argument the list comes in order of creation, not of stacking, so a window does
    // not change its place just because another one was activated.
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    // The stand-by window stands for the table: with the table's own window
    // there, the table is listed once.
    const bool tableListed = std::any_of(windows.begin(), windows.end(), [](const QMdiSubWindow* w) {
        // Recognises the table by the object name of the inner widget, which may be null for an
        // empty frame. A hidden table window does not count, and the stand-by window is then
        // listed in its place. Renaming either widget would break this match without any compile
        // error.
        return !w->isHidden() && w->widget() && w->widget()->objectName() == QLatin1String("Tbl");
    });
    // Counts listed windows only, so skipped ones leave no gap. With a map, the table and the
    // stand-by window all shown, the entries are 1 and 2; with the table hidden, the stand-by
    // window takes a number of its own.
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        if (window->isHidden())
            continue;
        if (tableListed && window->widget() && window->widget()->objectName() == QLatin1String("frmTblSymb"))
            continue;
        // The separator is added just before the first entry. If every window is skipped, the menu
        // therefore does not end in a stray line.
        if (number == 0) {
            QAction* separator = menu->addSeparator();
            windowListActions_.append(separator);
        }
        ++number;
        const QString title = window->windowTitle();
        // The access key is the digit after "&", so the tenth window, "&10", shares the key 1 with
        // the first. The number is filled in before the title: in the opposite order a title
        // containing "%1" would be taken for a placeholder. The title goes through literalCaption
        // because "&" has a meaning of its own in this text.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(ui::MenuItem::literalCaption(title)));
        action->setCheckable(true);
        // Puts the check mark on the active child window; if none is active, activeSubWindow() is
        // null and no entry is marked. Choosing an entry toggles its mark, but the next opening
        // sets it afresh.
        action->setChecked(window == mdiArea->activeSubWindow());
        // Holds a plain pointer to the child window. The entries are rebuilt at each opening, so
        // one made for a window that has since been closed is not offered again.
        connect(action, &QAction::triggered, this, [this, window] { mdiArea->setActiveSubWindow(window); });
        windowListActions_.append(action);
    }
}

// Returns true when it has opened a help topic and the key is used up, false to let the event take
// its normal course. The event type is tested before the cast to QKeyEvent, since other events are
// not of that class. The closing loop further down stops after 16 attempts even if a popup refuses
// to close; the table nests at most three popups.
bool frmMDI::menuHelpKey(QObject* watched, QEvent* event)
{
    // F1 over a highlighted menu item opens its help topic.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    // Each step may yield null: watched may be something other than a menu, no item may be
    // highlighted, or the highlighted one may be a plain QAction, as the entries from
    // fillWindowList are. All these cases end in false below.
    auto* menu = qobject_cast<QMenu*>(watched);
    auto* item = menu ? qobject_cast<ui::MenuItem*>(menu->activeAction()) : nullptr;
    if (!item || item->HelpContextID <= 0)
        return false;
    // The menu goes, so the help page is not left under it.
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    // The topic is passed as text: with "25%" of the zoom menu highlighted, the number 17 from the
    // table becomes "17". This comes after the popups are closed; item stays usable because
    // closing a menu does not delete its actions.
    ui::host().showHelp(vb::App::HelpFile(), QString::number(item->HelpContextID));
    return true;
}

}  // namespace forms
