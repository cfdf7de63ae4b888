// The context toolbar: the normal, text, symbol and picture layouts against
// their button tables, the rebuild rule of the normal layout, the upright
// toolbar, the curve button and polygon tail, the error box "AktFehler".
#include "document/EntryDatabase.h"
#include "entries/LinesAreas.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarLayouts.h"
#include "mainwindow/frmMDI.h"
#include "MenuSnapshot.h"
#include "mapview/RedrawFixture.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/ImageList.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

// What one position shows, as the tables of the layouts give it.
struct Btn {
    // The defaults describe a blank, hidden button with no key, which is what kDesign stands for.
    // Helpers such as untouched() and separator() therefore only need to name the fields that
    // differ.
    QString key, caption, tip;
    int image = 0;
    int style = 0;
    QString tag;
    int value = 0;
    bool visible = false;
    // The defaulted comparison covers all eight members, so one EXPECT_EQ on a Btn also catches a
    // wrong tag or value, not only a wrong caption. A member added here joins the comparison by
    // itself, but buttons() and PrintTo() must then be extended by hand.
    bool operator==(const Btn&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup when a comparison of two Btn fails.
// It has to stay in the namespace of Btn; otherwise a failure would print raw bytes instead of the
// fields.
void PrintTo(const Btn& b, std::ostream* os)
{
    *os << "{key \"" << b.key.toStdString() << "\", caption \"" << b.caption.toStdString() << "\", tip \""
        << b.tip.toStdString() << "\", image " << b.image << ", style " << b.style << ", tag \"" << b.tag.toStdString()
        << "\", value " << b.value << ", visible " << b.visible << "}";
}

ui::Toolbar& bar()
{
    return *frmMDI->Toolbar1;
}

// Reads the live toolbar into plain values, so that a later call to Set_Toolbar cannot change a
// list taken earlier. Toolbar positions count from 1 and the vector from 0: position p is found at
// index p - 1, for example the button at position 3 at index 2.
QVector<Btn> buttons()
{
    QVector<Btn> out;
    for (int i = 1; i <= 29; ++i) {
        const ui::ToolbarButton& b = bar().Buttons(i);
        // Btn is filled as an aggregate, so the order of these calls must match the order of its
        // members. Swapping two calls of the same type, such as Image and Style, would still
        // compile.
        out.append({b.Key(), b.Caption(), b.ToolTipText(), b.Image(), b.Style(), b.Tag(), b.Value(), b.Visible()});
    }
    return out;
}

// The expected list must hold 29 entries, since the loop indexes it without looking at its size.
// EXPECT_EQ rather than ASSERT_EQ lets one run report each position that differs.
void expectButtons(const QVector<Btn>& expected)
{
    const QVector<Btn> actual = buttons();
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(actual[i], expected[i]) << "position " << i + 1;
}

// A position the layout leaves alone: the reset's temporary key, hidden.
Btn untouched(int position, int style = 0)
{
    // The key is "a " plus the position, so untouched(21) expects "a 21". The tooltip is expected
    // empty, which only holds when no earlier layout has written to that position; tests that
    // switch between layouts compare key and visibility alone for this reason.
    return {QStringLiteral("a ") + QString::number(position), {}, {}, 0, style, {}, 0, false};
}

// A separator keeps the temporary key of its position and differs from an untouched button in two
// ways: it has style 3 and it is visible. Position 6 gives key "a 6", style 3, visible.
Btn separator(int position)
{
    return {QStringLiteral("a ") + QString::number(position), {}, {}, 0, 3, {}, 0, true};
}

// Positions 28 and 29 as the window made them.
const Btn kDesign{};

// --- menu snapshots ---------------------------------------------------------

using menusnapshot::Item;
using menusnapshot::Menus;
using menusnapshot::menus;

// Walks the expected snapshot, so an item that exists only in the actual menus is not looked at.
// The tests derive the expected snapshot from one taken before the call, which means items a
// layout should leave alone are checked for having stayed the same.
void expectMenus(const Menus& expected)
{
    const Menus actual = menus();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const Item& a = actual.value(it.key());
        const Item& e = it.value();
        EXPECT_EQ(a.enabled, e.enabled) << it.key().toStdString() << " enabled";
        EXPECT_EQ(a.visible, e.visible) << it.key().toStdString() << " visible";
        EXPECT_EQ(a.checked, e.checked) << it.key().toStdString() << " checked";
        EXPECT_EQ(a.caption, e.caption) << it.key().toStdString() << " caption";
    }
}

// Changes the caller's map in place. The index operator adds an entry for a name it does not find,
// so the names must be spelled exactly as the snapshot has them.
void enable(Menus& m, const QStringList& names, bool on)
{
    for (const QString& n : names)
        m[n].enabled = on;
}

// These items switch as a group: the normal layout turns them all on, and an editing layout turns
// them all off and then gives back the one that belongs to the edited kind.
const QStringList kCreateItems = {"mnuLine", "mnuFlaeche", "mnuFigur", "mnuBildEintrag", "mnuTextEintrag", "mnuSymbol",
                                  "mnuScale"};
// The opposite group: off in the normal layout, on while an entry is edited. The expectation
// functions set the whole group first and then correct single items such as mnuObjVis or mnuAdd,
// so the corrections have to follow the group call.
const QStringList kEntryItems = {"mnuRfLine", "mnuObjVis", "mnuObjActiv", "mnuDelEintrg", "mnuFront", "mnuBack",
                                 "mnuEintrDupl", "mnuEintrCopy", "mnuMark", "mnuAdd"};

// --- the normal layout, from its two tables ------------------------------------

enum Shown { Always, Flag, VisJa, ActJa, Marked };

struct NormalRow {
    // A null key marks a separator; normalLayout() then ignores the other texts of the row. The
    // strings are UTF-8 and go through QString::fromUtf8, which keeps the umlauts intact.
    const char* key;
    const char* caption;
    const char* tip;
    int image;
    int style;
    const char* tag;
    // Selects the visibility rule in normalLayout(): fixed, following the flag, following the
    // state of mnuObjVisJa, or needing marked entries as well as the flag.
    Shown shown;
};

// Positions 1 to 27 of the normal layout with the table window minimised;
// the separators at 6 and 15 are written apart.
const NormalRow kNormal[] = {
    {"Map", "Karte", "Karte neu zeichnen", 1, 0, "", Always},
    {"Tbl", "Tabelle", "Tabelle der Karteneinträge    einblenden", 2, 0, "Off", Flag},
    {"SAV", "Sichern", "  Karteneinträge sichern", 3, 0, "", Flag},
    {"Excel", "Excel", "Karteneinträge exportieren --> Excel", 4, 0, "", Flag},
    {"Daten", "Daten", "Text aus einem Dokument in die Karte kopieren", 5, 0, "", Flag},
    {nullptr, nullptr, nullptr, 0, 3, "", Always},
    {"Linie", "Linie", "Linie zeichnen", 6, 0, "", Flag},
    {"Fl", "Fläche", "Fläche entwerfen", 7, 0, "", Flag},
    {"Fd", "Digi", "Fläche digitalisieren", 8, 0, "", Flag},
    {"Fig", "Figur", "Figur entwerfen", 9, 0, "", Flag},
    {"Bild", "Bild", "Bild in die Karte einfügen", 10, 0, "", Flag},
    {"Text", "Text", "Text in die Karte einfügen", 11, 0, "", Flag},
    {"Symb", "Symbol", "Symbol in die Karte einfügen", 12, 0, "", Flag},
    {"Scale", "Skala", "Maßstab in die Karte einfügen", 14, 0, "", Flag},
    {nullptr, nullptr, nullptr, 0, 3, "", Always},
    {"Farbe", "Farbe", "Farbe für den aktuellen Karteneintrag auswählen", 15, 0, "", Flag},
    {"Vis", "Ein", "unsichtbare Karteneinträge einblenden", 32, 0, "Ein", VisJa},
    {"Akt", "Aktiv", "inaktive Objekte aktivieren", 43, 0, "Nak", ActJa},
    {"Lupe", "Lupe", "Zoomen - Skala: rechte Maustaste", 19, 5, "aus", Flag},
    {"rechts", "rechts", "markierte Einträge rechtsbündig ausrichten ", 20, 0, "", Marked},
    {"links", "links", "markierte Einträge linksbündig ausrichten ", 21, 0, "", Marked},
    {"oben", "oben", "markierte Einträge oben ausrichten ", 22, 0, "", Marked},
    {"unten", "unten", "markierte Einträge unten ausrichten ", 23, 0, "", Marked},
    {"gleich", "gleich", "vertikalen Abstand ausgleichen ", 24, 0, "", Marked},
    {"Gruppe", "Gruppe", "markierte Einträge  einer Gruppe zuordnen", 25, 0, "", Marked},
    {"MarkDel", "löschen", "Alle markierten Einträge löschen", 26, 0, "", Marked},
    {"unmark", "zurück", "Markierung rückgängig", 27, 0, "", Marked},
};

// Builds the expected 29 positions from kNormal. With flag false, nothing marked and visJa false
// only 1, 6 and 15 are visible. With flag true and three marked entries, positions 20 to 27 are
// visible too.
QVector<Btn> normalLayout(bool flag, int marked, bool visJa)
{
    QVector<Btn> out;
    for (int i = 0; i < 27; ++i) {
        const NormalRow& r = kNormal[i];
        const int position = i + 1;
        if (!r.key) {
            out.append(separator(position));
            continue;
        }
        // With exactly one marked entry nothing is aligned: 20 stays a separator.
        if (marked == 1 && position >= 20 && position <= 24) {
            // Only 20 to 24 leave the table here. Positions 25 to 27 still go through the Marked
            // rule below, so with the flag set and one marked entry the group, delete and unmark
            // buttons do appear.
            out.append(position == 20 ? separator(20) : untouched(position));
            continue;
        }
        bool visible = true;
        // VisJa does not look at the flag: position 17 shows even without a map when mnuObjVisJa
        // is enabled, which the case NoMapHiddenEntries covers. ActJa is expected hidden whatever
        // the arguments are.
        switch (r.shown) {
        case Always: visible = true; break;
        case Flag: visible = flag; break;
        case VisJa: visible = visJa; break;
        case ActJa: visible = false; break;
        case Marked: visible = flag && marked > 0; break;
        }
        out.append({QString::fromUtf8(r.key), QString::fromUtf8(r.caption), QString::fromUtf8(r.tip), r.image, r.style,
                    QString::fromUtf8(r.tag), 0, visible});
    }
    // The table ends at position 27. These two blank buttons bring the list to the 29 entries that
    // expectButtons() reads.
    out.append(kDesign);
    out.append(kDesign);
    return out;
}

// Takes the snapshot by value and turns it into the expected state after the normal layout. Items
// not named here keep their earlier state and are compared as such.
Menus normalMenus(Menus m, int marked)
{
    enable(m, kCreateItems, true);
    m["mnuSchrift"].visible = false;
    const bool visJa = m["mnuObjVisJa"].enabled;
    enable(m, kEntryItems, false);
    // mnuObjVis was just switched off with its group and now takes over the state of mnuObjVisJa.
    // Placed before the group call, this line would have no effect.
    m["mnuObjVis"].enabled = visJa;
    m["mnuEigenschaften"].enabled = false;
    // Needs exactly one marked entry, while mnuAdd below needs at least one. With three marked
    // entries mnuMarked is off and mnuAdd is on; with none both are off.
    m["mnuMarked"].enabled = marked == 1;
    // Marked entries can be assigned without an active one.
    m["mnuAdd"].enabled = marked > 0;
    m["mnuCalc"].enabled = true;
    m["mnuFl_Digi"].enabled = true;
    return m;
}

// --- the text, symbol and picture layouts, from their tables ----------------------

QVector<Btn> entryLayout(int mode)
{
    // Mode 1 is the text layout and mode 6 the symbol layout; any other value is treated as the
    // picture layout, which the tests call with 5. The word goes into most tooltips, so the three
    // layouts share the rows from position 4 on.
    const QString word = mode == 1 ? "Texteintrag" : mode == 6 ? "Symbol" : "Bildeintrag";
    QVector<Btn> out;
    // The Ok button is the only one of the layout expected with value 1. Its picture is the one
    // the create button of the same kind has in kNormal: 11 for text, 12 for symbol, 10 for
    // picture.
    if (mode == 1)
        out.append({"Ok", "Ok", "Bearbeitung des Texteintrags beenden", 11, 0, "", 1, true});
    else if (mode == 6)
        out.append({"Ok", "Ok", "Bearbeitung des Symbols beenden", 12, 0, "", 1, true});
    else
        out.append({"Ok", "Ok", "Bildbearbeitung beenden", 10, 0, "", 1, true});
    // In the picture layout position 3's neighbour still receives its key and image but stays
    // hidden and without texts. It is therefore not an untouched() position, whose key would be "a
    // 2".
    if (mode == 1)
        out.append({"Schrift", "Schrift", "Schriftart und Schriftgröße", 13, 0, "", 0, true});
    else if (mode == 6)
        out.append({"Schrift", "Symbol", "Zeichen und Symbolgröße", 13, 0, "", 0, true});
    else
        out.append({"Schrift", "", "", 13, 0, "", 0, false});
    out.append({"Farbe", "Farbe",
                mode == 1 ? "Farbe für Vordergrund, Hintergrund (und Rahmen)" : "Farbe für Bildrahmen", 15, 0, "", 0,
                true});
    out.append({"Rahmen", "Rahmen", "Rahmen um den aktuellen Karteneintrag" + word + " zeichnen", 38, 0, "", 0, true});
    out.append(separator(5));
    out.append({"Vis", "Aus", word + " ausblenden ", 32, 0, "Aus", 0, true});
    out.append({"Akt", "Aktiv", word + " de-aktivieren", 42, 0, "Akt", 0, true});
    out.append({"Del", "Löschen", word + " löschen", 33, 0, "", 0, true});
    out.append(separator(9));
    out.append({"vor", "Vor", word + " nach vorne setzen", 17, 0, "", 0, true});
    out.append({"back", "Hinter", word + " nach hinten setzen", 18, 0, "", 0, true});
    out.append(separator(12));
    out.append({"Dupl", "Duplikat", word + " duplizieren", 34, 0, "", 0, true});
    out.append({"Cpy", "Kopie", word + " Eintrag kopieren", 35, 0, "", 0, true});
    out.append(separator(15));
    out.append({"Rfline", "Fußpkt", "Bezugspunkt zum " + word + " setzen oder ändern", 39, 0, "", 0, true});
    out.append({"Mark", "Mark", word + " markieren", 40, 0, "", 0, true});
    out.append(separator(18));
    out.append({"Lupe", "Lupe", "Zoomen - Skala: rechte Maustaste", 19, 5, "aus", 0, true});
    // The layout's own buttons end with the magnifier at 19. The remaining positions up to 27 must
    // be hidden and carry their temporary keys, so no button of a longer layout may survive there.
    for (int position = 20; position <= 27; ++position)
        out.append(untouched(position));
    out.append(kDesign);
    out.append(kDesign);
    return out;
}

// Turns the snapshot from before the call into the state expected after a text, symbol or picture
// layout. The create group goes off first and the item of the edited kind comes back on
// afterwards; in the other order it would be lost.
Menus entryMenus(Menus m, int mode)
{
    enable(m, kCreateItems, false);
    m[mode == 1 ? "mnuTextEintrag" : mode == 6 ? "mnuSymbol" : "mnuBildEintrag"].enabled = true;
    // The font item shows for text and symbol but not for pictures, which matches the hidden
    // button at position 2 of the picture layout.
    m["mnuSchrift"].visible = mode != 5;
    enable(m, kEntryItems, true);
    m["mnuEigenschaften"].enabled = false;
    m["mnuMarked"].enabled = false;
    m["mnuCalc"].enabled = true;
    return m;
}

// Panel 1 takes the kind of the edited entry and panel 2 its name followed by "bearbeiten". Panel
// 3 is expected empty after a completed editing layout.
QStringList panels()
{
    return {frmMDI->InfoBar->panelText(1), frmMDI->InfoBar->panelText(2), frmMDI->InfoBar->panelText(3)};
}

using redrawfixture::Row;

// Only the entry text and the type vary between tests; the other columns hold fixed values. The
// text is a QVariant so that a test can pass a null, which an empty QString would not express in
// the same way.
Row entry(const QVariant& eintrag, int typ)
{
    return {QStringLiteral("Text1"), eintrag, QStringLiteral("Arial"), 10, 0, 15, 0, 100, 100, 0, 0, typ};
}

// The main window in its design state with an entry table whose current row
// is an entry of the given text and type; the table window is minimised.
void openRow(const QVariant& eintrag = QStringLiteral("Wald"), int typ = 0)
{
    // No hidden entries, as the main window's start leaves it.
    frmMDI->mnuObjVisJa->setEnabled(false);
    redrawfixture::openEntryTable({redrawfixture::header(), entry(eintrag, typ)});
    // The entry is the last row, after the header, and becomes the current one here. Tests that
    // need a state without a current row call MoveNext once after openRow(), which steps past the
    // end.
    doc::rsMapData.MoveLast();
}

// --- the table of calls -------------------------------------------------------------

struct LayoutCase {
    // Becomes the last part of the test name, so it must be unique within the suite and hold only
    // characters that GoogleTest accepts in names.
    const char* name;
    bool flag;
    qint16 mode;
    int marked;
    bool visJa;
};

class ToolbarLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Runs one call of Set_Toolbar per case and compares buttons, menus, panels and tag with the
// expectation built from the same arguments.
TEST_P(ToolbarLayouts, PositionsPanelsAndMenusFollowTheTables)
{
    const LayoutCase& c = GetParam();
    openRow();
    mapview::nMarkedCount = c.marked;
    // Must be set before the snapshot below, because normalMenus() reads the expected state of
    // mnuObjVis from the mnuObjVisJa entry of that snapshot.
    frmMDI->mnuObjVisJa->setEnabled(c.visJa);
    const Menus before = menus();
    const QStringList panelsBefore = panels();

    mainwindow::Set_Toolbar(c.flag, c.mode);

    // Set_Toolbar reports its errors through a message box, so an empty list shows that no step of
    // the layout failed.
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    // The normal layout leaves the panels as they were, so they are compared with the earlier
    // texts. The editing layouts write all three, and their tag equals the text of panel 1.
    if (c.mode == 0) {
        expectButtons(normalLayout(c.flag, c.marked, c.visJa));
        expectMenus(normalMenus(before, c.marked));
        EXPECT_EQ(panels(), panelsBefore);
        EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    } else {
        expectButtons(entryLayout(c.mode));
        expectMenus(entryMenus(before, c.mode));
        const QString kind = c.mode == 1 ? "Text" : c.mode == 6 ? "Symbol" : "Bild";
        EXPECT_EQ(panels(), QStringList({kind, QStringLiteral("Wald bearbeiten"), QString()}));
        EXPECT_EQ(mainwindow::toolbarTag(), kind);
    }
}

// The lambda turns each case name into the test suffix, giving for example
// Calls/ToolbarLayouts.PositionsPanelsAndMenusFollowTheTables/NoMap. The first six cases use mode
// 0, the last three an editing mode with the flag set.
INSTANTIATE_TEST_SUITE_P(Calls, ToolbarLayouts,
                         ::testing::Values(LayoutCase{"NoMap", false, 0, 0, false},
                                           LayoutCase{"MapNoneMarked", true, 0, 0, false},
                                           LayoutCase{"MapOneMarked", true, 0, 1, false},
                                           LayoutCase{"MapThreeMarked", true, 0, 3, false},
                                           LayoutCase{"NoMapHiddenEntries", false, 0, 0, true},
                                           LayoutCase{"NoMapOneMarked", false, 0, 1, false},
                                           LayoutCase{"Text", true, 1, 0, false},
                                           LayoutCase{"Symbol", true, 6, 0, false},
                                           LayoutCase{"Picture", true, 5, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Toolbar, EditModesWithoutTheFlagBuildTheNormalLayout)
{
    openRow();
    for (const qint16 mode : {1, 5, 6, 2, 3, 4}) {
        // Each turn starts from a tag that is not the normal one. The "Norm" found afterwards must
        // then come from this call and not from the turn before, and the shortcut for a normal
        // layout already shown does not apply.
        mainwindow::setToolbarTag(QStringLiteral("Text"));
        mainwindow::Set_Toolbar(false, mode);
        EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm")) << mode;
        expectButtons(normalLayout(false, 0, false));
    }
}

// The toolbar refuses a key that another button already has, so a layout has to free the old keys
// before it hands out its own. Going through the layouts in turn shows that keys common to
// several, such as "Farbe" or "Lupe", never meet.
TEST(Toolbar, LayoutsInTurnNeverShareAKey)
{
    openRow();
    // The sequence includes steps from the normal layout to an editing one, between editing
    // layouts, and back. It must end with mode 1, because the comparison after the loop expects
    // entryLayout(1).
    for (const qint16 mode : {0, 1, 6, 5, 0, 5, 1}) {
        mainwindow::Set_Toolbar(true, mode);
        QStringList keys;
        // Blank keys are left out since positions 28 and 29 both have one. Any other key that
        // occurs twice makes the set smaller than the list.
        for (const Btn& b : buttons())
            if (!b.key.isEmpty())
                keys.append(b.key);
        EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size()) << "after mode " << mode;
    }
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    // The tooltips of earlier layouts stay on the positions left alone.
    const QVector<Btn> expected = entryLayout(1);
    const QVector<Btn> actual = buttons();
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(actual[i].key, expected[i].key) << "position " << i + 1;
        EXPECT_EQ(actual[i].visible, expected[i].visible) << "position " << i + 1;
    }
}

TEST(Toolbar, TableShownGivesTagOnAndTheHideTooltip)
{
    openRow();
    // The window state has to be set before the call, as the layout reads it while it builds
    // position 2. kNormal describes the minimised case, so the other tag and tooltip are checked
    // here.
    ui::setWindowState(::Tbl.get(), ui::vbNormal);
    mainwindow::Set_Toolbar(true, 0);
    EXPECT_EQ(bar().Buttons(2).Tag(), QStringLiteral("On"));
    EXPECT_EQ(bar().Buttons(2).ToolTipText(), QStringLiteral("Tabelle der Karteneinträge    ausblenden "));
}

// When the tag already says the normal layout is shown, Set_Toolbar skips the buttons but still
// updates menu items. The test changes several things the buttons depend on, calls once with the
// tag kept and once with the tag cleared, and compares.
TEST(Toolbar, NormalLayoutShownIsNotRebuiltUntilTheTagChanges)
{
    openRow();
    ui::setWindowState(::Tbl.get(), ui::vbNormal);
    mainwindow::Set_Toolbar(true, 0);
    // A marker: a rebuild would write "Sichern" over it. As long as "gemerkt" is still there, the
    // buttons were not built again.
    bar().Buttons(3).setCaption(QStringLiteral("gemerkt"));
    ui::setWindowState(::Tbl.get(), ui::vbMinimized);
    frmMDI->mnuObjVisJa->setEnabled(true);
    frmMDI->mnuTextEintrag->setVisible(false);
    frmMDI->mnuAdd->setEnabled(true);
    mainwindow::Set_Toolbar(true, 0);
    EXPECT_EQ(bar().Buttons(3).Caption(), QStringLiteral("gemerkt"));
    // The table window is minimised by now, so a rebuild would give "Off". The old tag and
    // tooltip, and the hidden position 17 although mnuObjVisJa is enabled, show the same skip from
    // other sides.
    EXPECT_EQ(bar().Buttons(2).Tag(), QStringLiteral("On"));
    EXPECT_EQ(bar().Buttons(2).ToolTipText(), QStringLiteral("Tabelle der Karteneinträge    ausblenden "));
    EXPECT_FALSE(bar().Buttons(17).Visible());
    // Only the create items of the object menu are put back.
    EXPECT_TRUE(frmMDI->mnuTextEintrag->Visible());
    // mnuAdd was switched on by hand above and is off again, so the menus are updated even when
    // the buttons are skipped.
    EXPECT_FALSE(frmMDI->mnuAdd->Enabled());

    // Clearing the tag is the way to force a full build. The same call now picks up the changed
    // window state and the enabled mnuObjVisJa.
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    EXPECT_EQ(bar().Buttons(3).Caption(), QStringLiteral("Sichern"));
    EXPECT_EQ(bar().Buttons(2).Tag(), QStringLiteral("Off"));
    EXPECT_EQ(bar().Buttons(2).ToolTipText(), QStringLiteral("Tabelle der Karteneinträge    einblenden"));
    EXPECT_TRUE(bar().Buttons(17).Visible());
}

// Calls the full build twice with the same result and counts the change events the button widgets
// receive the second time. The count must be zero, so a rebuild may only touch a widget where
// something really differs.
TEST(Toolbar, ARebuildToTheSameLayoutTouchesNoWidget)
{
    openRow();
    frmMDI->show();
    mainwindow::Set_Toolbar(true, 0);
    // Delivers the events still waiting from showing the window and from the first build. Without
    // this they would arrive later and be counted as if the second build had caused them.
    QApplication::processEvents();
    // Counts what the widgets are told to change.
    struct Counter : QObject {
        int events = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            switch (e->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ToolTipChange:
            case QEvent::EnabledChange:
            case QEvent::LayoutRequest:
                ++events;
                break;
            default:
                break;
            }
            // Returning false passes the event on to the widget, so counting does not alter its
            // behaviour.
            return false;
        }
    } counter;
    for (int i = 1; i <= 29; ++i)
        bar().Buttons(i).widget()->installEventFilter(&counter);
    // Without clearing the tag the second call would take the shortcut and the test would pass
    // without any button having been rebuilt.
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    // Layout requests are posted, not sent at once. They have to be delivered before the counter
    // is read, otherwise they would be missed.
    QApplication::processEvents();
    EXPECT_EQ(counter.events, 0);
}

