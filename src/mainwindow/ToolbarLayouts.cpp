#include "mainwindow/ToolbarLayouts.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/FontCode.h"
#include "entries/LinesAreas.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/RedrawState.h"
#include "platform/dao/DaoError.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include <optional>
#include <utility>

namespace mainwindow {

namespace {

QString msg(int n)
{
    return vb::LoadResString(n);
}

ui::Toolbar& toolbar()
{
    return *::frmMDI->Toolbar1;
}

ui::ToolbarButton& button(int index)
{
    return toolbar().Buttons(index);
}

// Writes a whole button; a style of nullopt keeps the one it has.
void fill(int index, const QString& key, const QString& caption, const QString& toolTip, int image,
          std::optional<int> style, bool visible)
{
    ui::ToolbarButton& b = button(index);
    b.setKey(key);
    b.setCaption(caption);
    b.setToolTipText(toolTip);
    b.setImage(image);
    if (style)
        b.setStyle(*style);
    b.setVisible(visible);
}

// The text of the error box: a Null text names the settings manual, any
// other failure its number and description.
QString failureText(const vb::VbError& error)
{
    if (error.number() == vb::err::InvalidUseOfNull)
        return QStringLiteral("Die Kompatibilität von Velkor.exe ist nicht richtig eingestellt.\r")
               + QStringLiteral("Bitte lesen Sie ") + vb::ProgramFolder() + QStringLiteral("/Velkor-Einstellungen.pdf.\r")
               + msg(81);
    return QStringLiteral("Error: ") + vb::Str(error.number()) + QLatin1Char('\r') + error.description()
           + QLatin1Char('\r') + msg(81);
}

}  // namespace

bool ToolbarCall::step(const std::function<void()>& fn)
{
    if (left_)
        return false;
    const std::optional<vb::VbError> failure = vb::attempt(fn);
    if (!failure || failure->number() == dao::err::NoCurrentRecord)
        return true;
    // "Programm beenden ?": Esc ends the call as "Ja" does.
    vb::nMsgAnswer = vb::MsgBoxEscaping(failureText(*failure), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                        QStringLiteral("AktFehler"), ui::vbYes);
    // Yes ends the call as it stands; the program goes on all the same.
    left_ = vb::nMsgAnswer == ui::vbYes;
    return !left_;
}

bool ToolbarCall::test(const std::function<bool()>& condition)
{
    bool result = true;
    step([&] { result = condition(); });
    return result;
}

namespace {

const dao::Recordset& row()
{
    // A table that is not open has no current row either.
    if (!doc::rsMapData.isOpen())
        vb::raise(dao::err::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    return doc::rsMapData;
}

}  // namespace

qint16 rowTyp()
{
    return entries::int16Of(row().Fields("Typ").Value());
}

QString rowEintrag()
{
    return entries::textOf(row().Fields("Eintrag").Value());
}

void Reset_Toolbar(ToolbarCall& call)
{
    for (int index = 1; index <= 27; ++index) {
        ui::ToolbarButton& b = button(index);
        b.setValue(0);
        b.setImage(0);
        b.setCaption(QString());
        b.setTag(QString());
        // A key of its own, so a layout can hand out its keys in any order.
        b.setKey(QStringLiteral("a") + vb::Str(index));
        b.setVisible(false);
    }
    forms::frmMDI& m = *::frmMDI;
    const bool entry = call.entryFlag;
    for (ui::MenuItem* item : {m.mnuLine, m.mnuFlaeche, m.mnuFigur, m.mnuBildEintrag, m.mnuTextEintrag, m.mnuSymbol,
                               m.mnuScale})
        item->setEnabled(!entry);
    m.mnuSchrift->setVisible(false);
    // An entry's layout: the figure layout names the item for figures after
    // this, every other kind takes the plain caption back. The normal layout
    // leaves it (a figure just hidden is offered to be shown again).
    if (entry)
        m.mnuObjVisNo->setCaption(QStringLiteral("aktuelles Objekt unsichtbar machen"));
    for (ui::MenuItem* item : {m.mnuRfLine, m.mnuObjVis, m.mnuObjActiv, m.mnuDelEintrg, m.mnuFront, m.mnuBack,
                               m.mnuEintrDupl, m.mnuEintrCopy, m.mnuMark, m.mnuAdd})
        item->setEnabled(entry);
    // Marked entries can be assigned without an active one.
    m.mnuAdd->setEnabled(entry || mapview::nMarkedCount > 0);
    m.mnuEigenschaften->setEnabled(false);
    m.mnuMarked->setEnabled(mapview::nMarkedCount == 1);
    m.mnuCalc->setEnabled(true);
}

void Disable_MarkMenus()
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuAdd, m.mnuMark, m.mnuMarked, m.mnuRfLine})
        item->setEnabled(false);
    // Marked entries stay open to "zuordnen" in every layout.
    m.mnuAdd->setEnabled(mapview::nMarkedCount > 0);
}

