// The context menus: "&Objekt" shaped for each situation, as it shows while
// the menu is up and as it is left afterwards, the point, alignment and
// default item of each pop-up, and the title line.
#include "document/EntryDatabase.h"
#include "entries/LinesAreas.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/frmMDI.h"
#include "MenuSnapshot.h"
#include "mapview/Map.h"
#include "mapview/RedrawFixture.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/QtUiHost.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using menusnapshot::Menus;
using menusnapshot::menus;
using redrawfixture::header;
using redrawfixture::text;
using Popup = ui::TestUiHost::Popup;

// The subscript adds an entry for a name the snapshot lacks. Because expectMenus walks the
// expected side, a misspelt name is still compared, against a default Item.
void setVisible(Menus& m, const QStringList& names, bool on)
{
    for (const QString& n : names)
        m[n].visible = on;
}

// Touches only the enabled flag. An item hidden by setVisible keeps whatever enabled state it had,
// and expectMenus compares both.
void setEnabled(Menus& m, const QStringList& names, bool on)
{
    for (const QString& n : names)
        m[n].enabled = on;
}

// The menu procedures the pop-ups use, as their tables give them.
void objektMenus(Menus& m, bool on)
{
    // Off hides the submenu of every entry kind at once, so a test that expects one of them in the
    // pop-up must show it again after this call.
    setVisible(m, {"mnuTextEintrag", "mnuSymbol", "mnuBildEintrag", "mnuFigur", "mnuFlaeche", "mnuLine", "mnuScale"},
               on);
    // mnuAdd runs against the others: hiding the entry kinds enables it. With markMenus(true) on
    // top it ends up enabled but hidden.
    m["mnuAdd"].enabled = !on;
    setVisible(m, {"mnuSep10", "mnuSep11", "mnuSep12", "mnuSep13"}, on);
}

void markMenus(Menus& m, bool on)
{
    // On means that an entry is being handled: the marking and paste items disappear, while the
    // copy and visibility items become usable. The first group changes visibility, the second only
    // the enabled flag.
    setVisible(m, {"mnuMark", "mnuAdd", "mnuAdGroup", "mnuJustieren", "mnuUnmark", "mnuRfLine", "mnuEintrPaste"}, !on);
    setEnabled(m, {"mnuEintrDupl", "mnuEintrCopy", "mnuObjVis", "mnuObjVisNo", "mnuObjActiv", "mnuObjActNo"}, on);
}

void flaecheMenus(Menus& m, bool on)
{
    // Changes enabled flags only. Where a pop-up also hides mnuFlDraw and mnuFl_Digi, the test has
    // to state that separately.
    setEnabled(m, {"mnuFlDraw", "mnuFl_Digi"}, !on);
    setEnabled(m, {"mnuFill", "mnuFlKorr", "mnuFlSplines", "mnuFlTitle", "mnuCalc", "mnuFlTemplate"}, on);
}

// Every item whose state differs, by name.
void expectMenus(const Menus& actual, const Menus& expected, const char* when)
{
    // Only names in the expected snapshot are checked. The tests derive that snapshot from
    // menus(), so it covers the items that were there before the call.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // An item missing on the actual side reads as a default Item instead of stopping the
        // comparison, so each of its differing properties is reported.
        const menusnapshot::Item& a = actual.value(it.key());
        const menusnapshot::Item& e = it.value();
        EXPECT_EQ(a.enabled, e.enabled) << when << ": " << it.key().toStdString() << " enabled";
        EXPECT_EQ(a.visible, e.visible) << when << ": " << it.key().toStdString() << " visible";
        EXPECT_EQ(a.checked, e.checked) << when << ": " << it.key().toStdString() << " checked";
        EXPECT_EQ(a.caption, e.caption) << when << ": " << it.key().toStdString() << " caption";
    }
}

// What a pop-up hid of the menu bar's "&Objekt" shows again afterwards.
void hiddenComeBack(Menus& after, const Menus& before)
{
    // This fresh snapshot serves only for its names, to tell the items under mnuObjekt from the
    // rest of the menu bar. The flags in it are not used.
    const Menus objekt = [] {
        Menus m;
        menusnapshot::collect(frmMDI->mnuObjekt, m);
        return m;
    }();
    // Only ever switches items on. One that was already hidden before the pop-up keeps what the
    // restore table gave it, so this has to run after the whole table has been applied to the
    // expected state.
    for (auto it = after.begin(); it != after.end(); ++it)
        if (it.key() != QLatin1String("mnuObjekt") && objekt.contains(it.key()) && before.value(it.key()).visible)
            it->visible = true;
}

// Takes the whole menu state at the moment a pop-up shows, and passes the
// pop-up on to the test's scripted host.
class PopupObserver : public ui::TestUiHost {
public:
    // Stays empty until a pop-up is requested, and holds the state of the latest one after that.
    Menus during;
    ui::MenuItem* popupMenu(const ui::PopupRequest& request) override
    {
        // The snapshot has to come before the call is passed on: the scripted host may run a
        // chosen command, and once it returns the pop-up procedure puts the items back.
        during = menus();
        return testenv::host().popupMenu(request);
    }
    // Message boxes go to the shared host too, so its scripted answers and its list of messages
    // work the same while the observer is installed.
    int messageBox(const ui::MessageRequest& request) override { return testenv::host().messageBox(request); }
};