// With alignment 3 or 4 the captions must be blank after any call, while keys stay. The first
// check at position 1 makes sure that captions were there before the toolbar was turned upright.
TEST(Toolbar, UprightToolbarHasNoCaptionsAfterAnyCall)
{
    openRow();
    mainwindow::Set_Toolbar(true, 0);
    EXPECT_EQ(bar().Buttons(1).Caption(), QStringLiteral("Karte"));
    frmMDI->setToolbarAlign(3);
    // The shortcut of the normal layout too.
    for (const qint16 mode : {0, 1, 6, 5, 0, 7}) {
        // In the first turn the normal layout is already shown, so its buttons are not rebuilt and
        // the blanking must happen outside the build. Mode 7 builds no layout either and still has
        // to leave the captions blank.
        mainwindow::Set_Toolbar(true, mode);
        for (int i = 1; i <= 29; ++i)
            EXPECT_EQ(bar().Buttons(i).Caption(), QString()) << "mode " << mode << " position " << i;
    }
    frmMDI->setToolbarAlign(4);
    mainwindow::Set_Toolbar(true, 1);
    EXPECT_EQ(bar().Buttons(1).Caption(), QString());
    EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Ok"));
}

// A mode that has no layout must not change buttons, tag or menus. What remains of the call is
// shown one by one: the image list is set again, and captions are blanked when the toolbar is
// upright.
TEST(Toolbar, OtherModesOnlyGiveBackThePicturesAndBlankUprightCaptions)
{
    openRow();
    mainwindow::Set_Toolbar(true, 1);
    const QVector<Btn> shown = buttons();
    const Menus menusBefore = menus();
    for (const qint16 mode : {7, -1}) {
        // Takes the pictures away before each call, so that finding ImageList1 afterwards proves
        // that this call assigned it.
        bar().setImageList(nullptr);
        mainwindow::Set_Toolbar(true, mode);
        EXPECT_EQ(bar().imageList(), frmMDI->ImageList1);
        EXPECT_EQ(buttons(), shown);
        EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Text"));
        expectMenus(menusBefore);
    }
    frmMDI->setToolbarAlign(3);
    mainwindow::Set_Toolbar(true, 7);
    EXPECT_EQ(bar().Buttons(1).Caption(), QString());
    EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Ok"));
}

