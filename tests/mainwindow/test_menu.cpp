// The menu bar against the menu tree of the original: names, captions,
// shortcuts, states at start and help contexts; shortcuts of disabled menus.
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmOptions.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The original's menu tree, one item a line, in menu order:
// level|name(index)|caption|shortcut|state at start|help context.
// Level 0 is a menu of the menu bar.
const char* const kExpectedTree = R"TABLE(
0|mnuKarte|&Karte|||20
1|mnuMapLoad|&Öffnen|||35
1|mnuLastMaps|&Zuletzt geöffnet|||
2|mnuMapFile(1)|Karte_1|||
2|mnuMapFile(2)|Karte_2||hidden|
2|mnuMapFile(3)|Karte_3||hidden|
2|mnuMapFile(4)|Karte_4||hidden|
2|mnuMapFile(5)|Karte_5||hidden|
2|mnuMapFile(6)|Karte_6||hidden|
2|mnuMapFile(7)|Karte_7||hidden|
2|mnuMapFile(8)|Karte_8||hidden|
2|mnuMapFile(9)|Karte_9||hidden|
2|mnuMapFile(10)|Karte_10||hidden|
1|mnuMapNeu|&Neu|||
1|mnuNoTable|im &abgesicherten Modus öffnen - nein|||
1|mnuMapClose|&Schliessen||disabled|1
1|Sep1|-|||
1|mnuSavePic|Karte+Einträge als &Bild exportieren||disabled|1
1|mnuMalprg|&Malprogramm||disabled|
2|mnuMalprgOpen|&öffnen|||
2|mnuMalprgSearch|&suchen|||
1|mnuMapSize|&Größe||disabled|37
1|mnuMapReduz|&Reduzieren||hidden|
1|Sep2|-|||
1|mnuZoom|&Zoom||disabled|17
2|mnuZoom10|10%|||17
2|mnuZoom25|25%|||17
2|mnuZoom50|50%|||17
2|mnuZoom75|75%|||17
2|mnuZoom100|100%||checked|17
2|mnuZoom200|200%|||17
2|mnuZoomBreite|&Breite|||17
2|mnuZoomHoehe|&Höhe|||17
2|mnuZoomFak|&Faktor|||17
2|Sep3|-|||
2|mnuBildHell|fein|||
2|mnuBildDunkel|grob||checked|
1|Sep4|-|||
1|mnuBlattschnitt|Druck&vorschau||disabled|15
1|mnuDruckpfad|Druck&pfad||disabled|
1|mnuPrinter|&Drucken||disabled|70
2|mnuPrintMap|Karte|||
2|mnuPrintScreen|Bildschirmausschnitt|||
1|Sep5|-|||
1|mnuVelkorFini|Velkor b&eenden|||
0|mnu_Grid|&Grid||disabled|
1|mnuGrid|&Koordinatennetz|||
2|mnuGridmake|&erstellen|||
2|mnuGridonoff|e&inblenden||disabled|
2|mnuGridDel|&löschen||disabled|
2|mnuChooseGrid|aus&wählen||disabled|
1|mnuRaster|&Planquadrate|||
2|mnuRasterErstellen|&erstellen|||
2|mnuRasterBearbeiten|&bearbeiten||disabled|
2|mnuRasterEinblenden|e&inblenden||disabled|
2|mnuRasterAktiv|in&aktivieren||disabled|
2|mnuRasterDelete|&löschen||disabled|
1|Sep6|-|||
1|mnuKoordinaten|&Koordinaten||disabled|
2|mnuGridXYShow|&anzeigen|||
2|mnuGridXYInput|&eingeben|||
1|mnu_GPS|G&PS|||
1|mnuGridSep(2)|-|||
0|mnuEintraege|&Einträge||disabled|
1|mnuReset|Rückgängig||disabled|
1|mnuSep15|-|||
1|mnuTableSave|&Sichern|||
1|mnuTableSaveAs|Sichern &als...|||
1|mnuSep9|-|||
1|mnuTableNeu|&Neu |||50
1|mnuTableLoad|&Laden|||50
1|mnuOverlays_Last_Load|&zuletzt geladen|||50
2|mnuOverlay(1)|Einträge 1|||50
2|mnuOverlay(2)|Einträge 2||hidden|50
2|mnuOverlay(3)|Einträge 3||hidden|50
2|mnuOverlay(4)|Einträge 4||hidden|50
2|mnuOverlay(5)|Einträge 5||hidden|50
2|mnuOverlay(6)|Einträge 6||hidden|
2|mnuOverlay(7)|Einträge 7||hidden|
2|mnuOverlay(8)|Einträge 8||hidden|
2|mnuOverlay(9)|Einträge 9||hidden|
2|mnuOverlay(10)|Einträge 10||hidden|
1|mnuImport|Hinzuladen, &Importieren|||
2|mnuImportMDB|aus anderer Velkor-Datenbank *.mdb|||
2|mnuImportkvx|Kolvani Overlay-Datei *.kvx|||
2|mnuCSVimport|komma-separierte Tabelle *.csv|||
2|mnuImportXL|aus einer Excel-Tabelle *.xls|||
2|mnuOVL_Import|Top50-ASCII-Overlay *.ovl|||
1|mnuSep9a|-|||
1|mnuOvlExport|Exportieren|||
2|mnuOvlExportkvx|-> Kolvani-Datei *.kvx|||
2|mnuOvlExportxls|-> Excel-Tabelle *.xls|||
2|mnuExportCSV|-> Komma-separierte Datei *.csv |||
1|mnuSep9b|-|||
1|mnuSuchen|&Suchen|||
1|mnuReplace|&Ersetzen|||
1|mnuPropTransfer|Eigenschaften übertragen|||
1|mnuSep9c|-|||
1|mnMoveObjects|Alle &verschieben|||
1|mnuExChange|&Austauschen|||
2|mnuExChangeXL|mit &EXCEL|||
2|mnuExChangeFEL|mit &Feldok|||
1|mnuSQL|SQL|||
0|mnuObjekt|&Objekt||disabled|30
1|mnuObjItem|Objekt erstellen||disabled,hidden|
1|mnuPopLine|Linie||hidden|
1|mnuPopFlaeche|Fläche||hidden|
1|mnuPopFigur|Figur||hidden|
1|mnuLine|&Linie|||
2|mnuPopUpLine|Linie||hidden|
2|mnuLnDraw|&Zeichnen|||
2|mnuLnStil|&Stil||disabled|
2|mnuLnSplines|&Ecken abrunden||disabled|
2|mnuLnKorr|&Korrigieren||disabled|
2|mnuLnTitle|&Bezeichner||disabled|
1|mnuFlaeche|&Fläche|||
2|mnuFlDraw|&Zeichnen|||
2|mnuFl_Digi|&Digitalisieren|||
2|mnuFill|&Füllen||disabled|
2|mnuFlSplines|&Kanten abrunden||disabled|
2|mnuFlKorr|&Korrigieren||disabled|
2|mnuFlTitle|&Bezeichner||disabled|
2|mnuFlTemplate|&Template||disabled|
3|mnuFlTemplateSave|Farben und Muster als Vorgabe für andere Flächen sichern|||
3|mnuFlTemplateGet|Farben und Muster der Vorgabe für die aktuelle Fläche übernehmen||disabled|
1|mnuFigur|F&igur|||
2|mnuFigDraw|&Zeichnen|||
2|mnuFigFill|&Füllen||disabled|
2|mnuFigKorr|&Ändern||disabled|
2|mnuEigenschaften|&Eigenschaften|||
1|mnuBildEintrag|&Bild|||28
1|mnuTextEintrag|&Text|||27
1|mnuSymbol|&Symbol|||
1|mnuSchrift|&Schrift||hidden|
1|mnuSep10|-|||
1|mnuScale|&Maßstab|||
1|mnuNord|&Nordpfeil||disabled,hidden|
1|mnuSep11|-|||
1|mnuObjVis|&Sichtbar||disabled|
2|mnuObjVisNo|aktuelles Objekt unsichtbar machen|||
2|mnuObjVisJa|unsichtbare Objekte wieder einblenden|||
3|mnuObjVisAll|Alle Einträge sichtbar machen|||
3|mnuObjVisX(0)|-|||
1|mnuObjActiv|A&ktivierbar||disabled|
2|mnuObjActNo|aktuelles Objekt inaktivieren||disabled|
2|mnuObjActJa|inaktive Objekte wieder aktivieren||disabled|
3|mnuObjActAll|Alle inaktiven Einträge wieder aktivierbar machen|||
3|mnuObjActX(0)|-|||
1|mnuDelEintrg|&Löschen - Strg+Entf||disabled|30
1|mnuFront|Nach &vorne||disabled|
2|mnuObjFore|eine Ebene weiter nach vorn|||
2|mnuObjFirst|auf die vorderste Ebene|||
1|mnuBack|Nach &hinten||disabled|
2|mnuObjBack|eine Ebene weiter nach hinten|||
2|mnuObjLast|auf die hinterste Ebene|||
1|mnuSep12|-|||
1|mnuEintrDupl|&Duplizieren||disabled|
1|mnuEintrCopy|&Kopieren||disabled|
1|mnuEintrPaste|&Einfügen|Shift+Ins|disabled|
1|mnuSep12a|-|||
1|mnuCalc|&Berechnen|||
1|mnuSep12b|-|||
1|mnuMark|&Markieren - Umschalt+linke Maustaste||disabled|150
1|mnuMarked|Markierte &Einträge||disabled|
2|mnuJustieren|&justieren||disabled|155
2|mnuJust(1)|&links|||155
2|mnuJust(2)|&rechts|||155
2|mnuJust(3)|&oben|||155
2|mnuJust(4)|&unten|||155
2|mnuJust(5)|&Abstände ausgleichen|||155
1|mnuAdd|&zuordnen||disabled|
2|mnuAdFlche|zu einer &Fläche|||
2|mnuAdLine|zu einer &Linie|||
2|mnuAdNo|Zuordnung &aufheben|||
1|mnuAdGroup|&gruppieren||disabled|
1|mnuUnmark|Markierung &aufheben|F8|disabled|155
1|mnuSep13|-|||
1|mnuRfLine|&Bezugslinie||disabled|10
2|mnuPutRfLine|&setzen|F7||10
2|mnuDelRfline|&löschen  -  ESC|||10
0|mnuTable|&Tabelle||disabled|50
1|mnuDBGridOn|&Ein-/ Ausblenden|F4||50
1|mnuTblDelete|&Löschen|||
1|mnuSep17|-|||
1|mnuTableRe|&Wiederherstellen|||50
1|mnuSep18|-|||
1|mnuCompress|&Komprimieren|||50
1|mnuTabRep|&Reparieren||disabled|50
1|mnuTblPrint|&Drucken|||
1|mnuSep19|-|||
1|mnuSpalten|S&palten|||
2|mnuSpaltInsert|&Einfügen|||
2|mnuSpaltDelete|Ent&fernen||disabled|
2|mnuSpaltHide|&Verbergen|||
2|mnuSpaltShow|&Anzeigen||disabled|
1|mnuSep20|-|||
1|mnuKataster|EXCEL &Kataster|||
1|mnuExportxls|ex&portieren nach EXCEL|||
0|mnuFile|&Daten||disabled|45
1|mnuFNew|&Neu|||45
1|mnuFOpen|Ö&ffnen|||45
1|mnuFClose|S&chliessen||disabled|45
1|mnuFSave|&Speichern||disabled|45
1|mnuFSaveAs|Speichern &unter||disabled|45
1|mnuSep1|-|||
1|mnuPrintTxt|&Drucken||disabled|
1|mnuSep1a|-|||
1|mnuEdit|&Bearbeiten||disabled|45
2|mnuECut|&Ausschneiden|Ctrl+X||45
2|mnuECopy|&Kopieren|Ctrl+C||45
2|mnuEPaste|E&infügen|Ctrl+V||45
2|mnuEDelete|&Löschen|||45
2|mnuESelect|&Alles auswählen|||45
1|mnuSep3|-|||
1|mnuSearch|&Suchen||disabled|45
2|mnuFind|&Zeichenfolge|||45
2|mnuFindNext|&nächste|F3||45
1|mnuSep4|-||hidden|
1|mnuEOptions|&Optionen||disabled,hidden|45
2|mnuFont|&Schriftart|||45
2|mnuFontName|&Schriftname|||45
1|mnuSep5|-|||
1|mnuRecentFile(1)|RecentFile1||hidden|45
1|mnuRecentFile(2)|RecentFile2||hidden|45
1|mnuRecentFile(3)|RecentFile3||hidden|45
1|mnuRecentFile(4)|RecentFile4||hidden|45
0|mnuStat|&Berechnen||disabled|
1|mnuDefinition|&Definitionen||disabled|
1|mnuSep19a|-|||
1|mnuOverView|&Übersicht|||
1|mnuZuordnung|&Zuordnung|||
2|mnuZuordBackgdColor|&zu den Farben der Karte|||
2|mnuZuordFlaechen|zu &Flächen||disabled|
1|mnuPopParm|&Populationsparameter|||
1|mnuSep19b|-|||
1|mnuStatInfo|&Info|||
1|mnuSep14|-|||
1|mnuDistanz|&Distanzen|||110
2|mnuDist_Einfach|&Einfach|||115
2|mnuDistPoly|&Polygonzug|||120
2|mnuDistBundle|&Distanzbündel|||130
2|mnuNachbar|&Nachbarschaft|||
1|mnuLaenge|&Linien|||
2|mnuLaengeTxt|->Textdatei|||
2|mnuLaengeXL|-> EXCEL|||
1|mnuFlGros|&Flächen|||
2|mnuFlGrosTxt|->&Textdatei|||
2|mnuFlExcel|->&EXCEL|||
0|mnuOptions|&Optionen|||140
0|mnuWindow|&Fenster||disabled,windowlist|1
1|mnuWEinpass|ein&passen|F2||
1|mnuWTileV|&nebeneinander|||1
1|mnuWTileH|über&einander|||1
1|mnuWCascade|über&lappend|||1
0|mnuHelp|&Hilfe F1|||140
1|mnuVelHelp|&Hilfe|||
1|mnuSep23|-|||
1|mnuEinstellungen|&Einstellungen|||
1|mnuUpdate|&Update|||140
1|mnuInfo|&Info|||
)TABLE";