void Set_Separator(ToolbarCall& call)
{
    ui::ToolbarButton& b = button(call.position);
    b.setStyle(ui::ToolbarButton::tbrSeparator);
    b.setVisible(true);
}

void Set_FarbeButton(ToolbarCall& call)
{
    fill(call.position, QStringLiteral("Farbe"), QStringLiteral("Farbe"), msg(1548), 15, 0, call.bFlag);
}

void Set_VisButton(ToolbarCall& call)
{
    fill(call.position, QStringLiteral("Vis"), QStringLiteral("Aus"), call.word + msg(73), 32, 0, call.bFlag);
    button(call.position).setTag(QStringLiteral("Aus"));
}

void Set_AktButton(ToolbarCall& call)
{
    fill(call.position, QStringLiteral("Akt"), QStringLiteral("Aktiv"), call.word + QStringLiteral(" de-aktivieren"),
         42, 0, true);
    button(call.position).setTag(QStringLiteral("Akt"));
}

void Set_DelButton(ToolbarCall& call)
{
    fill(call.position, QStringLiteral("Del"), QStringLiteral("Löschen"), call.word + msg(63), 33, 0, true);
}

namespace {

// The buttons that the layouts always enable.
void fillEnabled(ToolbarCall& call, const QString& key, const QString& caption, const QString& toolTip, int image)
{
    fill(call.position, key, caption, toolTip, image, 0, true);
    button(call.position).setEnabled(true);
}

}  // namespace

void Set_VorButton(ToolbarCall& call)
{
    fillEnabled(call, QStringLiteral("vor"), QStringLiteral("Vor"), call.word + msg(1492), 17);
}

void Set_BackButton(ToolbarCall& call)
{
    fillEnabled(call, QStringLiteral("back"), QStringLiteral("Hinter"), call.word + msg(1494), 18);
}

void Set_DuplButton(ToolbarCall& call)
{
    fillEnabled(call, QStringLiteral("Dupl"), QStringLiteral("Duplikat"), call.word + msg(1022), 34);
}

void Set_CpyButton(ToolbarCall& call)
{
    fillEnabled(call, QStringLiteral("Cpy"), QStringLiteral("Kopie"), call.word + msg(1496), 35);
}

void Set_LupeButton(ToolbarCall& call)
{
    fill(call.position, QStringLiteral("Lupe"), QStringLiteral("Lupe"), QStringLiteral("Zoomen - Skala: rechte Maustaste"),
         19, ui::ToolbarButton::tbrDropdown, true);
    button(call.position).setTag(QStringLiteral("aus"));
    button(call.position).setEnabled(true);
}

void Set_CurveButton(ToolbarCall& call)
{
    call.step([] {
        ui::ToolbarButton& b = button(3);
        b.setStyle(0);
        b.setImage(41);
        b.setKey(QStringLiteral("Curve"));
        b.setCaption(QStringLiteral("Kurve"));
    });
    forms::frmMDI& m = *::frmMDI;
    if (call.test([] { return rowTyp() == 4; })) {
        call.step([] { button(3).setToolTipText(msg(984)); });
        call.step([&] { m.mnuFlSplines->setCaption(msg(1534)); });
        call.step([&] { m.mnuLnSplines->setCaption(msg(1534)); });
    } else {
        call.step([] { button(3).setToolTipText(msg(986)); });
        call.step([&] { m.mnuFlSplines->setCaption(msg(1536)); });
        call.step([&] { m.mnuLnSplines->setCaption(msg(1536)); });
    }
    call.step([] {
        button(3).setVisible(true);
        button(3).setEnabled(true);
    });
}