// --- the curve button and the polygon tail ----------------------------------------------

struct TailCase {
    // The type of the current row drives the expectations in the other fields, unless currentRow
    // is false. In the last case the type is 16, yet neither the grid-square tail nor the plain
    // visibility button is expected, because no row is there to be read.
    int typ;
    bool currentRow;
    const char* curveTip;
    const char* cornerCaption;
    bool hidden;  // the visibility button shows "Ein"
    bool gridSquare;
};

// A case and the last own position of the layout: 8 area, 9 line, 7 figure.
class PolygonTail : public ::testing::TestWithParam<std::tuple<TailCase, int>> {};

// Calls the building steps directly instead of going through Set_Toolbar, so each row type can be
// combined with each starting position of the tail.
TEST_P(PolygonTail, CurveButtonAndTailAsTheLayoutsCallThem)
{
    const TailCase& c = std::get<0>(GetParam());
    const int lastOwn = std::get<1>(GetParam());
    const QString name = QStringLiteral("Flaeche3");
    openRow(QStringLiteral("Wiese"), c.typ);
    {
        if (!c.currentRow)
            doc::rsMapData.MoveNext();
        // The tail's tooltips begin with this name, for example "Flaeche3 löschen", so it must be
        // set before the steps below run.
        entries::strPunkttabelle = name;
        mainwindow::ToolbarCall call(true, 2);
        call.entryFlag = true;
        // The order matters: the reset gives the positions their temporary keys and hides them,
        // the curve button then fills position 3, and the tail goes on behind call.position. A
        // reset after either step would remove its buttons again.
        mainwindow::Reset_Toolbar(call);
        mainwindow::Set_CurveButton(call);
        // Tells the tail which position was filled last; it starts one further on. With 8 the
        // first separator lands on 9, the visibility button on 10 and the magnifier on 20; with 9
        // the magnifier is on 21, with 7 on 19.
        call.position = lastOwn;
        mainwindow::polygonTail(call);
        EXPECT_TRUE(testenv::host().shown().isEmpty());

        const Btn curve = {"Curve", "Kurve", c.curveTip, 41, 0, "", 0, true};
        EXPECT_EQ(buttons()[2], curve);
        // The area menu and the line menu each have a corner item, and both get the same caption
        // no matter which kind is being edited.
        EXPECT_EQ(frmMDI->mnuFlSplines->Caption(), QString::fromUtf8(c.cornerCaption));
        EXPECT_EQ(frmMDI->mnuLnSplines->Caption(), QString::fromUtf8(c.cornerCaption));

        // Since the vector counts from 0, shown[p] is position p + 1, the first one behind the
        // layout's own buttons.
        const int p = lastOwn;
        const QVector<Btn> shown = buttons();
        EXPECT_EQ(shown[p], separator(p + 1));
        const Btn vis = c.hidden ? Btn{"Vis", "Ein", name + " einblenden", 32, 0, "Ein", 0, true}
                                 : Btn{"Vis", "Aus", name + " ausblenden ", 32, 0, "Aus", 0, true};
        EXPECT_EQ(shown[p + 1], vis);
        EXPECT_EQ(shown[p + 2], (Btn{"Akt", "Aktiv", name + " de-aktivieren", 42, 0, "Akt", 0, true}));
        EXPECT_EQ(shown[p + 3], (Btn{"Del", "Löschen", name + " löschen", 33, 0, "", 0, true}));
        // For a grid square the tail ends with the delete button. With 8 own positions that is
        // position 12, so 13 to 27 must be untouched; ordering, duplicating, copying and the
        // magnifier are not offered.
        if (c.gridSquare) {
            for (int i = p + 5; i <= 27; ++i)
                EXPECT_EQ(shown[i - 1], untouched(i)) << "position " << i;
            return;
        }
        EXPECT_EQ(shown[p + 4], separator(p + 5));
        EXPECT_EQ(shown[p + 5], (Btn{"vor", "Vor", name + " nach vorne setzen", 17, 0, "", 0, true}));
        EXPECT_EQ(shown[p + 6], (Btn{"back", "Hinter", name + " nach hinten setzen", 18, 0, "", 0, true}));
        EXPECT_EQ(shown[p + 7], separator(p + 8));
        EXPECT_EQ(shown[p + 8], (Btn{"Dupl", "Duplikat", name + " duplizieren", 34, 0, "", 0, true}));
        EXPECT_EQ(shown[p + 9], (Btn{"Cpy", "Kopie", name + " kopieren", 35, 0, "", 0, true}));
        EXPECT_EQ(shown[p + 10], separator(p + 11));
        EXPECT_EQ(shown[p + 11], (Btn{"Lupe", "Lupe", "Zoomen - Skala: rechte Maustaste", 19, 5, "aus", 0, true}));
        // The whole tail takes twelve positions, so the first free one is p + 13, which is 21 for
        // an area.
        for (int i = p + 13; i <= 27; ++i)
            EXPECT_EQ(shown[i - 1], untouched(i)) << "position " << i;
    }
}