// One row of the menu tree. The parsed table and the live menu both become lists of this type, so
// the test can compare them field by field. The zeros stand for a top menu and for no help
// context.
struct Expected {
    int level = 0;
    QString name;
    QString caption;
    QString shortcut;
    QString state;
    int help = 0;
};

// Turns the text table into rows, in the order of its lines. The literal starts and ends with a
// line break, and SkipEmptyParts drops the empty pieces this leaves.
QList<Expected> expectedTree()
{
    QList<Expected> rows;
    const QStringList lines = QString::fromUtf8(kExpectedTree).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // Empty cells are kept here, unlike empty lines above. "0|mnuKarte|&Karte|||20" gives the
        // six cells "0", "mnuKarte", "&Karte", "", "" and "20", so a cell's position always tells
        // its meaning.
        const QStringList cells = line.split(QLatin1Char('|'));
        // A table line needs exactly five bars, so a caption cannot contain one. A bad line is
        // reported and left out, and the remaining lines are still read.
        if (cells.size() != 6) {
            ADD_FAILURE() << "bad table line: " << line.toStdString();
            continue;
        }
        // toInt gives 0 for an empty cell, so a line without a help context matches an item whose
        // HelpContextID is 0.
        rows.append({cells[0].toInt(), cells[1], cells[2], cells[3], cells[4], cells[5].toInt()});
    }
    return rows;
}

