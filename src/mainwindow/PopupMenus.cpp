#include "mainwindow/PopupMenus.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "mainwindow/LoadedMap.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QHash>

#include <cmath>

namespace mainwindow {

namespace {

// An entry's text as a menu caption: shown as typed, "&" included.
QString entryCaption(const QString& text)
{
    return ui::MenuItem::literalCaption(text);
}

// One step of a pop-up that goes on after a failure.
void step(const std::function<void()>& fn)
{
    vb::ignoreErrors(fn);
}

void showItems(std::initializer_list<ui::MenuItem*> items, bool visible)
{
    for (ui::MenuItem* item : items)
        step([&] { item->setVisible(visible); });
}

// Which items of "&Objekt" show. A pop-up shapes the shared menu for its
// moment; afterwards every item it hid shows again, unless the chosen command
// hid it itself. Otherwise the items a pop-up hid ("&Text", "&Einfügen",
// "&Markieren", "&zuordnen" …) stayed hidden in the menu bar, and their
// shortcuts (Shift+Ins) dead, until the program ended.
class ObjektShape {
public:
    ObjektShape() { take(before_); }

    // Runs the pop-up itself, the menu shaped for it.
    void pop(const std::function<void()>& show)
    {
        take(shaped_);
        show();
        take(chosen_);
    }

    // Shows again what the pop-up hid, before or after it was up, on every
    // item its command left alone.
    void restore()
    {
        for (auto it = chosen_.cbegin(); it != chosen_.cend(); ++it) {
            const auto was = before_.constFind(it.key());
            const auto shaped = shaped_.constFind(it.key());
            if (was == before_.cend() || shaped == shaped_.cend() || *shaped != *it || !*was)
                continue;
            ui::MenuItem* item = it.key();
            step([&] {
                if (!item->Visible())
                    item->setVisible(true);
            });
        }
    }

private:
    using Shown = QHash<ui::MenuItem*, bool>;

    static void collect(ui::MenuItem* item, Shown& into)
    {
        into.insert(item, item->Visible());
        for (ui::MenuItem* child : item->items())
            collect(child, into);
    }
    static void take(Shown& into)
    {
        into.clear();
        for (ui::MenuItem* child : ::frmMDI->mnuObjekt->items())
            collect(child, into);
    }

    Shown before_;
    Shown shaped_;
    Shown chosen_;
};

}  // namespace

void Show_EintragPopup()
{
    forms::frmMDI& m = *::frmMDI;
    ObjektShape shape;
    QString eintrag;
    step([&] { eintrag = entries::textOf(currentField("Eintrag")); });
    step([] { loadedMap().Text2->setEnabled(false); });
    // Marked and hidden entries count as their kind.
    int kind = 0;
    step([&] { kind = doc::typKind(entries::int16Of(currentField("Typ"))); });
    const bool gridSquare = kind == 16;
    step([&] { m.mnuFigur->setCaption(gridSquare ? QStringLiteral("Planquadrat") : QStringLiteral("Figur")); });
    step([] { Set_ObjektMenus(false); });
    step([] { Set_MarkMenus(true); });
    step([&] { m.mnuFigur->setVisible(true); });
    step([&] {
        m.mnuObjItem->setVisible(true);
        m.mnuObjItem->setCaption(entryCaption(eintrag));
    });
    step([&] { m.mnuEigenschaften->setVisible(true); });
    step([] { ui::setMousePointer(&loadedMap(), ui::vbDefault); });
    shape.pop([&] {
        step([&] {
            vb::PopupMenuAtMouse(m.mnuObjekt, ui::vbPopupMenuRightButton, m.mnuObjItem);
        });
    });
    // What is put back; the title and the text box's state stay until
    // another pop-up, the hidden items come back at the end.
    step([&] { m.mnuFigur->setCaption(QStringLiteral("Figur")); });
    step([&] { m.mnuFigDraw->setVisible(true); });
    step([&] { m.mnuTextEintrag->setCaption(QStringLiteral("&Text")); });
    step([&] { m.mnuEigenschaften->setVisible(false); });
    step([&] { m.mnuTextEintrag->setEnabled(true); });
    showItems({m.mnuSymbol, m.mnuBildEintrag, m.mnuFlaeche, m.mnuLine, m.mnuFigDraw, m.mnuRfLine, m.mnuScale}, true);
    if (gridSquare)
        for (ui::MenuItem* item : {m.mnuFront, m.mnuBack, m.mnuEintrCopy, m.mnuEintrDupl, m.mnuEintrPaste})
            step([&] { item->setEnabled(true); });
    step([] { loadedMap().Neu = true; });
    shape.restore();
}

namespace {

// The items of the insert pop-up: the flat create items and the title show
// (true) while the rest of the object menu hides.
void insertState(bool flag)
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuObjItem, m.mnuPopLine, m.mnuPopFlaeche, m.mnuPopFigur})
        item->setVisible(flag);
    for (ui::MenuItem* item :
         {m.mnuLine, m.mnuFlaeche, m.mnuFigur, m.mnuScale, m.mnuObjVis, m.mnuObjActiv, m.mnuDelEintrg, m.mnuFront,
          m.mnuBack, m.mnuEintrDupl, m.mnuEintrCopy, m.mnuMark, m.mnuMarked, m.mnuAdd, m.mnuAdGroup, m.mnuUnmark,
          m.mnuRfLine, m.mnuSep10, m.mnuSep11, m.mnuSep12, m.mnuSep12a, m.mnuSep13})
        item->setVisible(!flag);
}

}  // namespace