constexpr const char* kRound = "aktuelles Polygon als Kurve abrunden";
constexpr const char* kAngular = "Ecken und Kanten des aktuellen Polygons zeichnen";

// Eight rows times three starting positions give 24 tests. Among the rows with a current entry
// only type 4 gets the rounding texts; -4 and 104 get the angular ones, so neither the sign nor an
// added hundred is stripped before the comparison.
INSTANTIATE_TEST_SUITE_P(Types, PolygonTail,
                         ::testing::Combine(::testing::Values(TailCase{4, true, kRound, "Kanten abrunden", false, false},
                                           TailCase{40, true, kAngular, "Kanten eckig", false, false},
                                           TailCase{104, true, kAngular, "Kanten eckig", false, false},
                                           TailCase{-4, true, kAngular, "Kanten eckig", true, false},
                                           TailCase{16, true, kAngular, "Kanten eckig", false, true},
                                           TailCase{116, true, kAngular, "Kanten eckig", false, true},
                                           TailCase{216, true, kAngular, "Kanten eckig", false, true},
                                           TailCase{16, false, kRound, "Kanten abrunden", true, false}),
                                            ::testing::Values(8, 9, 7)));

// --- the area, line and figure layouts, from their tables ------------------------------------

constexpr const char* kRoundTip = "aktuelles Polygon als Kurve abrunden";
constexpr const char* kAngularTip = "Ecken und Kanten des aktuellen Polygons zeichnen";