// Writes an item's state in the spelling of the table's fifth cell. The order disabled, hidden,
// checked is fixed, because the result is compared as text: mnuObjItem has to give
// "disabled,hidden", not the reverse.
QString stateOf(const ui::MenuItem* item)
{
    QStringList state;
    // Enabled() is the item's own setting. isEnabled() would also be false for an item that is
    // merely under a disabled menu, and nearly the whole tree would then read as disabled at
    // start.
    if (!item->Enabled())
        state << QStringLiteral("disabled");
    if (!item->Visible())
        state << QStringLiteral("hidden");
    if (item->Checked())
        state << QStringLiteral("checked");
    return state.join(QLatin1Char(','));
}

// Appends the item first and then everything below it, one level deeper each time. This is the
// order of the table's lines, so equal positions in both lists mean the same item.
void walk(const ui::MenuItem* item, int level, QList<Expected>& out)
{
    // objectName carries the index of an array element, as in "mnuRecentFile(5)", which the
    // table's second cell needs; Name() leaves it out. PortableText keeps the shortcut text the
    // same on every platform and in every language, for example "Shift+Ins".
    out.append({level, item->objectName(), item->Caption(), item->shortcut().toString(QKeySequence::PortableText),
                stateOf(item), item->HelpContextID});
    for (const ui::MenuItem* child : item->items())
        walk(child, level + 1, out);
}

