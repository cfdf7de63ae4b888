/*
 * Writes the main window's status-bar panels and uses the bar's tag to remember which hint stands.
 * Fixed hints come from a table searched by code; the entry and polygon hints are put together
 * when they are written. These writers test the tag before filling the panels and set it
 * afterwards, while the status without a map is written unconditionally and clears the tag.
 */
#include "mapview/MapHints.h"

#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"

#include <array>

namespace mapview {

namespace {

// A panel's text: the string-table texts joined with nothing between them.
// Keep leaves the panel as it is; Empty sets the empty text.
struct Panel {
    // The first part alone tells whether a panel is written: -1 leaves it as it is, 0 or more
    // replaces its text.
    std::array<int, 3> parts{-1, 0, 0};
};
constexpr Panel Keep{};
constexpr Panel Empty{{0, 0, 0}};
constexpr Panel texts(int a, int b = 0, int c = 0)
{
    return Panel{{a, b, c}};
}

struct Hint {
    QStringView code;
    std::array<Panel, 3> panels;  // panels 1 to 3
    bool hidePanel4;
};

const std::array<Hint, 9>& hints()
{
    static const std::array<Hint, 9> table{{
        {u"L", {texts(403), Empty, Empty}, false},
        {u"Tx1", {texts(52, 92, 1002), texts(97), texts(94)}, true},
        {u"Tx2", {Empty, Empty, texts(94)}, true},
        {u"Bld", {texts(52, 96), texts(97), texts(98)}, true},
        {u"Lp", {texts(52, 441), texts(75, 442), texts(444)}, true},
        {u"Mß", {texts(91), Empty, Keep}, true},
        {u"Dc", {texts(52, 102), texts(75, 103), texts(40)}, true},
        {u"Scr1", {texts(1421), texts(1424, 1426), Keep}, false},
        {u"Scr4", {texts(1420), texts(1422, 1426), Keep}, false},
    }};
    return table;
}

QString joined(const Panel& panel)
{
    QString text;
    for (int n : panel.parts) {
        // Zeros are unused places: texts(75, 103) holds {75, 103, 0} and joins two strings, while
        // Empty loads none and gives an empty text.
        if (n > 0)
            text += vb::LoadResString(n);
    }
    return text;
}

}  // namespace

bool Show_MapHint(QStringView code)
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (bar->Tag == code)
        return false;
    for (const Hint& hint : hints()) {
        if (hint.code != code)
            continue;
        for (int i = 0; i < 3; ++i) {
            if (hint.panels[size_t(i)].parts[0] >= 0)
                bar->setPanelText(i + 1, joined(hint.panels[size_t(i)]));
        }
        if (hint.hidePanel4)
            bar->setPanelVisible(4, false);
        bar->Tag = code.toString();
        return true;
    }
    // An unknown code leaves panels and tag untouched.
    return false;
}

void Show_EntryHint(int Shift)
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (bar->Tag != u"Rg") {
        forms::Map& map = *::Map;
        bar->setPanelText(1, vb::LoadResString(52));
        if (map.PolyAkt) {
            // Panel 3 is not written here, so it keeps the text of the hint before.
            bar->setPanelText(2, QStringLiteral("Eckpunkt aktivieren"));
        } else if (Shift != 0) {
            map.sText = vb::LoadResString(1014) + vb::LoadResString(1044);
            // With 3 marked entries the text gains this ending and panel 3 ends in 3; with none
            // marked the ending is left out, but the count is still shown.
            if (nMarkedCount > 0)
                map.sText += QStringLiteral(" oder ent-markieren");
            bar->setPanelText(2, map.sText);
            bar->setPanelText(3, QStringLiteral(" bereits markierte Einträge:") + vb::Str(nMarkedCount));
        } else {
            bar->setPanelText(2, vb::LoadResString(140) + vb::LoadResString(440));
            bar->setPanelText(3, QString());
        }
        bar->Tag = QStringLiteral("Rg");
    }
    bar->setPanelVisible(4, false);
}

void Show_PolygonHint()
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (bar->Tag == u"PA")
        return;
    bar->setPanelText(1, QStringLiteral("Polygon"));
    bar->setPanelText(2, entries::strPunkttabelle + QStringLiteral(" bearbeiten"));
    bar->setPanelText(3, QString());
    bar->Tag = QStringLiteral("PA");
}

void Show_NoMapStatus()
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    bar->setPanelText(1, QStringLiteral("Bitte eine Karte laden"));
    bar->setPanelText(2, QStringLiteral("F1 - Hilfe"));
    bar->setPanelText(3, vb::ProgramFolder() + QStringLiteral("/") +
                             QStringLiteral("TEMP.MDB = temporäre Sicherungskopie der Tabelle"));
    bar->setPanelVisible(4, false);
    // An empty tag matches none of the hint codes, so the next hint is written in full even if it
    // is the one that stood last.
    bar->Tag.clear();
}

}  // namespace mapview