void polygonTail(ToolbarCall& call)
{
    const QString& name = entries::strPunkttabelle;
    // Each button goes one position further, with the point table's name in
    // front of its tooltip.
    const auto next = [&](void (*write)(ToolbarCall&), const QString& suffix) {
        ++call.position;
        call.step([&] { write(call); });
        if (!suffix.isEmpty())
            call.step([&] { button(call.position).setToolTipText(name + suffix); });
    };
    next(Set_Separator, {});
    next(Set_VisButton, {});
    if (call.test([] { return rowTyp() <= 0; })) {
        call.step([&] {
            button(call.position).setTag(QStringLiteral("Ein"));
            button(call.position).setCaption(QStringLiteral("Ein"));
        });
        call.step([&] { button(call.position).setToolTipText(name + msg(72)); });
    } else {
        call.step([&] { button(call.position).setToolTipText(name + msg(73)); });
    }
    next(Set_AktButton, QStringLiteral(" de-aktivieren"));
    next(Set_DelButton, msg(63));
    // A grid square ends with its delete button.
    if (!call.test([] {
            const qint16 typ = rowTyp();
            return typ != 16 && typ != 116 && typ != 216;
        }))
        return;
    next(Set_Separator, {});
    next(Set_VorButton, msg(1538));
    next(Set_BackButton, msg(1540));
    next(Set_Separator, {});
    next(Set_DuplButton, msg(1022));
    next(Set_CpyButton, msg(1018));
    next(Set_Separator, {});
    next(Set_LupeButton, {});
}