// Reads the tree from the live main window, so the result holds the states of that moment. It
// matches the table only while no step has changed a menu since the start.
QList<Expected> actualTree()
{
    QList<Expected> rows;
    for (const ui::MenuItem* menu : frmMDI->topMenus())
        walk(menu, 0, rows);
    return rows;
}

// Compares position by position. One item too many or too few would shift all that follow, so the
// sizes are checked first.
TEST(MenuBar, TreeMatchesTheOriginalsTable)
{
    const QList<Expected> expected = expectedTree();
    const QList<Expected> actual = actualTree();
    // The fixed number catches a line lost from the table itself, which comparing the two lists
    // with each other would not explain. Whoever adds or removes a menu item has to change the
    // table and this number together.
    ASSERT_EQ(expected.size(), 260);
    // This has to be an ASSERT: the loop indexes both lists with the size of the expected one and
    // would read past the end of a shorter actual list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(actual[i].level, expected[i].level);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].caption, expected[i].caption);
        EXPECT_EQ(actual[i].shortcut, expected[i].shortcut);
        QString state = expected[i].state;
        // stateOf never reports "windowlist", so it is taken out before comparing. The form with
        // the comma goes first: "disabled,windowlist" becomes "disabled", while the second call
        // alone would leave "disabled,".
        state.remove(QStringLiteral(",windowlist")).remove(QStringLiteral("windowlist"));
        EXPECT_EQ(actual[i].state, state);
        EXPECT_EQ(actual[i].help, expected[i].help);
    }
}