// Installs the observer for one scope. The destructor gives the shared host back even when an
// ASSERT leaves the test early, so no later test calls into a destroyed observer.
struct Observe {
    PopupObserver host;
    Observe() { ui::setHost(&host); }
    ~Observe() { ui::setHost(&testenv::host()); }
};

// A map whose current row is an entry out of the view (no drawing needed).
forms::Map& openEntry(const QString& id, const QString& eintrag, int typ = 0, int groesse = 10)
{
    // A line or area keeps its point table (named by the ID before " - "), so the redraw asks nothing.
    if (typ == 4 || typ == 40)
        redrawfixture::nextMapSql = {redrawfixture::pointTableSql(id.section(QStringLiteral(" - "), 0, 0), {{5000, 10}, {5060, 10}, {5060, 40}})};
    // The map holds two rows, the header and the entry. The entry's position of 5000 is what
    // places it outside the view.
    forms::Map& map = redrawfixture::openMap({header(), text(id, eintrag, 5000, 10, typ, groesse)});
    // The entry is the second of the two rows, so moving to the last one makes it the current row,
    // which the pop-up procedures work on.
    doc::rsMapData.MoveLast();
    return map;
}

// Needs at least one recorded pop-up, since last() on an empty list is undefined. Call it after
// the Show_ procedure under test.
const Popup& lastPopup()
{
    return testenv::host().popups().last();
}

// Returns the offered items of one nesting level in their order on screen: level 0 is the pop-up
// itself, level 1 the submenus directly below it.
QStringList shownNames(const Popup& p, int level = 0)
{
    QStringList names;
    for (const auto& item : p.items)
        if (item.level == level)
            names << item.name;
    return names;
}

// Searches every level and gives nullptr when the item was not offered. The pointer leads into p
// and is valid only as long as p is.
const ui::TestUiHost::PopupItem* shownItem(const Popup& p, const QString& name)
{
    for (const auto& item : p.items)
        if (item.name == name)
            return &item;
    return nullptr;
}

// --- the title line ------------------------------------------------------------------------

struct CaptionCase {
    // The ID and the text are what the row of the map holds; the caption is the title expected
    // from the two.
    const char* id;
    const char* eintrag;
    const char* caption;
};

class PopupCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(PopupCaption, IdUpToItsDashAndTheShortenedText)
{
    const CaptionCase& c = GetParam();
    openEntry(QString::fromUtf8(c.id), QString::fromUtf8(c.eintrag));
    // A value that no case expects. The row with an empty text expects an empty caption, which
    // shows that the argument is overwritten even when there is nothing to display.
    QString caption = QStringLiteral("vorher");
    mainwindow::Set_PopupCaption(caption);
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(frmMDI->mnuObjItem->Caption(), QString::fromUtf8(c.caption));
    EXPECT_TRUE(frmMDI->mnuObjItem->Visible());
}

// "Linie2 - 1" keeps its ID up to and including the dash, so "Bach" follows as "Linie2 - Bach".
// "Magerrasen Nord1" has 16 characters and shrinks to its first five and last five around the
// dots, while "Feuchtwiese Ost" with 15 stays whole. "Linie12" already contains "Linie1", so the
// text stands alone; "flaeche3" and "Flaeche" differ in case, so both are shown.
INSTANTIATE_TEST_SUITE_P(Cases, PopupCaption,
                         ::testing::Values(CaptionCase{"Flaeche3", "Wiese", "Flaeche3 Wiese"},
                                           CaptionCase{"Linie2 - 1", "Bach", "Linie2 - Bach"},
                                           CaptionCase{"Flaeche3", "Magerrasen Nord1", "Flaeche3 Mager...Nord1"},
                                           CaptionCase{"Flaeche3", "Feuchtwiese Ost", "Flaeche3 Feuchtwiese Ost"},
                                           CaptionCase{"Flaeche3", "", ""},
                                           CaptionCase{"Linie12", "Linie1", "Linie1"},
                                           CaptionCase{"flaeche3", "Flaeche", "flaeche3 Flaeche"}));

TEST(PopupCaptionShown, AnAmpersandShowsAsTyped)
{
    openEntry(QStringLiteral("Text1"), QStringLiteral("Wald & Wiese"));
    QString caption;
    mainwindow::Set_PopupCaption(caption);
    // The caller gets the text as typed, but the menu item needs the ampersand doubled, because Qt
    // takes a single one as the mark of a shortcut letter and would not display it.
    EXPECT_EQ(caption, QStringLiteral("Text1 Wald & Wiese"));
    EXPECT_EQ(frmMDI->mnuObjItem->Caption(), QStringLiteral("Text1 Wald && Wiese"));
}

// --- the figure and grid-square pop-up ------------------------------------------------------

struct EntryCase {
    // The type stored with the entry, and the caption that mnuFigur is expected to carry while the
    // pop-up is up.
    int typ;
    const char* figureCaption;
};