// Compares the exact values, so a type such as 121 or a negative one is not a grid square and
// receives the whole tail.
bool isGridSquare(int typ)
{
    return typ == 16 || typ == 116 || typ == 216;
}

// Positions 1 to 29 of the area (2), line (3) and figure (4) layouts, the
// polygon tail included; name is the point-table name the tooltips carry.
QVector<Btn> polygonLayout(int mode, int typ, const QString& name)
{
    // The own buttons come first, 8 for an area, 9 for a line and 7 positions for a figure, and
    // the tail is placed relative to their number. Adding a button to one of the branches
    // therefore shifts the tail of that layout.
    QVector<Btn> out;
    const Btn curve = {"Curve", "Kurve", typ == 4 ? kRoundTip : kAngularTip, 41, 0, "", 0, true};
    if (mode == 2) {
        out.append({"Ok", "Ok", "Bearbeitung beenden: " + name, 7, 0, "", 1, true});
        out.append({"Fill", "Füllen", "Fläche " + name + " füllen", 36, 0, "", 0, true});
        out.append(curve);
        out.append({"Farbe", "Farbe", "Farben für die Fläche " + name + " auswählen", 15, 0, "", 0, true});
        out.append({"Breite", "Breite", "Linienbreite festlegen", 16, 0, "", 0, true});
        out.append({"PKorr", "Korr.", "Polygon korrigieren", 29, 0, "", 0, true});
        out.append({"FlBez", "Name", "Bezeichnung für " + name + "ein-/ausblenden -", 30, 0, "", 0, true});
        out.append({"FlCalc", "Calc.", "Flächengröße und -umfang berechnen", 31, 0, "", 0, true});
    } else if (mode == 3) {
        out.append({"Ok", "Ok", "Bearbeitung beenden: " + name, 6, 0, "", 1, true});
        out.append({"LnStil", "Stil", "Stilart der Linie", 28, 0, "", 0, true});
        out.append(curve);
        out.append({"LnEnd", "Endpkt", "Linienendpunkte gestalten", 37, 0, "", 0, true});
        out.append({"Farbe", "Farbe", "Farbe der Linie auswählen", 15, 0, "", 0, true});
        out.append({"Breite", "Breite", "Breite der Linie festlegen", 16, 0, "", 0, true});
        out.append({"LnKorr", "Korr.", "Polygon korrigieren", 29, 0, "", 0, true});
        out.append({"LnBez", "Name", "Bezeichnung für " + name + "ein-/ausblenden -", 30, 0, "", 0, true});
        out.append({"LnCalc", "Calc.", "Linienlänge und -winkel berechnen", 31, 0, "", 0, true});
    } else {
        out.append({"Ok", "Ok", "Bearbeitung der Figur beenden", 9, 0, "", 1, true});
        out.append({"Fill", "Füllen", "Figur " + name + " füllen", 36, 0, "", 0, true});
        out.append({"Farbe", "Farbe", "Farben für die Figur " + name + " auswählen", 15, 0, "", 0, true});
        out.append({"Breite", "Breite", "Linienbreite festlegen", 16, 0, "", 0, true});
        // A figure has only four buttons of its own, but its tail still starts at position 8. The
        // gap from 5 to 7 stays hidden.
        for (int position = 5; position <= 7; ++position)
            out.append(untouched(position));
    }
    // Fixed before the tail is appended, because the keys of the separators depend on absolute
    // positions. For a line p is 9, so the separators are "a 10", "a 14", "a 17" and "a 20".
    const int p = out.size();
    out.append(separator(p + 1));
    // Zero counts as hidden here, just like a negative type. The test for a line without a current
    // row relies on this when it passes 0.
    out.append(typ <= 0 ? Btn{"Vis", "Ein", name + " einblenden", 32, 0, "Ein", 0, true}
                        : Btn{"Vis", "Aus", name + " ausblenden ", 32, 0, "Aus", 0, true});
    out.append({"Akt", "Aktiv", name + " de-aktivieren", 42, 0, "Akt", 0, true});
    out.append({"Del", "Löschen", name + " löschen", 33, 0, "", 0, true});
    if (!isGridSquare(typ)) {
        out.append(separator(p + 5));
        out.append({"vor", "Vor", name + " nach vorne setzen", 17, 0, "", 0, true});
        out.append({"back", "Hinter", name + " nach hinten setzen", 18, 0, "", 0, true});
        out.append(separator(p + 8));
        out.append({"Dupl", "Duplikat", name + " duplizieren", 34, 0, "", 0, true});
        out.append({"Cpy", "Kopie", name + " kopieren", 35, 0, "", 0, true});
        out.append(separator(p + 11));
        out.append({"Lupe", "Lupe", "Zoomen - Skala: rechte Maustaste", 19, 5, "aus", 0, true});
    }
    // Fills up to position 27 whatever the length so far: from 22 for a line, from 20 for a
    // figure, and from 12 for a grid square, whose tail stops at 11.
    while (out.size() < 27)
        out.append(untouched(out.size() + 1));
    out.append(kDesign);
    out.append(kDesign);
    return out;
}