namespace {

// The table window counts as shown when it is open and not minimised.
bool tableMinimized()
{
    return !::Tbl.loaded() || ui::WindowState(::Tbl.get()) == ui::vbMinimized;
}

// Positions 1 to 13: the map, the document buttons and the creation buttons.
void normalFirstHalf(ToolbarCall& call)
{
    const bool flag = call.bFlag;
    call.step([] { fill(1, QStringLiteral("Map"), QStringLiteral("Karte"), msg(1544), 1, 0, true); });
    call.step([&] {
        const bool minimized = tableMinimized();
        fill(2, QStringLiteral("Tbl"), QStringLiteral("Tabelle"), msg(70) + msg(minimized ? 72 : 73), 2, std::nullopt,
             flag);
        button(2).setTag(minimized ? QStringLiteral("Off") : QStringLiteral("On"));
    });
    call.step([&] { fill(3, QStringLiteral("SAV"), QStringLiteral("Sichern"), msg(232), 3, std::nullopt, flag); });
    call.step([&] { fill(4, QStringLiteral("Excel"), QStringLiteral("Excel"), msg(445), 4, std::nullopt, flag); });
    call.step([&] { fill(5, QStringLiteral("Daten"), QStringLiteral("Daten"), msg(76), 5, 0, flag); });
    call.position = 6;
    call.step([&] { Set_Separator(call); });
    struct Creation {
        int index;
        const char* key;
        const char* caption;
        QString toolTip;
        bool enable;
    };
    const Creation creations[] = {
        {7, "Linie", "Linie", msg(291), false},
        {8, "Fl", "Fläche", msg(290), true},
        {9, "Fd", "Digi", msg(1370), true},
        {10, "Fig", "Figur", msg(1546), true},
        {11, "Bild", "Bild", msg(1388) + msg(1382), true},
        {12, "Text", "Text", msg(1384) + msg(1382), false},
        {13, "Symb", "Symbol", msg(1386) + msg(1382), false},
    };
    for (const Creation& c : creations)
        call.step([&] {
            fill(c.index, QString::fromUtf8(c.key), QString::fromUtf8(c.caption), c.toolTip, c.index - 1, 0, flag);
            if (c.enable)
                button(c.index).setEnabled(true);
        });
}

// Positions 14 to 29: scale, colour, the hidden and inactive entries, the
// magnifier and the buttons for marked entries.
void normalSecondHalf(ToolbarCall& call)
{
    forms::frmMDI& m = *::frmMDI;
    call.step([&] {
        fill(14, QStringLiteral("Scale"), QStringLiteral("Skala"), msg(1390) + msg(1382), 14, 0, call.bFlag);
    });
    call.position = 15;
    call.step([&] { Set_Separator(call); });
    call.position = 16;
    call.step([&] { Set_FarbeButton(call); });
    call.position = 17;
    call.step([&] {
        Set_VisButton(call);
        ui::ToolbarButton& b = button(17);
        b.setTag(QStringLiteral("Ein"));
        b.setCaption(QStringLiteral("Ein"));
        b.setToolTipText(QStringLiteral("unsichtbare Karteneinträge") + msg(72));
    });
    call.step([] { Show_HiddenButton(); });
    call.step([&] {
        ui::ToolbarButton& b = button(18);
        b.setStyle(0);
        b.setImage(43);
        b.setKey(QStringLiteral("Akt"));
        b.setTag(QStringLiteral("Nak"));
        b.setCaption(QStringLiteral("Aktiv"));
        b.setToolTipText(QStringLiteral("inaktive Objekte aktivieren"));
        b.setEnabled(true);
    });
    call.step([&] {
        const bool inactive = m.mnuObjActJa->Enabled();
        button(18).setVisible(inactive);
        if (inactive)
            m.mnuObjActiv->setEnabled(true);
    });
    call.position = 19;
    call.step([&] {
        Set_LupeButton(call);
        button(19).setVisible(call.bFlag);
    });
    call.position = 20;
    call.step([&] { Set_Separator(call); });
    // The marked-entry buttons show only with marked entries.
    if (call.bFlag && mapview::nMarkedCount <= 0)
        call.bFlag = false;
    call.step([] {
        for (int index = 21; index <= 29; ++index)
            button(index).setVisible(false);
    });
    struct Marked {
        int index;
        const char* key;
        const char* caption;
        QString toolTip;
    };
    const Marked alignment[] = {
        {20, "rechts", "rechts", msg(38) + msg(46)}, {21, "links", "links", msg(38) + msg(42)},
        {22, "oben", "oben", msg(38) + msg(47)},     {23, "unten", "unten", msg(38) + msg(37)},
        {24, "gleich", "gleich", msg(45)},
    };
    const Marked group[] = {
        {25, "Gruppe", "Gruppe", msg(38) + msg(1550)},
        {26, "MarkDel", "löschen", msg(1552)},
        {27, "unmark", "zurück", msg(49)},
    };
    const auto write = [&](const Marked& b) {
        call.step([&] {
            fill(b.index, QString::fromUtf8(b.key), QString::fromUtf8(b.caption), b.toolTip, b.index, 0, call.bFlag);
        });
    };
    // With exactly one marked entry there is nothing to align: position 20
    // stays a separator.
    if (mapview::nMarkedCount != 1)
        for (const Marked& b : alignment)
            write(b);
    for (const Marked& b : group)
        write(b);
}

// The status bar's panels 1 to 3 belong to the edit layout while an entry
// is edited: it writes them as the layout comes up and takes them back when
// the toolbar is set to the normal layout (mode 0), so no panel names an editing that has ended (a
// closed scale window's "Maßstab bearbeiten"). Texts another writer put
// there since (hints, the table's notes) stay.
struct EditPanelTexts {
    QString kind;
    QString subject;
};
EditPanelTexts g_editPanels;
const bool g_editPanelsRegistered = vb::registerSharedState([] { g_editPanels = {}; });

void takeBackEditPanels(ToolbarCall& call)
{
    call.step([] {
        ui::PanelStatusBar& bar = *::frmMDI->InfoBar;
        const EditPanelTexts written = std::exchange(g_editPanels, {});
        if (written.kind.isEmpty() || bar.panelText(1) != written.kind || bar.panelText(2) != written.subject)
            return;
        for (int i = 1; i <= 3; ++i)
            bar.setPanelText(i, QString());
    });
}

void normalLayout(ToolbarCall& call)
{
    forms::frmMDI& m = *::frmMDI;
    call.entryFlag = false;
    call.step([&] { Reset_Toolbar(call); });
    call.step([&] { m.mnuRfLine->setEnabled(false); });
    call.step([&] { toolbar().setImageList(m.ImageList1); });
    call.step([] { toolbar().Tag = QStringLiteral("Norm"); });
    call.step([&] { m.mnuFl_Digi->setEnabled(true); });
    normalFirstHalf(call);
    normalSecondHalf(call);
}

// Panels 1 to 3 of an edit layout: the kind, the entry being edited (the
// row's text unless named otherwise), nothing. A new entry whose row is not
// stored yet (its box, picture or frame tagged "Neu") names no row: the
// current one is the entry before it.
void editPanels(ToolbarCall& call, const QString& kind, const std::function<QString()>& subject = rowEintrag,
                const QString* entryTag = nullptr)
{
    ui::PanelStatusBar& bar = *::frmMDI->InfoBar;
    g_editPanels = {kind, QString()};
    call.step([&] { bar.setPanelText(1, kind); });
    // The header row describes the map: it is no entry to name.
    call.step([&] {
        const bool header = entries::textOf(row().Fields("ID").Value()).startsWith(QLatin1Char('!'));
        const bool unstored = entryTag && *entryTag == QLatin1String("Neu");
        g_editPanels.subject = header || unstored ? QString() : subject() + msg(1554);
        bar.setPanelText(2, g_editPanels.subject);
    });
    call.step([&] { bar.setPanelText(3, QString()); });
}

// Menu items that a layout enables or disables, each its own step.
void enableItems(ToolbarCall& call, std::initializer_list<ui::MenuItem*> items, bool enabled)
{
    for (ui::MenuItem* item : items)
        call.step([&] { item->setEnabled(enabled); });
}

// Position 1 of an edit layout: the pressed button that ends the editing.
void okButton(ToolbarCall& call, int image, const QString& toolTip)
{
    call.step([&] {
        ui::ToolbarButton& b = button(1);
        b.setValue(1);
        b.setImage(image);
        b.setKey(QStringLiteral("Ok"));
        b.setCaption(QStringLiteral("Ok"));
        b.setToolTipText(toolTip);
        b.setVisible(true);
    });
}

// Positions 3 to 19 of the text, symbol and picture layouts, and the marking
// and reference-line items.
void entryTail(ToolbarCall& call)
{
    forms::frmMDI& m = *::frmMDI;
    const auto at = [&](int position, void (*write)(ToolbarCall&)) {
        call.position = position;
        call.step([&] { write(call); });
    };
    at(3, Set_FarbeButton);
    call.step([&] { button(3).setToolTipText(msg(call.nMode == 1 ? 1488 : 1490)); });
    call.step([&] {
        fill(4, QStringLiteral("Rahmen"), QStringLiteral("Rahmen"), msg(1040) + call.word + msg(1556), 38, std::nullopt,
             true);
    });
    at(5, Set_Separator);
    at(6, Set_VisButton);
    at(7, Set_AktButton);
    at(8, Set_DelButton);
    at(9, Set_Separator);
    at(10, Set_VorButton);
    call.step([&] { button(10).setToolTipText(call.word + msg(1492)); });
    at(11, Set_BackButton);
    at(12, Set_Separator);
    at(13, Set_DuplButton);
    at(14, Set_CpyButton);
    at(15, Set_Separator);
    call.position = 16;
    call.step([&] {
        fillEnabled(call, QStringLiteral("Rfline"), QStringLiteral("Fußpkt"), msg(1498) + call.word + msg(1500), 39);
    });
    call.position = 17;
    call.step([&] { fillEnabled(call, QStringLiteral("Mark"), QStringLiteral("Mark"), call.word + msg(1044), 40); });
    at(18, Set_Separator);
    at(19, Set_LupeButton);
    if (call.test([] { return doc::typMarked(rowTyp()); }))
        call.step([&] { m.mnuUnmark->setEnabled(call.bFlag); });
    else
        call.step([&] { m.mnuMark->setEnabled(call.bFlag); });
    call.step([&] { m.mnuRfLine->setEnabled(true); });
}

// Modes 1, 5 and 6: the text, symbol and picture layouts share one sequence.
void entryLayout(ToolbarCall& call)
{
    forms::frmMDI& m = *::frmMDI;
    call.step([] { toolbar().Tag = QStringLiteral("Txt"); });
    if (!call.bFlag) {
        normalLayout(call);
        return;
    }
    call.entryFlag = call.bFlag;
    call.step([&] { Reset_Toolbar(call); });
    if (call.nMode == 1 || call.nMode == 6) {
        const bool text = call.nMode == 1;
        call.word = text ? QStringLiteral("Texteintrag") : QStringLiteral("Symbol");
        call.step([&] { (text ? m.mnuTextEintrag : m.mnuSymbol)->setEnabled(true); });
        call.step([&] { m.mnuSchrift->setVisible(true); });
        call.step([&] { toolbar().Tag = text ? QStringLiteral("Text") : QStringLiteral("Symbol"); });
        okButton(call, text ? 11 : 12, text ? msg(1480) : QStringLiteral("Bearbeitung des Symbols beenden"));
        // A symbol is named by what the map shows, not by its stored characters.
        editPanels(
            call, text ? QStringLiteral("Text") : QStringLiteral("Symbol"),
            [] { return entries::shownEntryText(rowEintrag(), entries::textOf(row().Fields("Schrift").Value())); },
            &::Map->Text2->Tag);
        call.step([&] {
            button(2).setCaption(text ? QStringLiteral("Schrift") : QStringLiteral("Symbol"));
            button(2).setToolTipText(msg(text ? 1484 : 1482));
        });
    }
    call.step([] {
        ui::ToolbarButton& b = button(2);
        b.setImage(13);
        b.setKey(QStringLiteral("Schrift"));
        b.setVisible(true);
    });
    if (call.nMode == 5) {
        call.word = QStringLiteral("Bildeintrag");
        call.step([&] { m.mnuBildEintrag->setEnabled(call.bFlag); });
        call.step([] { toolbar().Tag = QStringLiteral("Bild"); });
        okButton(call, 10, msg(1486));
        editPanels(call, QStringLiteral("Bild"), rowEintrag, &::Map->imgBild->Tag);
        // A picture has no font: the button stays, unseen.
        call.step([] { button(2).setVisible(false); });
    }
    entryTail(call);
}

QString pointTable()
{
    return entries::strPunkttabelle;
}

// What the width, correction, label and calculation buttons of the area and
// line layouts say.
struct PolygonTools {
    QString widthTip, korrKey, korrTip, labelKey, calcKey, calcTip;
};

// The last four own buttons of the area and line layouts, from `first` on,
// and the polygon tail after them.
void polygonTools(ToolbarCall& call, int first, const PolygonTools& t)
{
    const QString& name = entries::strPunkttabelle;
    call.step([&] { fill(first, QStringLiteral("Breite"), QStringLiteral("Breite"), t.widthTip, 16, 0, true); });
    call.step([&] { fill(first + 1, t.korrKey, QStringLiteral("Korr."), t.korrTip, 29, 0, true); });
    call.step([&] { fill(first + 2, t.labelKey, QStringLiteral("Name"), msg(1512) + name + msg(1514), 30, 0, true); });
    call.step([&] {
        fill(first + 3, t.calcKey, QStringLiteral("Calc."), t.calcTip, 31, 0, true);
        button(first + 3).setEnabled(true);
    });
    call.position = first + 3;
    polygonTail(call);
}

// Mode 2: an area. Its menu and status-bar work stays done when bFlag hands
// over to the normal layout.
void areaLayout(ToolbarCall& call)
{
    forms::frmMDI& m = *::frmMDI;
    const QString& name = entries::strPunkttabelle;
    call.step([] { toolbar().Tag = QStringLiteral("Ply"); });
    call.entryFlag = true;
    call.step([&] { Reset_Toolbar(call); });
    enableItems(call, {m.mnuFlaeche}, true);
    enableItems(call, {m.mnuFlDraw, m.mnuFl_Digi}, false);
    enableItems(call, {m.mnuFill, m.mnuFlSplines, m.mnuFlKorr, m.mnuFlTitle, m.mnuCalc, m.mnuFlTemplate}, true);
    call.step([&] { m.mnuSchrift->setVisible(true); });
    call.step(Disable_MarkMenus);
    editPanels(call, QStringLiteral("Polygon"), pointTable);
    if (!call.bFlag) {
        normalLayout(call);
        return;
    }
    okButton(call, 7, msg(1504) + name);
    call.step([] { button(1).setEnabled(true); });
    call.step([&] {
        fill(2, QStringLiteral("Fill"), QStringLiteral("Füllen"), QStringLiteral("Fläche ") + name + QStringLiteral(" füllen"),
             36, 0, true);
        button(2).setValue(0);
    });
    Set_CurveButton(call);
    call.position = 4;
    call.step([&] { Set_FarbeButton(call); });
    call.step([&] { button(4).setToolTipText(msg(1506) + name + QStringLiteral(" auswählen")); });
    polygonTools(call, 5, {msg(1508), QStringLiteral("PKorr"), msg(1510), QStringLiteral("FlBez"),
                            QStringLiteral("FlCalc"), msg(1516)});
}

// Mode 3: a line; its own buttons stand where the area has its fill button,
// so the rest comes one position later.
void lineLayout(ToolbarCall& call)
{
    forms::frmMDI& m = *::frmMDI;
    const QString& name = entries::strPunkttabelle;
    call.entryFlag = true;
    call.step([&] { Reset_Toolbar(call); });
    call.step([] { toolbar().Tag = QStringLiteral("Ln"); });
    enableItems(call, {m.mnuLine}, true);
    enableItems(call, {m.mnuLnDraw}, false);
    enableItems(call, {m.mnuLnStil, m.mnuLnSplines, m.mnuLnKorr, m.mnuLnTitle, m.mnuCalc}, true);
    call.step([&] { m.mnuSchrift->setVisible(true); });
    call.step(Disable_MarkMenus);
    editPanels(call, QStringLiteral("Linie"), pointTable);
    if (!call.bFlag) {
        normalLayout(call);
        return;
    }
    okButton(call, 6, msg(1504) + name);
    call.step([] { fill(2, QStringLiteral("LnStil"), QStringLiteral("Stil"), msg(1518), 28, 0, true); });
    Set_CurveButton(call);
    call.step([] { fill(4, QStringLiteral("LnEnd"), QStringLiteral("Endpkt"), msg(990), 37, 0, true); });
    call.position = 5;
    call.step([&] { Set_FarbeButton(call); });
    call.step([] { button(5).setToolTipText(msg(1520)); });
    polygonTools(call, 6, {msg(1522), QStringLiteral("LnKorr"), msg(268), QStringLiteral("LnBez"),
                            QStringLiteral("LnCalc"), msg(1524)});
}

// Mode 4: a figure or a grid square. It names the entry by its text, which
// it writes into the point-table name for the tooltips.
void figureLayout(ToolbarCall& call)
{
    forms::frmMDI& m = *::frmMDI;
    const QString& name = entries::strPunkttabelle;
    call.entryFlag = true;
    call.step([&] { Reset_Toolbar(call); });
    enableItems(call, {m.mnuFigur}, true);
    enableItems(call, {m.mnuFigDraw}, false);
    enableItems(call, {m.mnuFigFill, m.mnuFigKorr, m.mnuEigenschaften, m.mnuCalc}, true);
    // Without a current row the test takes the hidden figure's branch.
    if (call.test([] { return rowTyp() < 1; })) {
        call.step([&] { m.mnuObjVisNo->setEnabled(true); });
        call.step([&] { m.mnuObjVisNo->setCaption(QStringLiteral("Figur wieder sichtbar machen")); });
    } else {
        call.step([&] { m.mnuObjVisNo->setCaption(QStringLiteral("Figur unsichtbar machen (ausblenden)")); });
    }
    call.step(Disable_MarkMenus);
    call.step([] { toolbar().Tag = QStringLiteral("Fig"); });
    call.step([] { entries::strPunkttabelle = rowEintrag().left(20); });
    // A grid square is named as the object menu names it.
    bool gridSquare = false;
    call.step([&] { gridSquare = ::Map->lblShape->Tag != QLatin1String("Neu") && doc::typKind(rowTyp()) == 16; });
    editPanels(call, gridSquare ? QStringLiteral("Planquadrat") : QStringLiteral("Figur"), rowEintrag,
               &::Map->lblShape->Tag);
    if (!call.bFlag) {
        normalLayout(call);
        return;
    }
    okButton(call, 9, msg(1526));
    call.step([&] {
        fill(2, QStringLiteral("Fill"), QStringLiteral("Füllen"), QStringLiteral("Figur ") + name + QStringLiteral(" füllen"),
             36, 0, true);
        button(2).setValue(0);
    });
    call.position = 3;
    call.step([&] { Set_FarbeButton(call); });
    call.step([&] { button(3).setToolTipText(msg(1528) + name + QStringLiteral(" auswählen")); });
    call.step([] { fill(4, QStringLiteral("Breite"), QStringLiteral("Breite"), msg(1530), 16, 0, true); });
    call.step([] {
        button(6).setVisible(false);
        button(7).setVisible(false);
    });
    call.position = 7;
    polygonTail(call);
}

// An upright toolbar shows pictures only.
void closingStep()
{
    ui::Toolbar& bar = toolbar();
    const int align = bar.Align();
    if (align == 1 || align == 2)
        return;
    for (int index = 1; index <= bar.count(); ++index)
        bar.Buttons(index).setCaption(QString());
}

}  // namespace