class EntryPopup : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryPopup, ShowsAndPutsBackWhatItsTableLists)
{
    const EntryCase& c = GetParam();
    forms::Map& map = openEntry(QStringLiteral("PLQ1"), QStringLiteral("Quadrat 7"), c.typ);
    // Gives the shape a known rectangle on the map. The pop-up is nevertheless expected at the
    // pointer, not at an edge of this shape.
    map.lblShape->setGeometry(100, 50, 40, 30);
    // Neu and the crosshair start opposite to the values checked at the end, so those checks can
    // pass only if the call itself changed them.
    map.Neu = false;
    ui::setMousePointer(&map, ui::vbCrosshair);
    // Taken once the entry is open, since this state is the base on which both expected snapshots
    // are built.
    const Menus before = menus();
    Observe observe;
    // Scripts the shared host, not the observer: the observer hands each request on to it and so
    // gets this answer back.
    testenv::host().dismissPopup();

    mainwindow::Show_EintragPopup();

    Menus during = before;
    during["mnuFigur"].caption = QString::fromUtf8(c.figureCaption);
    // The order counts: this hides mnuFigur along with the other entry kinds, and the line that
    // shows it again has to follow.
    objektMenus(during, false);
    markMenus(during, true);
    during["mnuFigur"].visible = true;
    during["mnuObjItem"].visible = true;
    // The title is the text alone, without "PLQ1" in front, unlike the ID and text that
    // Set_PopupCaption puts together for an area.
    during["mnuObjItem"].caption = QStringLiteral("Quadrat 7");
    during["mnuEigenschaften"].visible = true;
    expectMenus(observe.host.during, during, "during");

    // Starts from the state during the pop-up, not from the one before it, so whatever the restore
    // leaves alone stays expected as the pop-up had it.
    Menus after = during;
    // The plain caption comes back for both kinds, so a grid square's caption does not linger in
    // the menu bar.
    after["mnuFigur"].caption = QStringLiteral("Figur");
    after["mnuFigDraw"].visible = true;
    after["mnuTextEintrag"].caption = QStringLiteral("&Text");
    after["mnuEigenschaften"].visible = false;
    after["mnuTextEintrag"].enabled = true;
    setVisible(after, {"mnuSymbol", "mnuBildEintrag", "mnuFlaeche", "mnuLine", "mnuFigDraw", "mnuRfLine", "mnuScale"},
               true);
    // Only the grid square has these five items enabled by its restore. For a figure they keep the
    // enabled flags they had in the pop-up.
    if (QString::fromUtf8(c.figureCaption) == QLatin1String("Planquadrat"))
        setEnabled(after, {"mnuFront", "mnuBack", "mnuEintrCopy", "mnuEintrDupl", "mnuEintrPaste"}, true);
    // Has to come last. It brings back items such as mnuMark, which markMenus hid and which the
    // table above does not name, provided they were visible before.
    hiddenComeBack(after, before);
    expectMenus(menus(), after, "after");

    const Popup& p = lastPopup();
    EXPECT_EQ(p.menu, QStringLiteral("mnuObjekt"));
    EXPECT_EQ(p.defaultItem, QStringLiteral("mnuObjItem"));
    // Both sides are in screen coordinates, so the position of the map window plays no part.
    EXPECT_EQ(p.at, QCursor::pos());
    EXPECT_EQ(p.flags, ui::vbPopupMenuRightButton);
    // The text box ends up disabled here, whereas the area pop-up leaves it enabled.
    EXPECT_FALSE(map.Text2->isEnabled());
    EXPECT_TRUE(map.Neu);
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
}

// The rows agree with a type judged by its last two digits without the sign: 116, 216 and -16 all
// count as 16 and give "Planquadrat", while 100 and 21 give "Figur".
INSTANTIATE_TEST_SUITE_P(Types, EntryPopup,
                         ::testing::Values(EntryCase{16, "Planquadrat"}, EntryCase{116, "Planquadrat"},
                                           EntryCase{216, "Planquadrat"}, EntryCase{-16, "Planquadrat"},
                                           EntryCase{100, "Figur"}, EntryCase{21, "Figur"}),
                         [](const auto& info) {
                             // GoogleTest allows no minus sign in a parameter name, so -16 becomes
                             // "Minus16" and stays distinct from "16".
                             return (info.param.typ < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.typ));
                         });

// --- the insert pop-up ---------------------------------------------------------------------

const QStringList kInsertHidden = {"mnuLine",      "mnuFlaeche", "mnuFigur",  "mnuScale",     "mnuObjVis",
                                   "mnuObjActiv",  "mnuDelEintrg", "mnuFront", "mnuBack",     "mnuEintrDupl",
                                   "mnuEintrCopy", "mnuMark",    "mnuMarked", "mnuAdd",       "mnuAdGroup",
                                   "mnuUnmark",    "mnuRfLine",  "mnuSep10",  "mnuSep11",     "mnuSep12",
                                   "mnuSep12a",    "mnuSep13"};