// The menu items after the area, line or figure layout.
Menus polygonMenus(Menus m, int mode, int typ)
{
    // The groups are set first and then corrected per mode. mnuSchrift and mnuEigenschaften are
    // switched off here and come back only in some branches, so the branches have to stay below
    // these lines.
    enable(m, kCreateItems, false);
    m["mnuSchrift"].visible = false;
    enable(m, kEntryItems, true);
    m["mnuEigenschaften"].enabled = false;
    m["mnuMarked"].enabled = false;
    m["mnuCalc"].enabled = true;
    if (mode == 2) {
        m["mnuFlaeche"].enabled = true;
        // mnuFl_Digi goes off together with the draw item while an area is edited. normalMenus()
        // expects it on again, so returning to the normal layout has to undo this.
        enable(m, {"mnuFlDraw", "mnuFl_Digi"}, false);
        enable(m, {"mnuFill", "mnuFlSplines", "mnuFlKorr", "mnuFlTitle", "mnuFlTemplate"}, true);
        m["mnuSchrift"].visible = true;
    } else if (mode == 3) {
        m["mnuLine"].enabled = true;
        m["mnuLnDraw"].enabled = false;
        enable(m, {"mnuLnStil", "mnuLnSplines", "mnuLnKorr", "mnuLnTitle"}, true);
        m["mnuSchrift"].visible = true;
    } else {
        m["mnuFigur"].enabled = true;
        m["mnuFigDraw"].enabled = false;
        enable(m, {"mnuFigFill", "mnuFigKorr", "mnuEigenschaften"}, true);
        // The caption offers the opposite of the present state: types below 1 are hidden figures
        // and can be shown again, while others can be hidden. Only the hidden branch also enables
        // the item.
        if (typ < 1) {
            m["mnuObjVisNo"].enabled = true;
            m["mnuObjVisNo"].caption = "Figur wieder sichtbar machen";
        } else {
            m["mnuObjVisNo"].caption = "Figur unsichtbar machen (ausblenden)";
        }
    }
    // The marked entry elsewhere can still be assigned.
    enable(m, {"mnuMark", "mnuMarked", "mnuRfLine"}, false);
    // Matches the one marked entry that the test sets up. It has to follow the group calls above,
    // as mnuAdd belongs to kEntryItems.
    m["mnuAdd"].enabled = true;
    // The figure layout has no curve button and leaves both corner captions alone, so for mode 4
    // the values of the snapshot remain expected.
    if (mode != 4) {
        const char* corner = typ == 4 ? "Kanten abrunden" : "Kanten eckig";
        m["mnuFlSplines"].caption = corner;
        m["mnuLnSplines"].caption = corner;
    }
    return m;
}

struct PolygonCase {
    const char* name;
    qint16 mode;
    int typ;
    // For figures this text decides the name in the tooltips. For areas and lines the name comes
    // from the point table instead, and this text must not appear anywhere.
    const char* eintrag;
};

class PolygonLayouts : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonLayouts, PositionsPanelsAndMenusFollowTheTables)
{
    const PolygonCase& c = GetParam();
    const QString eintrag = QString::fromUtf8(c.eintrag);
    openRow(eintrag, c.typ);
    const QString pointTable = c.mode == 2 ? QStringLiteral("Flaeche3") : QStringLiteral("Linie2");
    // The figure layout is expected to replace the name by the entry text. Starting from "vorher"
    // makes a missing replacement visible, while for areas and lines the name must stay as set
    // here.
    entries::strPunkttabelle = c.mode == 4 ? QStringLiteral("vorher") : pointTable;
    // A marked entry elsewhere: the marking items stay off, "zuordnen" on.
    mapview::nMarkedCount = 1;
    const Menus before = menus();

    mainwindow::Set_Toolbar(true, c.mode);

    EXPECT_TRUE(testenv::host().shown().isEmpty());
    // The figure layout names the entry by its first 20 characters.
    const QString name = c.mode == 4 ? eintrag.left(20) : pointTable;
    EXPECT_EQ(entries::strPunkttabelle, name);
    expectButtons(polygonLayout(c.mode, c.typ, name));
    expectMenus(polygonMenus(before, c.mode, c.typ));
    // A grid square is named as one.
    const QString kind = c.mode == 2 ? "Polygon" : c.mode == 3 ? "Linie" : isGridSquare(c.typ) ? "Planquadrat" : "Figur";
    // Panel 2 shows a figure's full text, not the shortened name. For the entry with 21 characters
    // the tooltips lack the last one and the panel still has it.
    EXPECT_EQ(panels(), QStringList({kind, (c.mode == 4 ? eintrag : name) + " bearbeiten", QString()}));
    EXPECT_EQ(mainwindow::toolbarTag(), c.mode == 2 ? "Ply" : c.mode == 3 ? "Ln" : "Fig");
}