// Reads the texts from Qt's menu bar instead of topMenus(), so it checks what the bar really
// shows. The letter after each ampersand is the access key.
TEST(MenuBar, MenusOfTheBarInOrderWithTheirAccessKeys)
{
    QStringList captions;
    for (QAction* action : frmMDI->menuBar()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"&Karte", "&Grid", "&Einträge", "&Objekt", "&Tabelle", "&Daten", "&Berechnen",
                                     "&Optionen", "&Fenster", "&Hilfe F1"}));
    // Without a submenu, a press on this entry triggers the action itself. The Alt+O test depends
    // on that, since it counts these triggers.
    EXPECT_EQ(frmMDI->mnuOptions->subMenu(), nullptr);
}

// "&Objekt" and "&Optionen" share the access key: every Alt+O does the same,
// it opens "Objekt" while that can be used, else it opens the options.
TEST(MenuBar, AltOOpensTheSameMenuOnEveryPress)
{
    // Key presses reach menus and shortcuts only in an active window, so the test stops here if
    // the window does not become active.
    frmMDI->show();
    QApplication::setActiveWindow(&*frmMDI);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*frmMDI));
    QSignalSpy options(&*frmMDI->mnuOptions, &QAction::triggered);
    const auto pressAltO = [] {
        // A real key press goes to the widget with the focus, so the simulated one does too. The
        // main window takes it when nothing has the focus.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &*frmMDI;
        QTest::keyClick(to, Qt::Key_O, Qt::AltModifier);
        QCoreApplication::processEvents();
    };

    // mnuOptions is enabled from the start, so from here both menus with the access key O can be
    // used.
    frmMDI->mnuObjekt->setEnabled(true);
    // One press would not be enough: Qt's usual handling of a shared access key moves on to the
    // next candidate, which would show only from the second press on.
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        pressAltO();
        // The spy is never cleared, so 0 after the third press covers all three.
        EXPECT_EQ(options.count(), 0);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup, frmMDI->mnuObjekt->subMenu());
        QTest::keyClick(popup, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Escape may leave a popup open. It is closed here so that the next press starts from a
        // closed menu, as the first one did.
        if (QWidget* still = QApplication::activePopupWidget())
            still->close();
    }
    // Takes the menu bar out of keyboard navigation, so that the highlight left by the first part
    // cannot influence the presses that follow.
    frmMDI->menuBar()->setActiveAction(nullptr);

    frmMDI->mnuObjekt->setEnabled(false);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        pressAltO();
        // The count was still 0 after the first part, so it equals the number of the press: 1,
        // then 2.
        EXPECT_EQ(options.count(), press);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The trigger can leave the options form loaded. Unloading it and activating the main
        // window again gives the second press the same starting point.
        if (frmOptions.loaded())
            frmOptions.unload();
        QApplication::setActiveWindow(&*frmMDI);
    }
}

// At the level of the bar there is no menu above that could switch an entry off, so Qt's
// isEnabled() and reachable() have to agree for each top menu.
TEST(MenuBar, OnlyKarteOptionenAndHilfeCanBeReachedAtStart)
{
    QStringList reachable;
    for (ui::MenuItem* menu : frmMDI->topMenus()) {
        EXPECT_EQ(menu->isEnabled(), menu->reachable()) << menu->Name().toStdString();
        if (menu->reachable())
            reachable << menu->Name();
    }
    // The names come in the order of the bar, so the comparison checks the order as well as the
    // choice.
    EXPECT_EQ(reachable, (QStringList{"mnuKarte", "mnuOptions", "mnuHelp"}));
}

// Enabled() tells an item's own setting, and isEnabled() tells whether it can be used once the
// menus above it are counted in. Changing a menu must alter only the second and never overwrite
// the first.
TEST(MenuBar, ItemsKeepTheirOwnStateUnderADisabledMenu)
{
    // "&einpassen" is enabled itself, but its menu is not.
    EXPECT_TRUE(frmMDI->mnuWEinpass->Enabled());
    // mnuWindow is disabled at start, which is enough to make the item unusable.
    EXPECT_FALSE(frmMDI->mnuWEinpass->isEnabled());
    frmMDI->mnuWindow->setEnabled(true);
    EXPECT_TRUE(frmMDI->mnuWEinpass->isEnabled());
    // Disabled on its own, it stays disabled when its menu is enabled again.
    frmMDI->mnuWindow->setEnabled(false);
    // Set while the menu is off, where the change has no visible effect yet. It has to be
    // remembered, so that enabling the menu afterwards does not bring the item back.
    frmMDI->mnuWEinpass->setEnabled(false);
    frmMDI->mnuWindow->setEnabled(true);
    EXPECT_FALSE(frmMDI->mnuWEinpass->isEnabled());
    frmMDI->mnuWEinpass->setEnabled(true);
    EXPECT_TRUE(frmMDI->mnuWEinpass->isEnabled());
    // Hiding a submenu's heading turns its items off as well.
    frmMDI->mnuWindow->setVisible(false);
    EXPECT_FALSE(frmMDI->mnuWEinpass->isEnabled());
    frmMDI->mnuWindow->setVisible(true);
    EXPECT_TRUE(frmMDI->mnuWEinpass->isEnabled());
}