TEST(InsertPopup, OffersTheFlatCreateItemsWithTheRightEdgeAtTheClick)
{
    forms::Map& map = openEntry(QStringLiteral("Text1"), QStringLiteral("Wald"));
    // Puts the menus into their state for an open map before the snapshot is taken, so there are
    // items for the pop-up to hide.
    mainwindow::Set_MapMenus(true);
    // Hidden beforehand, yet visible at the end of the test: the restore shows every name in
    // kInsertHidden without regard to its earlier state.
    frmMDI->mnuMarked->setVisible(false);
    const Menus before = menus();
    Observe observe;
    // The chosen command sees the pop-up's items.
    Menus seen;
    // Runs when the scripted choice triggers the command and records the menus as the command
    // itself finds them.
    QObject::connect(frmMDI->mnuPopLine, &QAction::triggered, frmMDI.get(), [&] { seen = menus(); });
    testenv::host().choosePopup(QStringLiteral("mnuPopLine"));

    mainwindow::Show_EinfuegenPopup();

    Menus during = before;
    // A fixed heading that does not depend on the current entry, so neither "Text1" nor "Wald"
    // appears in it.
    during["mnuObjItem"].caption = QStringLiteral("Objekt einfügen");
    setVisible(during, {"mnuObjItem", "mnuPopLine", "mnuPopFlaeche", "mnuPopFigur"}, true);
    setVisible(during, kInsertHidden, false);
    expectMenus(observe.host.during, during, "during");
    // Equal to the state during the pop-up, which means that the command runs before the items are
    // put back. A command that reads the menus relies on this order.
    expectMenus(seen, during, "in the command");

    Menus after = during;
    // Only the visibility is taken back. The caption "Objekt einfügen" stays in the hidden item
    // until something else sets it.
    after["mnuObjItem"].visible = false;
    setVisible(after, {"mnuPopLine", "mnuPopFlaeche", "mnuPopFigur"}, false);
    setVisible(after, kInsertHidden, true);
    hiddenComeBack(after, before);
    expectMenus(menus(), after, "after");
    EXPECT_TRUE(frmMDI->mnuMarked->Visible());

    const Popup& p = lastPopup();
    EXPECT_EQ(p.at, QCursor::pos());
    // This pop-up asks for the left button only, while the entry and area pop-ups pass the
    // right-button flag.
    EXPECT_EQ(p.flags, ui::vbPopupMenuLeftButton);
    EXPECT_EQ(p.defaultItem, QStringLiteral("mnuObjItem"));
    EXPECT_EQ(p.chosen, QStringLiteral("mnuPopLine"));
    // The first four come from the pop-up's own list. The others are items it never touches, so
    // they appear because they were visible already.
    EXPECT_EQ(shownNames(p), QStringList({"mnuObjItem", "mnuPopLine", "mnuPopFlaeche", "mnuPopFigur", "mnuBildEintrag",
                                          "mnuTextEintrag", "mnuSymbol", "mnuEintrPaste", "mnuCalc", "mnuSep12b"}));
    EXPECT_EQ(shownItem(p, "mnuObjItem")->caption, QStringLiteral("Objekt einfügen"));
    (void)map;
}

// --- the mark pop-up -----------------------------------------------------------------------

TEST(MarkPopup, AlignmentInBoldAndTheMenuBarAsBeforeAfterwards)
{
    openEntry(QStringLiteral("Text1"), QStringLiteral("Wald"), 103);
    // Visible at the start, so that the end of the test can tell the restore table from the step
    // after it.
    frmMDI->mnuMarked->setVisible(true);
    frmMDI->mnuMarked->setEnabled(true);
    const Menus before = menus();
    Observe observe;
    testenv::host().dismissPopup();

    mainwindow::Show_MarkPopup();

    // These names are hidden and later shown as one list. mnuAdd and mnuAdGroup are not among them
    // and keep the state they had before.
    const QStringList hidden = {"mnuTextEintrag", "mnuBildEintrag", "mnuFlaeche", "mnuLine",     "mnuSep10",
                                "mnuSep11",       "mnuSep12",       "mnuSep13",   "mnuSep12a",   "mnuDelEintrg",
                                "mnuMark",        "mnuJustieren",   "mnuUnmark",  "mnuRfLine",   "mnuFront",
                                "mnuBack",        "mnuSymbol",      "mnuFigur",   "mnuScale",    "mnuEintrCopy",
                                "mnuEintrDupl",   "mnuEintrPaste"};
    Menus during = before;
    setVisible(during, hidden, false);
    during["mnuMarked"].visible = true;
    expectMenus(observe.host.during, during, "during");
    Menus after = during;
    // The table leaves mnuMarked hidden, and hiddenComeBack then sets it visible again because it
    // was so in the first snapshot. The check below on mnuMarked rests on that second step.
    after["mnuMarked"].visible = false;
    setVisible(after, hidden, true);
    hiddenComeBack(after, before);
    expectMenus(menus(), after, "after");
    EXPECT_TRUE(frmMDI->mnuMarked->Visible());

    const Popup& p = lastPopup();
    // The heading of the marked entries takes the bold default here, not mnuObjItem as in the
    // other pop-ups.
    EXPECT_EQ(p.defaultItem, QStringLiteral("mnuMarked"));
    EXPECT_EQ(p.at, QCursor::pos());
    EXPECT_EQ(p.flags, ui::vbPopupMenuLeftButton);
    // The alignment commands under their hidden heading.
    const QStringList alignment = shownNames(p, 1).filter(QStringLiteral("mnuJust"));
    // The filter matches anywhere in a name, so mnuJustieren would be listed as well if it were
    // offered at this level. The comparison therefore also shows that the heading is absent.
    EXPECT_EQ(alignment, QStringList({"mnuJust(1)", "mnuJust(2)", "mnuJust(3)", "mnuJust(4)", "mnuJust(5)"}));
}

// --- the text pop-up -----------------------------------------------------------------------