// The figure rows cover both sides of several rules: texts of 21 and 25 characters against the
// limit of 20, type 121 as an ordinary figure next to 116 as a grid square, and negative types for
// hidden entries.
INSTANTIATE_TEST_SUITE_P(Entries, PolygonLayouts,
                         ::testing::Values(PolygonCase{"Area", 2, 4, "Wiese"},
                                           PolygonCase{"HiddenArea", 2, -4, "Wiese"},
                                           PolygonCase{"SmoothLine", 3, 40, "Bach"},
                                           PolygonCase{"HiddenSmoothLine", 3, -40, "Bach"},
                                           PolygonCase{"LongFigure", 4, 20, "Rechteck am Waldrand!"},
                                           PolygonCase{"Figure25", 4, 20, "Magerrasen am Nordhang 12"},
                                           PolygonCase{"HiddenCircle", 4, -23, "Kreis"},
                                           PolygonCase{"MarkedSquare", 4, 121, "Quadrat"},
                                           PolygonCase{"GridSquare", 4, 16, "PLQ 4711"},
                                           PolygonCase{"MarkedGridSquare", 4, 116, "PLQ 4712"},
                                           PolygonCase{"DoublyMarkedGridSquare", 4, 216, "PLQ 4713"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caption depends on the row's type and not on the mode: type 4 gives "Kanten abrunden" in the
// area and in the line layout, and 104 gives "Kanten eckig" in both.
TEST(Toolbar, CornerItemsNameWhatTheCornerCommandWouldDo)
{
    for (const auto& [typ, caption] : {std::pair{4, "Kanten abrunden"}, std::pair{104, "Kanten eckig"}}) {
        openRow(QStringLiteral("Wiese"), typ);
        for (const qint16 mode : {2, 3}) {
            mainwindow::Set_Toolbar(true, mode);
            EXPECT_EQ(frmMDI->mnuFlSplines->Caption(), QString::fromUtf8(caption)) << typ << " mode " << mode;
            EXPECT_EQ(frmMDI->mnuLnSplines->Caption(), QString::fromUtf8(caption)) << typ << " mode " << mode;
        }
    }
}

// Without the flag the buttons are those of the normal layout, but the panels and the menu items
// specific to the requested mode are still written. The three calls follow one another without a
// reset between them.
TEST(Toolbar, EditModesWithoutTheFlagKeepTheirPanelsAndMenus)
{
    openRow(QStringLiteral("Acker am Bach"), 20);
    entries::strPunkttabelle = QStringLiteral("Flaeche7");
    mainwindow::Set_Toolbar(false, 2);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    expectButtons(normalLayout(false, 0, false));
    EXPECT_EQ(panels(), QStringList({"Polygon", "Flaeche7 bearbeiten", QString()}));
    // normalMenus() does not name this item, so what the area step switched off stays off.
    // mnuFl_Digi further down was switched off as well, but the normal layout turns it on again.
    EXPECT_FALSE(frmMDI->mnuFlDraw->Enabled());
    for (ui::MenuItem* item : {frmMDI->mnuFill, frmMDI->mnuFlSplines, frmMDI->mnuFlKorr, frmMDI->mnuFlTitle,
                               frmMDI->mnuFlTemplate})
        EXPECT_TRUE(item->Enabled()) << item->Name().toStdString();
    // The normal layout gives back what it reaches.
    EXPECT_TRUE(frmMDI->mnuFl_Digi->Enabled());

    mainwindow::Set_Toolbar(false, 3);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    // The line step takes the name from the point table, which still holds the value set at the
    // start. Only the figure step below replaces it by the text of the entry.
    EXPECT_EQ(panels(), QStringList({"Linie", "Flaeche7 bearbeiten", QString()}));
    EXPECT_FALSE(frmMDI->mnuLnDraw->Enabled());
    for (ui::MenuItem* item : {frmMDI->mnuLnStil, frmMDI->mnuLnSplines, frmMDI->mnuLnKorr, frmMDI->mnuLnTitle})
        EXPECT_TRUE(item->Enabled()) << item->Name().toStdString();

    mainwindow::Set_Toolbar(false, 4);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    expectButtons(normalLayout(false, 0, false));
    EXPECT_EQ(panels(), QStringList({"Figur", "Acker am Bach bearbeiten", QString()}));
    // The text has 13 characters and is therefore taken over uncut.
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Acker am Bach"));
    EXPECT_FALSE(frmMDI->mnuFigDraw->Enabled());
    EXPECT_TRUE(frmMDI->mnuFigFill->Enabled());
    EXPECT_EQ(frmMDI->mnuObjVisNo->Caption(), QStringLiteral("Figur unsichtbar machen (ausblenden)"));
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST(Toolbar, LineWithoutACurrentRowTakesTheBranchesWrittenFirst)
{
    openRow(QStringLiteral("Bach"), 40);
    doc::rsMapData.MoveNext();
    entries::strPunkttabelle = QStringLiteral("Linie2");
    mainwindow::Set_Toolbar(true, 3);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    // The branches of Typ 4 and of a hidden entry, and the whole tail.
    QVector<Btn> expected = polygonLayout(3, 0, QStringLiteral("Linie2"));
    // polygonLayout() with type 0 gives the hidden visibility button but also the angular tooltip.
    // Without a row the rounding branch is taken, so this one field is corrected. Both branches
    // together match no single type.
    expected[2].tip = QString::fromUtf8(kRoundTip);
    expectButtons(expected);
    // A line has nine buttons of its own, position 10 is the separator, and so the visibility
    // button stands at 11.
    EXPECT_EQ(bar().Buttons(11).Caption(), QStringLiteral("Ein"));
    EXPECT_EQ(frmMDI->mnuLnSplines->Caption(), QStringLiteral("Kanten abrunden"));
}

TEST(Toolbar, FigureWithoutACurrentRowTakesTheHiddenCaption)
{
    openRow(QStringLiteral("Kreis"), 23);
    doc::rsMapData.MoveNext();
    entries::strPunkttabelle = QStringLiteral("vorher");
    // Switched off first, because the hidden branch is expected to enable the item. Left on, the
    // check below could not tell whether the call did it.
    frmMDI->mnuObjVisNo->setEnabled(false);
    mainwindow::Set_Toolbar(true, 4);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    EXPECT_EQ(frmMDI->mnuObjVisNo->Caption(), QStringLiteral("Figur wieder sichtbar machen"));
    EXPECT_TRUE(frmMDI->mnuObjVisNo->Enabled());
    // There is no entry text to read, so the name from before the call remains.
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("vorher"));
    // The magnifier closes the whole tail and for a figure stands at 7 + 12 = 19. Finding it there
    // shows that the missing row was not taken for a grid square.
    EXPECT_EQ(bar().Buttons(19).Key(), QStringLiteral("Lupe"));
}

// Goes from the longer line layout to the shorter area layout, where position 21 would keep the
// line's magnifier if the reset missed it. Tooltips may remain from the line, so only keys and
// visibility are compared.
TEST(Toolbar, SwitchingLayoutsLeavesNothingBehind)
{
    openRow(QStringLiteral("Wiese"), 4);
    entries::strPunkttabelle = QStringLiteral("Linie2");
    mainwindow::Set_Toolbar(true, 3);
    entries::strPunkttabelle = QStringLiteral("Flaeche3");
    mainwindow::Set_Toolbar(true, 2);
    // The keys of the line are gone, and position 21 (the line's magnifier) is hidden.
    const QVector<Btn> shown = buttons();
    for (const Btn& b : shown)
        EXPECT_FALSE(b.key.startsWith(QLatin1String("Ln"))) << b.key.toStdString();
    const QVector<Btn> expected = polygonLayout(2, 4, QStringLiteral("Flaeche3"));
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(shown[i].key, expected[i].key) << "position " << i + 1;
        EXPECT_EQ(shown[i].visible, expected[i].visible) << "position " << i + 1;
    }
    EXPECT_FALSE(frmMDI->mnuFl_Digi->Enabled());
    mainwindow::Set_Toolbar(true, 0);
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    EXPECT_TRUE(frmMDI->mnuFl_Digi->Enabled());
}

// The figure layout changes the caption of mnuObjVisNo, which the other layouts share. Each case
// first brings the item into the figure's wording and then checks that the next layout puts the
// general wording back.
TEST(Toolbar, AfterAFigureEveryOtherKindNamesTheHideItemPlainly)
{
    const struct {
        const char* eintrag;
        int typ;
        qint16 mode;
    } cases[] = {
        {"Wald", 0, 1}, {"Wald", -1, 1}, {"K", 0, 6}, {"Wiese", 4, 2}, {"Bach", 40, 3},
    };
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: mode 3 with type 40 shows 340, mode
        // 1 with type -1 shows 99.
        SCOPED_TRACE(c.mode * 100 + c.typ);
        // A hidden figure first: the item offers to show the figure again.
        openRow(QStringLiteral("Kreis"), 23);
        // Type 23 would give the wording for a visible figure. Stepping past the row makes the
        // layout take the hidden branch.
        doc::rsMapData.MoveNext();
        mainwindow::Set_Toolbar(true, 4);
        // An ASSERT, since without the figure's wording in place the final check would prove
        // nothing.
        ASSERT_EQ(frmMDI->mnuObjVisNo->Caption(), QStringLiteral("Figur wieder sichtbar machen"));
        openRow(QString::fromUtf8(c.eintrag), c.typ);
        mainwindow::Set_Toolbar(true, c.mode);
        EXPECT_EQ(frmMDI->mnuObjVisNo->Caption(), QStringLiteral("aktuelles Objekt unsichtbar machen"));
    }
}

// --- failures -----------------------------------------------------------------------------

TEST(Toolbar, TextLayoutWithoutACurrentRowGoesOnInSilence)
{
    openRow(QStringLiteral("Wald"), 0);
    doc::rsMapData.MoveNext();
    // Set to off beforehand so that the enabled state after the call shows that the menu step was
    // still reached.
    frmMDI->mnuUnmark->setEnabled(false);
    const QString panel2 = frmMDI->InfoBar->panelText(2);
    mainwindow::Set_Toolbar(true, 1);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    // The second panel would name the entry, but without a row there is no text, so the old one
    // stays. The first panel depends on the mode alone and is written.
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), panel2);
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("Text"));
    EXPECT_TRUE(frmMDI->mnuUnmark->Enabled());
    expectButtons(entryLayout(1));
}

