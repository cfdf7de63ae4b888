// The calibration tool's menu bar, made from one table: every menu item with
// its level, name, caption, state at start and shortcut.
#include "calibration/frmMDI.h"

#include <QKeySequence>
#include <QMenuBar>

namespace tiklon::forms {

namespace {

// Bits for a row's state at start, each tested on its own in buildMenuBar(), so they can be
// combined: Disabled | Checked gives 5 and applies both. 0 leaves the item as it was created.
enum State : unsigned { Disabled = 1, Checked = 4 };

using ItemMember = ui::MenuItem* frmMDI::*;

// One line of the menu table. The texts are plain pointers that are not copied here, so they must
// outlive the row, as string literals do.
struct Row {
    int level;  // 0 a menu of the menu bar, 1 its item, 2 an item of a submenu
    ItemMember item;  // nullptr for a separator
    // Read as Latin-1, and the key by which menuItem() finds the item.
    const char* name;
    // Read as UTF-8, which the umlauts need; "&" marks the letter that opens the item from the
    // keyboard.
    const char* caption;
    unsigned state;
    const char* key;
};

// The state comes before the key, so an item with a shortcut but no special state passes 0
// explicitly, as the "F3" row does.
constexpr Row I(int level, ItemMember item, const char* name, const char* caption, unsigned state = 0,
                const char* key = nullptr)
{
    return {level, item, name, caption, state, key};
}

// The null member pointer keeps buildMenuBar() from storing the separator in the window; otherwise
// it is built like any other row of its level.
constexpr Row Sep(int level, const char* name)
{
    return {level, nullptr, name, "-", 0, nullptr};
}

// The order of the rows is the structure: each row hangs under the nearest row above it whose
// level is one lower. mnuZoom10 (2) thus goes into mnuZoom (1), which goes into mnuKarte (0).
// Moving a row can therefore change its parent, and the first row must have level 0.
const Row kMenuTable[] = {
    I(0, &frmMDI::mnuKarte, "mnuKarte", "&Karte"),
    I(1, &frmMDI::mnuMapLoad, "mnuMapLoad", "&Öffnen"),
    Sep(1, "Sep1"),
    I(1, &frmMDI::mnuSavePic, "mnuSavePic", "Karte+Referenzpunkte als &Bild exportieren", Disabled),
    Sep(1, "Sep2"),
    // Disabled in the menu bar: the zoom items are reached as a pop-up menu.
    I(1, &frmMDI::mnuZoom, "mnuZoom", "&Zoom", Disabled),
    I(2, &frmMDI::mnuZoom10, "mnuZoom10", "10%"),
    I(2, &frmMDI::mnuZoom25, "mnuZoom25", "25%"),
    I(2, &frmMDI::mnuZoom50, "mnuZoom50", "50%"),
    I(2, &frmMDI::mnuZoom75, "mnuZoom75", "75%"),
    I(2, &frmMDI::mnuZoom100, "mnuZoom100", "100%", Checked),
    I(2, &frmMDI::mnuZoom200, "mnuZoom200", "200%"),
    I(2, &frmMDI::mnuZoomBreite, "mnuZoomBreite", "&Breite"),
    I(2, &frmMDI::mnuZoomHoehe, "mnuZoomHoehe", "&Höhe"),
    I(2, &frmMDI::mnuZoomFak, "mnuZoomFak", "&Faktor"),
    Sep(1, "Sep3"),
    I(1, &frmMDI::mnuVelkorFini, "mnuVelkorFini", "Referenzierung b&eenden"),
    I(0, &frmMDI::mnu_Grid, "mnu_Grid", "&Grid"),
    I(1, &frmMDI::mnuGrid, "mnuGrid", "&Koordinatennetz"),
    I(2, &frmMDI::mnuGridmake, "mnuGridmake", "&erstellen"),
    I(2, &frmMDI::mnuGridonoff, "mnuGridonoff", "e&inblenden", Disabled),
    I(2, &frmMDI::mnuGridDel, "mnuGridDel", "&löschen", Disabled),
    I(2, &frmMDI::mnuChooseGrid, "mnuChooseGrid", "aus&wählen", Disabled),
    I(1, &frmMDI::mnuKoordinaten, "mnuKoordinaten", "&Koordinaten"),
    I(2, &frmMDI::mnuGridXYShow, "mnuGridXYShow", "&anzeigen"),
    I(2, &frmMDI::mnuGridXYInput, "mnuGridXYInput", "&eingeben"),
    I(0, &frmMDI::mnuEintraege, "mnuEintraege", "&Referenzpunkte"),
    I(1, &frmMDI::mnuRfpTake, "mnuRfpTake", "Übernehmen", Disabled, "F2"),
    I(1, &frmMDI::mnuRfpDel, "mnuRfpDel", "Aktuellen Referenzpunkt löschen"),
    I(1, &frmMDI::mnuReset, "mnuReset", "Reset: Alle Referenzpunkte löschen"),
    Sep(1, "Sep4"),
    I(1, &frmMDI::mnuTableSave, "mnuTableSave", "&Sichern"),
    I(1, &frmMDI::mnuTableSaveAs, "mnuTableSaveAs", "Sichern &als..."),
    I(0, &frmMDI::mnuOptions, "mnuOptions", "&Optionen"),
    I(1, &frmMDI::mnuToolbar, "mnuToolbar", "&Symbolleiste"),
    I(2, &frmMDI::mnuToolbar_visible, "mnuToolbar_visible", "&sichtbar", Checked),
    I(2, &frmMDI::mnuToolbar_Icons, "mnuToolbar_Icons", "&mit Bildsymbol", Checked),
    I(2, &frmMDI::mnuToolbar_Text, "mnuToolbar_Text", "&mit Text", Checked),
    Sep(2, "Sep5"),
    I(2, &frmMDI::mnuToolbar_top, "mnuToolbar_top", "&oben"),
    I(2, &frmMDI::mnuToolbar_bottom, "mnuToolbar_bottom", "&unten"),
    I(2, &frmMDI::mnuToolbar_right, "mnuToolbar_right", "&rechts"),
    I(2, &frmMDI::mnuToolbar_left, "mnuToolbar_left", "&links"),
    I(1, &frmMDI::mnuStatus, "mnuStatus", "&Statusleiste", Checked),
    I(1, &frmMDI::mnuPositionTyp, "mnuPositionTyp", "&Positionsanzeige in der Statusleiste"),
    I(2, &frmMDI::mnuPosPix, "mnuPosPix", "&Pixel"),
    I(2, &frmMDI::mnuPosMeter, "mnuPosMeter", "&metrische Einheiten", Checked),
    I(2, &frmMDI::mnuPosKoordinaten, "mnuPosKoordinaten", "&Koordinaten"),
    I(0, &frmMDI::mnuWindow, "mnuWindow", "&Fenster"),
    I(1, &frmMDI::mnuWEinpass, "mnuWEinpass", "ein&passen", 0, "F3"),
    I(1, &frmMDI::mnuWTileV, "mnuWTileV", "&nebeneinander"),
    I(1, &frmMDI::mnuWTileH, "mnuWTileH", "über&einander"),
    I(1, &frmMDI::mnuWCascade, "mnuWCascade", "über&lappend"),
    I(0, &frmMDI::mnuHelp, "mnuHelp", "&Hilfe"),
    I(1, &frmMDI::mnuVelHelp, "mnuVelHelp", "&Hilfe", 0, "F1"),
    I(1, &frmMDI::mnuInfo, "mnuInfo", "&Info"),
};

}  // namespace

// Fills the window's item pointers, which handlers such as mnuPosPix_Click() use without a null
// check, so it must run before them. A second call would add all menus again and point the members
// at the new items.
void frmMDI::buildMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // The latest item of each level, indexed by level; a deeper level than 2 needs a larger array.
    ui::MenuItem* above[3] = {};
    for (const Row& row : kMenuTable) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        ui::MenuItem* item = nullptr;
        if (row.level == 0) {
            item = new ui::MenuItem(name, -1, caption, this);
            bar->addAction(item);
            topMenus_.append(item);
        } else {
            // The parent is whatever was last stored one level up. A level 2 row straight after a
            // new level 0 row would land in the previous menu's last item, because deeper entries
            // are not cleared.
            item = above[row.level - 1]->addItem(name, -1, caption);
        }
        if (row.item)
            this->*row.item = item;
        if (row.key)
            item->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
        if (row.state & Disabled)
            item->setEnabled(false);
        if (row.state & Checked)
            item->setChecked(true);
        // Separators are stored too, so a level 2 row must not directly follow a level 1
        // separator.
        above[row.level] = item;
    }
}

// Searches all descendants of the window for the exact name, case included. An unknown name gives
// nullptr, which the caller has to check; with equal names the first one found wins.
ui::MenuItem* frmMDI::menuItem(const QString& name) const
{
    for (ui::MenuItem* item : findChildren<ui::MenuItem*>()) {
        if (item->Name() == name)
            return item;
    }
    return nullptr;
}

}  // namespace tiklon::forms