TEST(TextPopup, APictureShowsNeitherFontNorSymbol)
{
    forms::Map& map = openEntry(QStringLiteral("Bild1"), QStringLiteral("Foto"), 5);
    // The visible control stands for what is being edited: imgBild without Text2 is the picture
    // case, and the next test sets them the other way round.
    map.Text2->hide();
    map.imgBild->show();
    // Shown on purpose, so that its absence from the pop-up is the pop-up's doing and its return
    // can be checked afterwards.
    frmMDI->mnuSchrift->setVisible(true);
    testenv::host().dismissPopup();

    mainwindow::Show_TextPopup();

    const Popup& p = lastPopup();
    EXPECT_EQ(p.at, QCursor::pos());
    EXPECT_EQ(p.flags, ui::vbPopupMenuLeftButton);
    EXPECT_EQ(p.defaultItem, QStringLiteral("mnuObjItem"));
    // A nullptr means that the host was not offered the item, which is what a user would see,
    // whatever the flag says after the restore.
    EXPECT_EQ(shownItem(p, "mnuSchrift"), nullptr);
    EXPECT_EQ(shownItem(p, "mnuSymbol"), nullptr);
    // Has to stop the test on failure, since the next line dereferences the same lookup.
    ASSERT_NE(shownItem(p, "mnuObjItem"), nullptr);
    EXPECT_EQ(shownItem(p, "mnuObjItem")->caption, QStringLiteral("Bild1 Foto"));
    // Afterwards the create items are back, the font item as the menu bar
    // had it; the title stays.
    EXPECT_TRUE(frmMDI->mnuSchrift->Visible());
    EXPECT_TRUE(frmMDI->mnuSymbol->Visible());
    EXPECT_TRUE(frmMDI->mnuObjItem->Visible());
}

TEST(TextPopup, ATextShowsTheFontItemDuringThePopupOnly)
{
    forms::Map& map = openEntry(QStringLiteral("Text1"), QStringLiteral("Wald"));
    // Text2 visible and imgBild hidden select the text case, in which the font item is offered.
    map.Text2->show();
    map.imgBild->hide();
    testenv::host().dismissPopup();
    mainwindow::Show_TextPopup();
    EXPECT_NE(shownItem(lastPopup(), "mnuSchrift"), nullptr);
    // The item for creating a text is taken out of the pop-up while a text is edited, and is
    // visible again at the end.
    EXPECT_EQ(shownItem(lastPopup(), "mnuTextEintrag"), nullptr);
    // Unlike in the picture test, mnuSchrift was not shown beforehand, so the restore has nothing
    // to bring back.
    EXPECT_FALSE(frmMDI->mnuSchrift->Visible());
    EXPECT_TRUE(frmMDI->mnuTextEintrag->Visible());
}

// --- the line and area pop-up ----------------------------------------------------------------

TEST(PolyPopup, AnAreaGetsTheAreaItemsAndPutsThemBack)
{
    // The size of 12 goes with mnuFlTitle being ticked below. The line test passes 0 and expects
    // mnuLnTitle without its tick.
    forms::Map& map = openEntry(QStringLiteral("Flaeche3"), QStringLiteral("Wiese"), 4, 12);
    // Shown and later expected hidden, so the call itself has to close the text box.
    map.Text2->show();
    map.Neu = false;
    const Menus before = menus();
    Observe observe;
    testenv::host().dismissPopup();
    const QString sId = QStringLiteral("Flaeche3");

    mainwindow::Show_PolyPopup(sId);

    Menus during = before;
    // Hides mnuFlaeche with the other kinds; it is switched on again a few lines down, so these
    // steps cannot be swapped.
    objektMenus(during, false);
    markMenus(during, true);
    during["mnuSchrift"].visible = true;
    flaecheMenus(during, true);
    during["mnuObjItem"].caption = QStringLiteral("Flaeche3 Wiese");
    during["mnuObjItem"].visible = true;
    during["mnuFlaeche"].visible = true;
    // Both items are disabled through flaecheMenus and hidden as well. The restore undoes the two
    // separately.
    setVisible(during, {"mnuFlDraw", "mnuFl_Digi"}, false);
    during["mnuFlTitle"].checked = true;
    expectMenus(observe.host.during, during, "during");

    Menus after = during;
    // Puts the entry kinds back as a group, regardless of which were visible before. It also
    // disables mnuAdd.
    objektMenus(after, true);
    flaecheMenus(after, false);
    // mnuLnDraw is included although the entry is an area: the restore covers the drawing items of
    // both kinds whatever the pop-up was opened for.
    setVisible(after, {"mnuFlDraw", "mnuFl_Digi", "mnuLnDraw"}, true);
    after["mnuObjItem"].visible = false;
    // The reverse of the call for the pop-up: the marking items return and the copy and visibility
    // items are disabled.
    markMenus(after, false);
    hiddenComeBack(after, before);
    expectMenus(menus(), after, "after");

    const Popup& p = lastPopup();
    EXPECT_EQ(p.at, QCursor::pos());
    EXPECT_EQ(p.flags, ui::vbPopupMenuRightButton);
    EXPECT_EQ(p.defaultItem, QStringLiteral("mnuObjItem"));
    // The box is enabled again but hidden, two separate states that are easily confused.
    EXPECT_TRUE(map.Text2->isEnabled());
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_TRUE(map.Neu);
}