void Show_EinfuegenPopup()
{
    // No error handling of its own: a failure ends it and goes to the caller.
    forms::frmMDI& m = *::frmMDI;
    ui::setMousePointer(&loadedMap(), ui::vbDefault);
    ObjektShape shape;
    m.mnuObjItem->setCaption(QStringLiteral("Objekt einfügen"));
    insertState(true);
    shape.pop([&] {
        vb::PopupMenuAtMouse(m.mnuObjekt, ui::vbPopupMenuLeftButton, m.mnuObjItem);
    });
    insertState(false);
    shape.restore();
}

namespace {

// "&Bezeichner" ticked while the entry shows its label (Größe above 0).
void tickLabelItem(ui::MenuItem* item)
{
    step([&] { item->setChecked(entries::int16Of(currentField("Größe")) > 0); });
}

void composeCaption()
{
    step([] {
        QString scratch;
        Set_PopupCaption(scratch);
    });
}

}  // namespace

void Show_PolyPopup(const QString& sId)
{
    forms::frmMDI& m = *::frmMDI;
    ObjektShape shape;
    step([] { loadedMap().Text2->setEnabled(false); });
    step([] { Set_ObjektMenus(false); });
    step([] { Set_MarkMenus(true); });
    step([&] { m.mnuSchrift->setVisible(true); });
    // Two separate tests, as an ID may hold both words.
    if (sId.contains(QLatin1String("Flaeche"))) {
        step([] { Set_FlaecheMenus(true); });
        composeCaption();
        step([&] { m.mnuFlaeche->setVisible(true); });
        showItems({m.mnuFlDraw, m.mnuFl_Digi}, false);
        tickLabelItem(m.mnuFlTitle);
        step([] { loadedMap().Text2->hide(); });
    }
    if (sId.contains(QLatin1String("Lin"))) {
        step([] { Set_Toolbar(true, 3); });
        step([] { loadedMap().Text2->setEnabled(false); });
        composeCaption();
        step([&] { m.mnuLine->setVisible(true); });
        showItems({m.mnuLnDraw, m.mnuFlaeche}, false);
        tickLabelItem(m.mnuLnTitle);
        step([] { loadedMap().Text2->hide(); });
    }
    step([] { ui::setMousePointer(&loadedMap(), ui::vbDefault); });
    step([&] { m.mnuObjItem->setVisible(true); });
    shape.pop([&] {
        step([&] {
            vb::PopupMenuAtMouse(m.mnuObjekt, ui::vbPopupMenuRightButton, m.mnuObjItem);
        });
    });
    step([] { Set_ObjektMenus(true); });
    step([] { Set_FlaecheMenus(false); });
    showItems({m.mnuFlDraw, m.mnuFl_Digi, m.mnuLnDraw}, true);
    step([&] { m.mnuObjItem->setVisible(false); });
    step([] { Set_MarkMenus(false); });
    step([] { loadedMap().Text2->setEnabled(true); });
    step([] { loadedMap().Neu = true; });
    shape.restore();
}

void Set_PopupCaption(QString& sCaption)
{
    // No error handling of its own: a failure goes to the caller.
    QString id = entries::textOf(currentField("ID"));
    const qsizetype dash = id.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        id.truncate(dash + 1);
    QString text = entries::textOf(currentField("Eintrag"));
    if (text.size() > 15)
        text = text.left(5) + QStringLiteral("...") + text.right(5);
    // An empty text occurs in every ID.
    sCaption = id.contains(text) ? text : id + QLatin1Char(' ') + text;
    ui::MenuItem* title = ::frmMDI->mnuObjItem;
    title->setCaption(entryCaption(sCaption));
    title->setVisible(true);
}

void Show_MarkPopup()
{
    forms::frmMDI& m = *::frmMDI;
    const std::initializer_list<ui::MenuItem*> hidden = {
        m.mnuTextEintrag, m.mnuBildEintrag, m.mnuFlaeche, m.mnuLine,   m.mnuSep10,      m.mnuSep11,
        m.mnuSep12,       m.mnuSep13,       m.mnuSep12a,  m.mnuDelEintrg, m.mnuMark,    m.mnuJustieren,
        m.mnuUnmark,      m.mnuRfLine,      m.mnuFront,   m.mnuBack,   m.mnuSymbol,     m.mnuFigur,
        m.mnuScale,       m.mnuEintrCopy,   m.mnuEintrDupl, m.mnuEintrPaste};
    ObjektShape shape;
    showItems(hidden, false);
    step([&] { m.mnuMarked->setVisible(true); });
    shape.pop([&] {
        step([&] {
            vb::PopupMenuAtMouse(m.mnuObjekt, ui::vbPopupMenuLeftButton, m.mnuMarked);
        });
    });
    step([&] { m.mnuMarked->setVisible(false); });
    showItems(hidden, true);
    shape.restore();
}

void Show_TextPopup()
{
    forms::frmMDI& m = *::frmMDI;
    ObjektShape shape;
    step([&] {
        if (!loadedMap().Text2->isHidden())
            m.mnuSchrift->setVisible(true);
    });
    step([&] {
        if (!loadedMap().imgBild->isHidden())
            m.mnuSchrift->setVisible(false);
    });
    step([] { Set_ObjektMenus(false); });
    composeCaption();
    shape.pop([&] {
        step([&] {
            vb::PopupMenuAtMouse(m.mnuObjekt, ui::vbPopupMenuLeftButton, m.mnuObjItem);
        });
    });
    step([&] { m.mnuSchrift->setVisible(false); });
    step([] { Set_ObjektMenus(true); });
    shape.restore();
}

}  // namespace mainwindow