QString nullText()
{
    return QStringLiteral("Die Kompatibilität von Velkor.exe ist nicht richtig eingestellt.\rBitte lesen Sie ")
           + vb::ProgramFolder() + QStringLiteral("/Velkor-Einstellungen.pdf.\rProgramm beenden ?");
}

// A null entry text raises the message box in the middle of the build. Answering No lets the
// layout go on to the end, including the blanking of captions for the upright toolbar.
TEST(Toolbar, NullEntryTextAnsweredNoCompletesTheLayout)
{
    openRow(QVariant(), 0);
    frmMDI->setToolbarAlign(3);
    // The answer has to be prepared before the call, because the box opens and is answered inside
    // Set_Toolbar.
    testenv::host().answerMessage(ui::vbNo);
    mainwindow::Set_Toolbar(true, 1);
    const auto shown = testenv::host().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("AktFehler"));
    EXPECT_EQ(shown[0].text, nullText());
    // Yes and No with the second button as default: pressing Enter without reading chooses No and
    // so keeps the program running.
    EXPECT_EQ(shown[0].style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(vb::nMsgAnswer, ui::vbNo);
    EXPECT_EQ(bar().Buttons(19).Key(), QStringLiteral("Lupe"));
    EXPECT_EQ(bar().Buttons(1).Caption(), QString());  // the closing step ran
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), QString());
}

// The counterpart with the answer Yes: the build stops at the failing step and nothing after it
// runs. The toolbar is upright in both tests, so the caption of position 1 tells the two outcomes
// apart.
TEST(Toolbar, NullEntryTextAnsweredYesLeavesTheLayoutHalfBuilt)
{
    openRow(QVariant(), 0);
    frmMDI->setToolbarAlign(3);
    // A completed layout empties this panel. The text put in here is still there at the end, which
    // shows that the step was not reached.
    frmMDI->InfoBar->setPanelText(3, QStringLiteral("vorher"));
    testenv::host().answerMessage(ui::vbYes);
    mainwindow::Set_Toolbar(true, 1);
    ASSERT_EQ(testenv::host().shown().size(), 1);
    EXPECT_EQ(testenv::host().shown()[0].text, nullText());
    // Written before the failure, captions included: no closing step.
    EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Ok"));
    EXPECT_EQ(bar().Buttons(1).Caption(), QStringLiteral("Ok"));
    EXPECT_TRUE(bar().Buttons(1).Visible());
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("Text"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(3), QStringLiteral("vorher"));
    // Position 3 still has the temporary key from the reset, so the build broke off after position
    // 1 had been filled and before position 3 was.
    EXPECT_EQ(bar().Buttons(3).Key(), QStringLiteral("a 3"));
    EXPECT_FALSE(bar().Buttons(3).Visible());
}

TEST(Toolbar, OtherFailuresNameTheirNumber)
{
    openRow();
    // Another button already carries the key that the layout hands out.
    mainwindow::Set_Toolbar(true, 0);
    // Position 28 lies outside the range the layouts fill, so the planted key outlives the reset.
    // The clash comes when the text layout gives "Ok" to position 1.
    bar().Buttons(28).setKey(QStringLiteral("Ok"));
    testenv::host().answerMessage(ui::vbNo);
    mainwindow::Set_Toolbar(true, 1);
    ASSERT_EQ(testenv::host().shown().size(), 1);
    EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("AktFehler"));
    // Failures other than the null text show their number and description. Here it is the
    // toolbar's error for a key that is not unique within the collection.
    EXPECT_EQ(testenv::host().shown()[0].text,
              QStringLiteral("Error:  35602\rSchlüssel ist in der Auflistung nicht eindeutig\rProgramm beenden ?"));
    // No went on: the rest of the layout is there.
    EXPECT_EQ(bar().Buttons(19).Key(), QStringLiteral("Lupe"));
}

// --- the pictures ---------------------------------------------------------------------------

TEST(Toolbar, FortyThreePicturesWithTheirKeysDrawnAtAnySize)
{
    const ui::ImageList& list = *frmMDI->ImageList1;
    // An ASSERT because the loops below ask for pictures 1 to 43 by number.
    ASSERT_EQ(list.count(), 43);
    EXPECT_EQ(list.key(1), QStringLiteral("Karte"));
    EXPECT_EQ(list.tag(1), QStringLiteral("Ctrgerm.ico"));
    EXPECT_EQ(list.key(13), QStringLiteral("Schrift"));
    EXPECT_EQ(list.tag(13), QStringLiteral("Truetype.ico"));
    EXPECT_EQ(list.tag(20), QStringLiteral("Rightassign.ico"));
    EXPECT_EQ(list.tag(30), QStringLiteral("Bezeichner.ico"));
    // These pictures are reached by their number alone, as the layouts do with 32 for the
    // visibility button and 41 for the curve button. Neither key nor tag may be filled for them.
    for (const int unnamed : {3, 32, 39, 41, 42, 43}) {
        EXPECT_EQ(list.key(unnamed), QString()) << unnamed;
        EXPECT_EQ(list.tag(unnamed), QString()) << unnamed;
    }
    for (int i = 1; i <= 43; ++i) {
        for (const int size : {16, 32}) {
            const QImage image = list.image(i, size);
            // Counts the pixels that are not fully transparent. At size 16 the count must lie
            // above 32 and below 256, at size 32 above 128 and below 1024, so both an empty
            // picture and a completely filled square fail.
            int drawn = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 0;
            // Each picture covers a fair part of its square and leaves some free.
            EXPECT_GT(drawn, size * size / 8) << "picture " << i << " at " << size;
            EXPECT_LT(drawn, size * size) << "picture " << i << " at " << size;
        }
    }
}

// --- the start and the end of a map ------------------------------------------------------------

TEST(Toolbar, WithoutAMapOnlyMapAndSeparatorsShow)
{
    // Position 17 follows this item and not the flag. Left enabled, it would add 17 to the list of
    // visible positions.
    frmMDI->mnuObjVisJa->setEnabled(false);
    mainwindow::Set_Toolbar(false, 0);
    QList<int> shown;
    for (int i = 1; i <= 29; ++i)
        if (bar().Buttons(i).Visible())
            shown.append(i);
    EXPECT_EQ(shown, QList<int>({1, 6, 15}));
}

TEST(Toolbar, ClosingTheMapKeepsOnlyTheMapButton)
{
    forms::Map& map = redrawfixture::openMap({redrawfixture::header(), entry(QStringLiteral("Wald"), 0)}, QSize(1000, 750));
    // Two marked entries bring out the alignment buttons from position 20 on, so closing the map
    // has more to hide than the plain layout would give it.
    mapview::nMarkedCount = 2;
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    // Makes sure the marked buttons were really showing; otherwise finding them hidden after the
    // unload would mean little.
    ASSERT_TRUE(bar().Buttons(20).Visible());
    (void)map;
    ::Map.unload();
    EXPECT_TRUE(bar().Buttons(1).Visible());
    EXPECT_EQ(bar().Buttons(1).Key(), QStringLiteral("Map"));
    // Stricter than calling Set_Toolbar without a map: the separators at 6 and 15 must disappear
    // too, although the tag reads "Norm" in both situations.
    for (int i = 2; i <= 29; ++i)
        EXPECT_FALSE(bar().Buttons(i).Visible()) << "position " << i;
    // Looks at the actions as well as the button objects. mid(1, 26) leaves out the first action,
    // which belongs to the button that stays, and takes the 26 that follow.
    for (QAction* action : bar().actions().mid(1, 26))
        EXPECT_FALSE(action->isVisible());
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
}

}  // namespace