// One shortcut with the menus that can block it.
struct ShortcutCase {
    const char* item;
    QKeyCombination key;
    // Lists only the menus that are disabled at start and have to be enabled for the shortcut to
    // work. It must not be empty, because the test takes the first entry as the top menu.
    std::vector<const char*> chain;  // the items above it, top menu first
};

class MenuShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

// Presses the same key three times: with the menus above disabled, with all of them enabled, and
// with only the top menu disabled again. The click count has to go 0, 1, 1.
TEST_P(MenuShortcuts, DoNothingWhileTheirMenuIsDisabled)
{
    const ShortcutCase& c = GetParam();
    frmMDI->show();
    QApplication::setActiveWindow(&*frmMDI);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*frmMDI));
    ui::MenuItem* item = frmMDI->menuItem(QString::fromLatin1(c.item));
    ASSERT_NE(item, nullptr);
    // Some items, such as mnuUnmark, are disabled themselves at start. Enabling the item leaves
    // the menus above it as the only reason for the first press to do nothing.
    item->setEnabled(true);
    QSignalSpy clicks(item, &QAction::triggered);

    QTest::keyClick(&*frmMDI, c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(clicks.count(), 0) << "the shortcut ran while its menu was disabled";

    // Every menu in the chain is needed: for Ctrl+X both mnuFile and mnuEdit are disabled at
    // start, and either one alone would keep the shortcut off.
    for (const char* name : c.chain)
        frmMDI->menuItem(QString::fromLatin1(name))->setEnabled(true);
    // Commands that ask, with no text window open: the search asks for its
    // text and finds nothing, pasting says what is missing.
    if (item->Name() == QLatin1String("mnuFindNext"))
        testenv::host().answerInput(QString()).answerMessage(ui::vbOK);
    if (item->Name() == QLatin1String("mnuEPaste"))
        testenv::host().answerMessage(ui::vbOK);
    // The answers have to be given before this press, because the command runs, and asks, while
    // the key is being handled.
    QTest::keyClick(&*frmMDI, c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(clicks.count(), 1) << "the shortcut did not run with its menu enabled";

    // The top menu off again: nothing.
    frmMDI->menuItem(QString::fromLatin1(c.chain.front()))->setEnabled(false);
    // The lower menus are still enabled here, so this shows that the top menu alone is enough to
    // block the shortcut. The count stays at 1 from the press before.
    QTest::keyClick(&*frmMDI, c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(clicks.count(), 1);
}

// One case for each shortcut in the tree table; a new shortcut there needs a line here. The item's
// name becomes the end of the test's name, so it may hold only letters, digits and underscores and
// must not occur twice.
INSTANTIATE_TEST_SUITE_P(
    AllShortcuts, MenuShortcuts,
    ::testing::Values(ShortcutCase{"mnuWEinpass", Qt::Key_F2, {"mnuWindow"}},
                      ShortcutCase{"mnuFindNext", Qt::Key_F3, {"mnuFile", "mnuSearch"}},
                      ShortcutCase{"mnuDBGridOn", Qt::Key_F4, {"mnuTable"}},
                      ShortcutCase{"mnuPutRfLine", Qt::Key_F7, {"mnuObjekt", "mnuRfLine"}},
                      ShortcutCase{"mnuUnmark", Qt::Key_F8, {"mnuObjekt"}},
                      ShortcutCase{"mnuEintrPaste", Qt::ShiftModifier | Qt::Key_Insert, {"mnuObjekt"}},
                      ShortcutCase{"mnuECut", Qt::ControlModifier | Qt::Key_X, {"mnuFile", "mnuEdit"}},
                      ShortcutCase{"mnuECopy", Qt::ControlModifier | Qt::Key_C, {"mnuFile", "mnuEdit"}},
                      ShortcutCase{"mnuEPaste", Qt::ControlModifier | Qt::Key_V, {"mnuFile", "mnuEdit"}}),
    [](const auto& info) { return std::string(info.param.item); });

// A checkable QAction flips its tick on every trigger. The menu items must not do that, because
// their handlers decide about the tick.
TEST(MenuBar, TicksChangeOnlyThroughTheirHandlers)
{
    // Items whose commands come later: a click alone must not toggle a tick.
    ui::MenuItem* ticked = frmMDI->mnuBlattschnitt;
    ui::MenuItem* plain = frmMDI->mnuPrintScreen;
    frmMDI->mnuKarte->setEnabled(true);
    // mnuBlattschnitt is disabled at start, and a QAction ignores trigger() while it is disabled.
    ticked->setEnabled(true);
    plain->setEnabled(true);
    ticked->setChecked(true);
    // "Druck&vorschau" without a map: no page picture, message 452.
    testenv::host().answerMessage(ui::vbOK);
    // The item is ticked before this, so a tick that flipped by itself would be gone afterwards.
    ticked->trigger();
    plain->trigger();
    // Checked() is the menu item's own reading and isChecked() is Qt's. Both are asked so that the
    // two cannot drift apart.
    EXPECT_TRUE(ticked->Checked());
    EXPECT_TRUE(ticked->isChecked());
    EXPECT_FALSE(plain->Checked());
    EXPECT_FALSE(plain->isChecked());
    plain->setChecked(true);
    ticked->setChecked(false);
    EXPECT_TRUE(plain->isChecked());
    EXPECT_FALSE(ticked->isChecked());
    // Once the tick is gone the item is not checkable either, so a later click finds nothing to
    // flip.
    EXPECT_FALSE(ticked->isCheckable());
}

// The two act as a pair in which exactly one is ticked. grob has the tick at start, so fein is
// triggered first: that way both triggers cause a change.
TEST(MenuBar, FeinAndGrobTickThroughTheirHandlers)
{
    ui::MenuItem* grob = frmMDI->mnuBildDunkel;
    ui::MenuItem* fein = frmMDI->mnuBildHell;
    frmMDI->mnuKarte->setEnabled(true);
    // mnuZoom is disabled at start and would make both of its items ignore the trigger.
    frmMDI->mnuZoom->setEnabled(true);
    fein->trigger();
    EXPECT_TRUE(fein->isChecked());
    EXPECT_FALSE(grob->isChecked());
    grob->trigger();
    EXPECT_TRUE(grob->isChecked());
    EXPECT_FALSE(fein->isChecked());
}

// A single item is found by its name alone, an array element only by name and index together. A
// name that does not fit gives nullptr, not an error.
TEST(MenuBar, ItemsAreFoundByNameAndIndex)
{
    EXPECT_EQ(frmMDI->menuItem(QStringLiteral("mnuZoom75")), frmMDI->mnuZoom75);
    EXPECT_EQ(frmMDI->menuItem(QStringLiteral("mnuMapFile"), 3), frmMDI->mnuMapFile(3));
    EXPECT_EQ(frmMDI->menuItem(QStringLiteral("mnuJust"), 5)->Caption(), QStringLiteral("&Abstände ausgleichen"));
    // mnuMapFile exists only as elements 1 to 10, so the bare name finds nothing.
    EXPECT_EQ(frmMDI->menuItem(QStringLiteral("mnuMapFile")), nullptr);
    EXPECT_EQ(frmMDI->menuItem(QStringLiteral("mnuNothing")), nullptr);
    // Name() gives the bare name without the index, unlike objectName.
    EXPECT_EQ(frmMDI->mnuGridSep(2)->Name(), QStringLiteral("mnuGridSep"));
    EXPECT_TRUE(frmMDI->mnuObjVisX(0)->isSeparator());
}

// The array has the elements 1 to 10, so 11 is the first index past its end. Direct access throws,
// where the lookup with menuItem returns nullptr.
TEST(MenuBar, AMissingElementOfAControlArrayIsError340)
{
    try {
        frmMDI->mnuMapFile(11);
        // FAIL only records the failure and leaves the test. It is not a VbError, so the catch
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 340);
    }
}

// The menu starts with four recent files. An element loaded at run time has to come directly after
// the fourth, with the same help context 45 as the others.
TEST(MenuBar, LoadedElementsFollowTheHighestOne)
{
    ui::MenuArray& files = frmMDI->mnuRecentFile;
    ui::MenuItem* fifth = files.Load(5);
    EXPECT_EQ(fifth->objectName(), QStringLiteral("mnuRecentFile(5)"));
    EXPECT_EQ(fifth->HelpContextID, 45);
    EXPECT_EQ(files.UBound(), 5);
    const QList<ui::MenuItem*> items = frmMDI->mnuFile->items();
    EXPECT_EQ(items.last(), fifth);
    // The new item is last, so the one before it has to be element 4.
    EXPECT_EQ(items.at(items.size() - 2), files(4));
    // The order is kept in two places, the item list and Qt's own menu. This checks the one that
    // is drawn.
    EXPECT_EQ(frmMDI->mnuFile->subMenu()->actions().last(), fifth);
    try {
        // Element 5 exists by now, and loading it a second time is error 360 instead of a second
        // item.
        files.Load(5);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 360);
    }
}

// Qt reads a single ampersand as the mark of an access key and does not show it. Doubled, it
// appears as one plain character, which file paths need.
TEST(MenuBar, LiteralCaptionsKeepAmpersands)
{
    EXPECT_EQ(ui::MenuItem::literalCaption(QStringLiteral("/karten/Wald & Wiese.bmp")),
              QStringLiteral("/karten/Wald && Wiese.bmp"));
}

// The menu has four fixed items. With one child window open, a separator and one numbered line are
// added, which makes six.
TEST(MenuBar, WindowMenuListsTheChildWindows)
{
    auto* child = new QWidget;
    child->setWindowTitle(QStringLiteral("Map: /tmp/A&B.BMP"));
    QMdiSubWindow* sub = frmMDI->mdiArea->addSubWindow(child);
    sub->show();
    QMenu* menu = frmMDI->mnuWindow->subMenu();
    // The list is filled when the menu is about to show. Emitting the signal by hand runs that
    // step without opening a popup.
    Q_EMIT menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_TRUE(actions.at(4)->isSeparator());
    // The ampersand before the number makes 1 the access key of the line, while the one in the
    // window's title is doubled and stays visible.
    EXPECT_EQ(actions.at(5)->text(), QStringLiteral("&1 Map: /tmp/A&&B.BMP"));
    // Shown again: the list is rebuilt, not doubled.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), 6);
    // Deleting the subwindow also deletes the widget inside it.
    delete sub;
    Q_EMIT menu->aboutToShow();
    // Back to the four fixed items: with no window left, the separator has to go as well.
    EXPECT_EQ(menu->actions().size(), 4);
}

// The key is sent to the menu, where the highlighted item decides the topic. mnuMapLoad has the
// help context 35 in the table, and the test host records it as text.
TEST(MenuBar, F1OverAnItemOpensItsHelpTopic)
{
    QMenu* menu = frmMDI->mnuKarte->subMenu();
    menu->setActiveAction(frmMDI->mnuMapLoad);
    QTest::keyClick(menu, Qt::Key_F1);
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps.first().detail, QStringLiteral("35"));
}

// The caption and the item's data differ here: the caption has "&&" where the path has "&". Only a
// click that takes the path from the data can end with the right strMapPath.
TEST(MenuBar, ARecentMapClickOpensTheRealPath)
{
    const QString path = QStringLiteral("/karten/Wald & Wiese.bmp");
    frmMDI->mnuMapFile(2)->setCaption(ui::MenuItem::literalCaption(path));
    frmMDI->mnuMapFile(2)->setData(path);
    // Element 2 is hidden at start, and a hidden action cannot be triggered.
    frmMDI->mnuMapFile(2)->setVisible(true);
    frmMDI->mnuKarte->setEnabled(true);
    // The map is missing: the opening reports it for that path.
    testenv::host().answerMessage(ui::vbOK);
    frmMDI->mnuMapFile(2)->trigger();
    EXPECT_EQ(doc::strMapPath, path);
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).size(), 1);
    // A failed opening must not leave the window in the state of having a map.
    EXPECT_FALSE(frmMDI->Karte);
}

}  // namespace

// A separator is a line across its menu, with no text on it.
TEST(MenuBar, SeparatorsShowNoText)
{
    frmMDI->show();
    // Counted so that the loop cannot pass without having checked anything, for example if no item
    // were recognised as a separator.
    int separators = 0;
    for (ui::MenuItem* item : frmMDI->findChildren<ui::MenuItem*>()) {
        if (item->isSeparator()) {
            ++separators;
            EXPECT_EQ(item->Caption(), QStringLiteral("-")) << item->Name().toStdString();
        }
    }
    EXPECT_GT(separators, 5);

    QMenu* menu = frmMDI->mnuKarte->subMenu();
    // popup() returns at once, unlike exec(), so the test can go on. The events are processed
    // before the picture is taken so that the menu is laid out and drawn.
    menu->popup(QPoint(10, 10));
    QApplication::processEvents();
    const QImage shot = menu->grab().toImage();
    // Six pixels are cut off at each side to keep the menu's border and the ends of the line out
    // of the comparison. The height stays whole, since text could stand above or below the line.
    const QRect line = menu->actionGeometry(frmMDI->Sep1).adjusted(6, 0, -6, 0);
    // With an empty rectangle the loops below would run zero times and the test would pass without
    // looking at a pixel.
    ASSERT_FALSE(line.isEmpty());
    // Each row of pixels is compared with its own leftmost one. The rows may differ from each
    // other, as the line and the background do, but a letter would change the colour within a row.
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            ASSERT_EQ(shot.pixel(x, y), shot.pixel(line.left(), y)) << "text on the separator at " << x << "," << y;
    menu->hide();
}