void Show_HiddenButton()
{
    forms::frmMDI& m = *::frmMDI;
    if (toolbar().count() < 17)
        return;
    ui::ToolbarButton& b = button(17);
    // Only the normal layout has the button that shows hidden entries here.
    if (b.Key() != QLatin1String("Vis") || b.Tag() != QLatin1String("Ein"))
        return;
    const bool hidden = m.mnuObjVisJa->Enabled();
    b.setVisible(hidden);
    if (hidden)
        m.mnuObjVis->setEnabled(true);
}

void Set_NoMapToolbar()
{
    vb::ignoreErrors([] { Set_Toolbar(false, 0); });
    vb::ignoreErrors([] {
        ui::Toolbar& bar = toolbar();
        for (int position = 2; position <= 27 && position <= bar.count(); ++position)
            bar.Buttons(position).setVisible(false);
        bar.sync();
    });
}

void Set_Toolbar(bool bFlag, qint16 nMode)
{
    ToolbarCall call(bFlag, nMode);
    forms::frmMDI& m = *::frmMDI;
    call.step([&] { toolbar().setImageList(m.ImageList1); });
    switch (nMode) {
    case 0:
        // An edit layout without its flag keeps its panels; the return to
        // the normal layout ends the editing they name.
        takeBackEditPanels(call);
        // The normal layout is on the toolbar already: nothing to rebuild.
        if (toolbar().Tag == QLatin1String("Norm") && bFlag)
            call.step([] { Set_ObjektMenus(true); });
        else
            normalLayout(call);
        break;
    case 1:
    case 5:
    case 6:
        entryLayout(call);
        break;
    case 2:
        areaLayout(call);
        break;
    case 3:
        lineLayout(call);
        break;
    case 4:
        figureLayout(call);
        break;
    default:
        break;
    }
    call.step(closingStep);
    // The widgets show the outcome in one pass, also when the call was left
    // half way.
    toolbar().sync();
}

}  // namespace mainwindow