TEST(PolyPopup, ALineSwitchesToTheLineToolbar)
{
    forms::Map& map = openEntry(QStringLiteral("Linie2 - 1"), QStringLiteral("Bach"), 4, 0);
    // The table name is the ID without its part number, so "Linie2 - 1" belongs to "Linie2".
    entries::strPunkttabelle = QStringLiteral("Linie2");
    // Ticked beforehand, so the missing tick during the pop-up shows that the call cleared it.
    frmMDI->mnuLnTitle->setChecked(true);
    Observe observe;
    testenv::host().dismissPopup();

    mainwindow::Show_PolyPopup(entries::strPunkttabelle);

    // A reference into the observer, filled by the call above. Being const, its lookups cannot add
    // names to the snapshot.
    const Menus& during = observe.host.during;
    EXPECT_EQ(during["mnuObjItem"].caption, QStringLiteral("Linie2 - Bach"));
    EXPECT_TRUE(during["mnuLine"].visible);
    EXPECT_FALSE(during["mnuLnDraw"].visible);
    EXPECT_FALSE(during["mnuFlaeche"].visible);
    EXPECT_FALSE(during["mnuLnTitle"].checked);
    // The toolbar change outlasts the pop-up: it is read here after the call has returned, unlike
    // the menu items that are put back.
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Ln"));
    EXPECT_EQ(frmMDI->Toolbar1->Buttons(21).Key(), QStringLiteral("Lupe"));
    // The global itself was passed as the argument, so this shows that the call neither clears nor
    // rewrites the name of the current point table.
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Linie2"));
    EXPECT_TRUE(frmMDI->mnuLnDraw->Visible());
    EXPECT_FALSE(frmMDI->mnuObjItem->Visible());
    EXPECT_TRUE(map.Text2->isHidden());
}

TEST(PolyPopup, AnotherIdKeepsThePreviousTitle)
{
    openEntry(QStringLiteral("Figur1"), QStringLiteral("Kreis"), 23);
    // A caption that "Figur1" and "Kreis" could not produce, so finding it in the pop-up proves
    // that the title was left alone.
    frmMDI->mnuObjItem->setCaption(QStringLiteral("Flaeche3 Wiese"));
    Observe observe;
    testenv::host().dismissPopup();
    mainwindow::Show_PolyPopup(QStringLiteral("Figur1"));
    EXPECT_EQ(observe.host.during["mnuObjItem"].caption, QStringLiteral("Flaeche3 Wiese"));
    EXPECT_TRUE(observe.host.during["mnuObjItem"].visible);
    // Neither drawing item is hidden, since the ID names neither an area nor a line.
    EXPECT_TRUE(observe.host.during["mnuFlDraw"].visible);
    EXPECT_TRUE(observe.host.during["mnuLnDraw"].visible);
}

TEST(PolyPopup, TheRestoreRunsWithoutACurrentRow)
{
    forms::Map& map = openEntry(QStringLiteral("Flaeche3"), QStringLiteral("Wiese"), 4);
    // Moves past the last row, so the pop-up and its restore run with no entry to read from.
    doc::rsMapData.MoveNext();
    map.Neu = false;
    testenv::host().dismissPopup();
    mainwindow::Show_PolyPopup(QStringLiteral("Flaeche3"));
    // An error raised while reading the missing row would show up as a message box. None is
    // expected, and the checks below confirm that the restore still ran to its end.
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_FALSE(frmMDI->mnuObjItem->Visible());
    EXPECT_TRUE(frmMDI->mnuFlDraw->Visible());
    EXPECT_TRUE(frmMDI->mnuTextEintrag->Visible());
    EXPECT_TRUE(map.Neu);
}

// --- the menu bar after each pop-up -------------------------------------------------------------

struct AfterCase {
    const char* name;
    const char* id;
    int typ;
    // Receives the map so that a row can set up its controls before opening the pop-up; most rows
    // ignore it.
    std::function<void(forms::Map&)> show;
    // The editing state before the pop-up, as the toolbar's layout left it.
    std::function<void(forms::Map&)> prepare = [](forms::Map&) {};
};

// The items of "&Objekt" shown as the menu bar opens it.
QStringList shownInMenuBar()
{
    // The click handler adjusts the items when the menu opens, so it must run before the flags are
    // read. Reading without it would give the state the pop-up left, not what the user sees.
    frmMDI->mnuObjekt_Click();
    Menus m;
    menusnapshot::collect(frmMDI->mnuObjekt, m);
    QStringList shown;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (it->visible)
            shown << it.key();
    return shown;
}

class MenuBarAfterPopup : public ::testing::TestWithParam<AfterCase> {};

// Each pop-up dismissed with Esc: "&Objekt" opened from the menu bar shows
// every item it showed before ("&Text", "&Einfügen", "&Markieren",
// "&zuordnen" …), and Shift+Ins reaches "&Einfügen".
TEST_P(MenuBarAfterPopup, ShowsEveryItemItShowedBefore)
{
    const AfterCase& c = GetParam();
    forms::Map& map = openEntry(QString::fromUtf8(c.id), QStringLiteral("Revier Nord"), c.typ);
    // Text on the clipboard gives "&Einfügen" something to insert, which the ASSERT below checks
    // as a precondition.
    ui::setClipboardText(QStringLiteral("Hochsitz"));
    frmMDI->mnuObjekt->setEnabled(true);  // as with a map open
    // Runs before the first listing, so the changes it makes count as part of the state to be
    // preserved.
    c.prepare(map);
    const QStringList before = shownInMenuBar();
    // Without this the test could pass for the wrong reason: an item missing from both listings
    // would not count as gone.
    ASSERT_TRUE(before.contains(QStringLiteral("mnuEintrPaste")));
    testenv::host().dismissPopup();

    c.show(map);

    // Listed through the same handler as before, so the two lists differ only by what the pop-up
    // left behind.
    const QStringList after = shownInMenuBar();
    QStringList gone;
    for (const QString& name : before)
        if (!after.contains(name))
            gone << name;
    // Checks one direction only: an item that has become visible in addition is accepted, one that
    // has disappeared is named in the failure.
    EXPECT_TRUE(gone.isEmpty()) << gone.join(u' ').toStdString();
    EXPECT_TRUE(frmMDI->mnuEintrPaste->reachable());
    EXPECT_EQ(testenv::host().popups().size(), 1);
}

// Each row gives the test's name, the ID, the type and the call. Only the row for the text being
// edited needs the optional preparation; the others keep the empty default.
INSTANTIATE_TEST_SUITE_P(
    Popups, MenuBarAfterPopup,
    ::testing::Values(
        AfterCase{"GridSquare", "Plan\x1f", 16, [](forms::Map&) { mainwindow::Show_EintragPopup(); }},
        AfterCase{"Figure", "Figur1", 21, [](forms::Map&) { mainwindow::Show_EintragPopup(); }},
        AfterCase{"Insert", "Text1", 0, [](forms::Map&) { mainwindow::Show_EinfuegenPopup(); }},
        AfterCase{"Area", "Flaeche3", 4, [](forms::Map&) { mainwindow::Show_PolyPopup(QStringLiteral("Flaeche3")); }},
        AfterCase{"Line", "Linie2 - 1", 4, [](forms::Map&) { mainwindow::Show_PolyPopup(QStringLiteral("Linie2")); }},
        AfterCase{"Marked", "Text1", 103, [](forms::Map&) { mainwindow::Show_MarkPopup(); }},
        AfterCase{"TextBeingEdited", "Text1", 0,
                  [](forms::Map&) { mainwindow::Show_TextPopup(); },
                  [](forms::Map& map) {
                      // Done in the preparation and not in the call, because mnuSchrift has to be
                      // visible in the first listing for its loss to be noticed.
                      map.Text2->show();
                      map.imgBild->hide();
                      frmMDI->mnuSchrift->setVisible(true);
                  }},
        AfterCase{"Picture", "Bild1", 5,
                  [](forms::Map& map) {
                      map.Text2->hide();
                      map.imgBild->show();
                      mainwindow::Show_TextPopup();
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the ui host --------------------------------------------------------------------------------

TEST(PopupHost, AnItemNotOfferedCannotBeChosen)
{
    openEntry(QStringLiteral("Text1"), QStringLiteral("Wald"));
    QStringList failures;
    // The shared host's handler is set aside: by default a failed choice would count against this
    // test, which expects exactly that failure.
    auto report = std::move(testenv::host().onFailure);
    testenv::host().onFailure = [&](const QString& text) { failures << text; };
    int runs = 0;
    QObject::connect(frmMDI->mnuLine, &QAction::triggered, frmMDI.get(), [&] { ++runs; });
    // mnuLine is among the items that the insert pop-up hides, so it exists in the menu but is not
    // offered.
    testenv::host().choosePopup(QStringLiteral("mnuLine"));
    mainwindow::Show_EinfuegenPopup();
    // Put back before the test ends, since the temporary handler holds a reference to the local
    // list and the host outlives it.
    testenv::host().onFailure = std::move(report);
    EXPECT_EQ(failures.size(), 1);
    // A refused choice must not trigger the command behind it; reporting the failure alone would
    // not be enough.
    EXPECT_EQ(runs, 0);
}

// A pop-up a press opens takes the mouse, as the window system gives it:
// the release of that button is the menu's, and the pressed window hears
// nothing of it (so no second pop-up of the release comes after a dismissed
// one). The next click is the window's again.
TEST(PopupHost, APopupOpenedByAPressTakesItsRelease)
{
    openEntry(QStringLiteral("Text1"), QStringLiteral("Wald"));
    // Overrides only virtual event handlers, so this local class needs no Q_OBJECT macro, which a
    // local class could not have.
    struct Pressed : QWidget {
        int releases = 0;
        bool popup = true;
        void mousePressEvent(QMouseEvent*) override
        {
            // Opens the pop-up inside the press handler, so the request is made while the button
            // is still down.
            if (popup)
                vb::PopupMenuAtMouse(frmMDI->mnuObjekt, 0);
        }
        void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    } window;
    window.resize(200, 100);
    window.show();
    // Lets the window become visible before it is clicked. The click goes to its window handle.
    QCoreApplication::processEvents();
    testenv::host().dismissPopup();
    // Sent to the native window and not to the widget, so press and release take the application's
    // normal route, where an open pop-up can claim the release.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(window.releases, 0);
    EXPECT_EQ(testenv::host().popups().size(), 1);
    // The same button again without a pop-up: the release now arrives, which shows that only the
    // one release was withheld and the window is not left deaf.
    window.popup = false;
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(60, 50));
    EXPECT_EQ(window.releases, 1);
    testenv::host().reset();
}

}  // namespace

// --- where the pop-ups open ----------------------------------------------------------------

namespace {

// Shows each pop-up as the window system does, notes where it showed and
// leaves it as a user pressing Escape does.
class ShownPopups : public ui::TestUiHost {
public:
    // The rectangles are in screen coordinates, as a pop-up is a window of its own. The test
    // clears the list before each corner.
    QList<QRect> shown;
    ui::MenuItem* popupMenu(const ui::PopupRequest& request) override
    {
        // Once the menu's own loop runs, it is up: noted and closed.
        QTimer::singleShot(0, qApp, [this] {
            // Without an open pop-up nothing is noted, and the test then fails on the size of the
            // list.
            if (QWidget* up = QApplication::activePopupWidget()) {
                // Noted before closing, while the menu still stands where it was shown.
                shown << up->geometry();
                up->close();
            }
        });
        // The real host blocks in the menu's own loop until it closes, so the timer has to be
        // queued before this call.
        ui::QtUiHost real;
        return real.popupMenu(request);
    }
    int messageBox(const ui::MessageRequest& request) override { return testenv::host().messageBox(request); }
};

struct PlaceCase {
    const char* name;
    const char* id;
    int typ;
    std::function<void()> show;
};

class PopupPlace : public ::testing::TestWithParam<PlaceCase> {};

}  // namespace

// At each corner of the map window every pop-up opens with its top-left
// corner at the pointer, moved only as far as the screen's edges need.
TEST_P(PopupPlace, OpensAtThePointerInEveryCornerOfTheMap)
{
    const PlaceCase& c = GetParam();
    // The main window shown here and closed later must not end the loops,
    // and a test before that ended the program leaves every loop ending at
    // once until the application's own loop ran again.
    QApplication::setQuitOnLastWindowClosed(false);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    forms::Map& map = openEntry(QString::fromUtf8(c.id), QStringLiteral("Wald"), c.typ);
    // Excludes areas that the desktop reserves, such as a task bar, so the limits used below are
    // those for placing windows.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    frmMDI->setGeometry(screen);
    frmMDI->show();
    // Fills the whole work area with the map's window, so its right and lower corners come close
    // enough to the screen's edges for a menu to need moving.
    map.parentWidget()->setGeometry(QRect(QPoint(0, 0), frmMDI->mdiArea->viewport()->size()));
    // Converted to screen coordinates, since both the pointer and the menu rectangles are given in
    // them.
    const QRect area(map.mapToGlobal(QPoint(0, 0)), map.size());
    // A corner outside the screen could not hold the pointer, and the expected positions below
    // would be meaningless.
    ASSERT_TRUE(screen.contains(area.bottomRight()));
    ShownPopups host;
    ui::setHost(&host);
    const struct {
        const char* name;
        QPoint at;
    } corners[] = {{"top left", area.topLeft()},
                   {"top right", area.topRight()},
                   {"bottom left", area.bottomLeft()},
                   {"bottom right", area.bottomRight()}};
    for (const auto& corner : corners) {
        // Set before the pop-up opens, because the procedures take the place from the pointer and
        // not from an argument.
        QCursor::setPos(corner.at);
        host.shown.clear();
        c.show();
        ASSERT_EQ(host.shown.size(), 1) << corner.name;
        const QRect menu = host.shown.first();
        // QRect::right() is the last pixel inside, hence the added 1. On a screen from 0 to 799, a
        // menu 120 wide can start at 680 at most, so a pointer at 799 gives 680 and one at 300
        // gives 300. The same holds for the height.
        const QPoint expected(std::min(corner.at.x(), screen.right() + 1 - menu.width()),
                              std::min(corner.at.y(), screen.bottom() + 1 - menu.height()));
        EXPECT_EQ(menu.topLeft(), expected) << corner.name;
        EXPECT_TRUE(screen.contains(menu)) << corner.name;
    }
    // The local host is about to go out of scope, so the shared one must be installed again before
    // the test ends.
    ui::setHost(&testenv::host());
    // The bottom right corner of the map moved the menu up and to the left.
    EXPECT_NE(host.shown.first().topLeft(), area.bottomRight());
}

// The Table row passes a point inside the grid, yet its menu is expected at the pointer like the
// others. The Zoom row opens its menu directly through the helper.
INSTANTIATE_TEST_SUITE_P(
    Popups, PopupPlace,
    ::testing::Values(PlaceCase{"GridSquare", "PLQ1", 16, [] { mainwindow::Show_EintragPopup(); }},
                      PlaceCase{"Figure", "Figur1", 21, [] { mainwindow::Show_EintragPopup(); }},
                      PlaceCase{"Insert", "Text1", 0, [] { mainwindow::Show_EinfuegenPopup(); }},
                      PlaceCase{"Area", "Flaeche3", 4, [] { mainwindow::Show_PolyPopup(QStringLiteral("Flaeche3")); }},
                      PlaceCase{"Marked", "Text1", 103, [] { mainwindow::Show_MarkPopup(); }},
                      PlaceCase{"Text", "Text1", 0, [] { mainwindow::Show_TextPopup(); }},
                      PlaceCase{"Table", "Text1", 0, [] { ::Tbl->DBGrid1_MouseUp(2, QPoint(5, 5)); }},
                      PlaceCase{"Zoom", "Text1", 0, [] { vb::PopupMenuAtMouse(frmMDI->mnuZoom, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });
