// The object menu's commands on existing entries: visibility and activity,
// the layer order of the active entry and its copy, duplicate and paste,
// marking, aligning and unmarking, the tool windows and procedures of lines,
// areas, figures and pictures, the reports and the reference line, and the
// paste item's state when the menu opens.
#include "mainwindow/frmMDI.h"

#include "analysis/LineAreaReports.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FontCode.h"
#include "entries/Corners.h"
#include "entries/DeleteEntry.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/FigureWindows.h"
#include "entries/FontWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/MarkedEntries.h"
#include "entries/PictureInsert.h"
#include "entries/PolyLabels.h"
#include "entries/PropTransfer.h"
#include "entries/PropertyWindows.h"
#include "entries/ReferencePoint.h"
#include "entries/frmDigi.h"
#include "exchange/frmClipboard.h"
#include "gridsquares/GridLabels.h"
#include "mapview/Map.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ObjectMenu.h"
#include "mapview/Handles.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Clipboard.h"
#include "table/EntryLists.h"
#include "table/Tbl.h"

#include <QActionEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace forms {

namespace {

// Single gate to entries::Move_Eintrag, where the mode picks the command: 1 and 10 for the fore
// and first items, -1 and -10 for back and last, 2 for duplicate, 3 for copy, and 4 for pasting
// clipboard text that starts with "#". The menu handlers and runEntryKey share these numbers, so a
// changed code must be changed in both.
void moveEntry(int mode)
{
    entries::Move_Eintrag(mode);
}

// The handlers go on after a failing step and report nothing themselves.
bool run(const std::function<void()>& fn)
{
    // The result is false when fn failed. A variable that fn was to fill then keeps its starting
    // value, so the value given before a run call is the fallback for a failed read and has to be
    // chosen with that in mind.
    return vb::ignoreErrors(fn);
}

// The active row's ID and Eintrag, and where its assignment to an area
// (">Fl"), else to a line (">Li"), begins: -1 when it has none.
struct Assignment {
    QString id;
    QString eintrag;
    // Index of the ">" itself: for an ID "Text1>Flaeche2" it is 5, so left(5) gives the entry's
    // own name and mid(6) the target.
    qsizetype at = -1;
};

// Reads the current row of rsMapData in two separate steps, so an unreadable Eintrag costs the
// text but not the assignment. An unreadable ID stays empty, which leaves at at -1 and counts as
// not assigned.
Assignment activeAssignment()
{
    Assignment a;
    run([&] { a.id = doc::rsMapData.Fields("ID").Value().toString(); });
    run([&] { a.eintrag = doc::rsMapData.Fields("Eintrag").Value().toString(); });
    a.at = a.id.indexOf(QLatin1String(">Fl"));
    // The line marker is looked for only when no ">Fl" was found, so an area assignment wins if an
    // ID should hold both.
    if (a.at < 0)
        a.at = a.id.indexOf(QLatin1String(">Li"));
    return a;
}

// Empties the toolbar's mode name, so that the normal layout is built anew.
void rebuildToolbar()
{
    // Has to come before Set_Toolbar: mode 0 with true keeps a normal layout that is already
    // shown, so with the old mode name in place the next step would build nothing.
    run([] { mainwindow::setToolbarTag(QString()); });
    run([] { mainwindow::Set_Toolbar(true, 0); });
}

// Connects the items of a menu list (index 1 and up) as they are loaded at
// run time into their submenu.
class ListClicks : public QObject {
public:
    // The menu is the QObject parent, so the filter lives as long as the menu and nobody else has
    // to delete it. Items already in the menu at this point are not connected; the filter has to
    // be in place before the list is filled.
    ListClicks(QMenu* menu, const QString& arrayName, std::function<void(int)> click)
        : QObject(menu), arrayName_(arrayName), click_(std::move(click))
    {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends ActionAdded to the menu for each action put into it, which is the moment a list
        // item can be connected. Its name and index are read right here, so both must be set
        // before the item is added.
        if (event->type() == QEvent::ActionAdded) {
            auto* item = qobject_cast<ui::MenuItem*>(static_cast<QActionEvent*>(event)->action());
            // The submenu also receives actions that are not part of the list; the cast, the array
            // name and the index sort them out. Index 0 is left unconnected.
            if (item && item->Name() == arrayName_ && item->Index() >= 1) {
                // Copied into the click handler: the item goes on reporting the index it had when
                // it was added.
                const int index = item->Index();
                connect(item, &QAction::triggered, this, [this, index] { click_(index); });
            }
        }
        // The base class returns false, so the event is only watched and the menu still handles it
        // itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QString arrayName_;
    // Called with the index of the clicked item, 1 or higher.
    std::function<void(int)> click_;
};

void connectList(ui::MenuItem* submenu, const ui::MenuArray& list, std::function<void(int)> click)
{
    // A missing item or one without a submenu is passed over, and its list then has no click
    // handling. The new object is not stored, since the menu owns it.
    if (QMenu* menu = submenu ? submenu->subMenu() : nullptr)
        new ListClicks(menu, list.Name(), std::move(click));
}

}  // namespace

// Three kinds of wiring meet here: fixed items get a command that calls their handler, the two
// lists filled at run time get a ListClicks filter, and the object and figure menus refresh their
// items' state just before they open.
void frmMDI::connectObjectMenu()
{
    // Keeps the paste item in step with the clipboard even while the menu stays closed. With this
    // window as context, Qt drops the connection when the window is destroyed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [] { mainwindow::Set_PasteItem(); });
    auto connectItem = [this](ui::MenuItem* item, void (frmMDI::*click)()) {
        item->setCommand([this, click] { (this->*click)(); });
    };
    connectItem(mnuObjFore, &frmMDI::mnuObjFore_Click);
    connectItem(mnuObjFirst, &frmMDI::mnuObjFirst_Click);
    connectItem(mnuObjBack, &frmMDI::mnuObjBack_Click);
    connectItem(mnuObjLast, &frmMDI::mnuObjLast_Click);
    connectItem(mnuEintrDupl, &frmMDI::mnuEintrDupl_Click);
    connectItem(mnuEintrCopy, &frmMDI::mnuEintrCopy_Click);
    connectItem(mnuEintrPaste, &frmMDI::mnuEintrPaste_Click);
    connectItem(mnuObjVisNo, &frmMDI::mnuObjVisNo_Click);
    connectItem(mnuObjVisAll, &frmMDI::mnuObjVisAll_Click);
    connectItem(mnuObjActNo, &frmMDI::mnuObjActNo_Click);
    connectItem(mnuObjActAll, &frmMDI::mnuObjActAll_Click);
    connectItem(mnuUnmark, &frmMDI::mnuUnmark_Click);
    connectItem(mnuAdNo, &frmMDI::mnuAdNo_Click);
    connectItem(mnuAdFlche, &frmMDI::mnuAdFlche_Click);
    connectItem(mnuAdLine, &frmMDI::mnuAdLine_Click);
    connectItem(mnuAdGroup, &frmMDI::mnuAdGroup_Click);
    connectItem(mnuLnKorr, &frmMDI::mnuLnKorr_Click);
    connectItem(mnuFlKorr, &frmMDI::mnuFlKorr_Click);
    connectItem(mnuLnStil, &frmMDI::mnuLnStil_Click);
    connectItem(mnuLnSplines, &frmMDI::mnuLnSplines_Click);
    connectItem(mnuLnTitle, &frmMDI::mnuLnTitle_Click);
    connectItem(mnuFl_Digi, &frmMDI::mnuFl_Digi_Click);
    connectItem(mnuFill, &frmMDI::mnuFill_Click);
    connectItem(mnuFlSplines, &frmMDI::mnuFlSplines_Click);
    connectItem(mnuFlTitle, &frmMDI::mnuFlTitle_Click);
    connectItem(mnuFigDraw, &frmMDI::mnuFigDraw_Click);
    connectItem(mnuFigFill, &frmMDI::mnuFigFill_Click);
    connectItem(mnuFigKorr, &frmMDI::mnuFigKorr_Click);
    connectItem(mnuEigenschaften, &frmMDI::mnuEigenschaften_Click);
    connectItem(mnuBildEintrag, &frmMDI::mnuBildEintrag_Click);
    connectItem(mnuDelEintrg, &frmMDI::mnuDelEintrg_Click);
    connectItem(mnuCalc, &frmMDI::mnuCalc_Click);
    connectItem(mnuMark, &frmMDI::mnuMark_Click);
    connectItem(mnuDelRfline, &frmMDI::mnuDelRfline_Click);
    connectItem(mnuPropTransfer, &frmMDI::mnuPropTransfer_Click);
    if (QMenu* menu = mnuFigur->subMenu())
        connect(menu, &QMenu::aboutToShow, this, [this] { mnuFigur_Click(); });
    // The aligning items exist already, so each can be connected directly, with its own index
    // bound to the shared handler.
    for (ui::MenuItem* item : mnuJust.elements()) {
        const int index = item->Index();
        connect(item, &QAction::triggered, this, [this, index] { mnuJust_Click(index); });
    }
    // These must be connected before the hidden and inactive entries are listed, because the
    // filter sees only items added afterwards.
    connectList(mnuObjVisJa, mnuObjVisX, [this](int index) { mnuObjVisX_Click(index); });
    connectList(mnuObjActJa, mnuObjActX, [this](int index) { mnuObjActX_Click(index); });
    if (QMenu* menu = mnuObjekt->subMenu())
        connect(menu, &QMenu::aboutToShow, this, [this] { mnuObjekt_Click(); });
}

void frmMDI::mnuObjekt_Click()
{
    // The heading names the entry of a pop-up; opened from the menu bar it
    // would name whatever entry had the last one.
    if (!mnuObjekt->poppedUp())
        mnuObjItem->setVisible(false);
    mainwindow::Set_PasteItem();
}

void frmMDI::mnuObjFore_Click()
{
    moveEntry(1);
}

void frmMDI::mnuObjFirst_Click()
{
    moveEntry(10);
}

void frmMDI::mnuObjBack_Click()
{
    moveEntry(-1);
}

void frmMDI::mnuObjLast_Click()
{
    moveEntry(-10);
}

void frmMDI::mnuEintrDupl_Click()
{
    moveEntry(2);
}

void frmMDI::mnuEintrCopy_Click()
{
    moveEntry(3);
}

// The clipboard is sorted in a fixed order: picture, no text, blank text, copied entry, plain
// text. Only a picture and plain text go on to frmClipboard and reach setKind at the end; a copied
// entry is handed to Move_Eintrag without that window.
void frmMDI::mnuEintrPaste_Click()
{
    // A picture is tested before text: a clipboard holding both gives the picture.
    QString kind;
    // Stays false if the clipboard cannot be asked, and the text branch is tried instead.
    bool picture = false;
    run([&] { picture = ui::clipboardHasImage(); });
    if (picture) {
        kind = QStringLiteral("Bild");
        run([] { ::frmClipboard->showPicture(ui::clipboardImage()); });
    } else {
        QString text;
        run([&] { text = ui::clipboardText(); });
        if (text.isEmpty()) {
            // Nothing to show; a window left open forgets what it held.
            run([] {
                if (::frmClipboard.loaded())
                    ::frmClipboard->Tag.clear();
            });
            return;
        }
        // Text of blanks alone ends the command too, but unlike empty text it leaves the tag of an
        // open clipboard window as it was.
        if (vb::Trim(text).isEmpty())
            return;
        // The untrimmed text is tested, so "#" must be its very first character; with a blank in
        // front the text is shown as plain text.
        if (text.startsWith(QLatin1Char('#'))) {
            // An entry copied with "&Kopieren".
            moveEntry(4);
            return;
        }
        kind = QStringLiteral("Text");
        run([&] { ::frmClipboard->showText(text); });
        // The replace button is offered only while the map's Text2 box is visible.
        run([] { ::frmClipboard->btnReplace->setVisible(!::Map->Text2->isHidden()); });
    }
    // Runs after the content has been handed over, for both kinds: "Bild" for a picture, "Text"
    // for plain text.
    run([&] { ::frmClipboard->setKind(kind); });
}

void frmMDI::mnuObjVisNo_Click()
{
    run([] { Set_ObjUnsichtbar(); });
}

void frmMDI::mnuObjVisAll_Click()
{
    run([] { Set_AllSichtbar(); });
    run([] { mapview::Redraw_Map(); });
}

// Index is the item's place in the list of hidden entries, counted from 1 as ListClicks passes it
// on.
void frmMDI::mnuObjVisX_Click(int Index)
{
    run([Index] { Set_ObjSichtbar(Index); });
    rebuildToolbar();
}

void frmMDI::mnuObjActNo_Click()
{
    run([] { Set_ObjInaktiv(); });
    // The normal layout is forced before the handles and the map are dealt with. Each step has its
    // own run, so a failed one does not keep the map from being redrawn.
    rebuildToolbar();
    run([] { mapview::Show_Handles(0); });
    run([] { mapview::Redraw_Map(); });
}

void frmMDI::mnuObjActAll_Click()
{
    run([] { Set_AllAktiv(); });
    // The mode name stays: a normal layout already shown is kept.
    run([] { mainwindow::Set_Toolbar(true, 0); });
}

void frmMDI::mnuObjActX_Click(int Index)
{
    run([Index] { Set_ObjAktiv(Index); });
    rebuildToolbar();
}

void frmMDI::mnuUnmark_Click()
{
    // Switching the marking state off does the whole job: the marking buttons are hidden, their
    // menu items disabled and, with a map open, every marked row loses its mark before the map is
    // redrawn.
    run([] { mainwindow::Set_MarkButtons(false); });
}

// Dissolves the active entry's assignment by cutting the ID back to the part before the ">". It
// ends without a message when there is no assignment, when the question is not answered with yes,
// or when the row cannot be written.
void frmMDI::mnuAdNo_Click()
{
    // Held until the handler returns, so the row write further down falls within its lifetime.
    doc::WriteWithoutUndo noUndo;
    const Assignment a = activeAssignment();
    if (a.at < 0)
        return;
    const QString& id = a.id;
    const QString& eintrag = a.eintrag;
    const qsizetype at = a.at;
    // With the ID "Text1>Flaeche2", own becomes "Text1" and target "Flaeche2"; own is what gets
    // written back as the new ID.
    const QString own = id.left(at);
    const QString target = id.mid(at + 1);
    const QString title = vb::LoadResString(552);
    // Put together before the write and used in both messages, so the confirmation can still name
    // the target that is gone from the row by then.
    const QString what = own + QStringLiteral("  ") + eintrag + QLatin1Char('\r') + QStringLiteral("zur ") + target +
                         QLatin1Char('\r');
    // No is the starting value, so a message box that fails leaves the row untouched.
    int answer = ui::vbNo;
    run([&] {
        answer = vb::MsgBox(QStringLiteral("Soll die Zuordnung von ") + what + QStringLiteral("aufgehoben werden?"),
                            ui::vbYesNo + ui::vbQuestion, title);
    });
    if (answer != ui::vbYes)
        return;
    // One step: a row that could not be written is given up and nothing is
    // confirmed.
    const bool written = vb::ignoreErrors([&] {
        try {
            doc::rsMapData.Edit();
            doc::rsMapData.Fields("ID") = own;
            doc::rsMapData.Update();
        } catch (const vb::VbError&) {
            // Ends the edit begun above so the row is not left in edit mode. A failure of the
            // cancel is swallowed here, which lets the first error travel on and turn written into
            // false.
            vb::ignoreErrors([] { doc::rsMapData.CancelUpdate(); });
            throw;
        }
    });
    if (!written)
        return;
    run([] {
        // The table's state is changed only after a successful write, and only when the table
        // window is loaded.
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    run([&] {
        vb::MsgBox(QStringLiteral("Die Zuordnung von ") + what + QStringLiteral(" wurde aufgehoben."),
                   ui::vbInformation, title);
    });
}

void frmMDI::mnuAdFlche_Click()
{
    startAssignment(false);
}

void frmMDI::mnuAdLine_Click()
{
    startAssignment(true);
}

// Prepares frmInfo for the assignment: the row's bookmark, a code word in the tag and a text for
// the user. No ID is written here; the window carries what is needed to go on.
void frmMDI::startAssignment(bool line)
{
    QString answer;
    // Add_Just answers "No" whenever the entry already had an assignment, even if the user has
    // just dissolved it. The command therefore goes on only for an entry that was free from the
    // start.
    Add_Just(answer);
    if (answer == QLatin1String("No"))
        return;
    forms::frmInfo* info = nullptr;
    run([&] { info = ::frmInfo.get(); });
    if (!info)
        return;
    // Taken while the entry is still the current row, so that it can be found again after the row
    // has changed.
    run([&] { info->Bkm = doc::rsMapData.Bookmark(); });
    bool single = false;
    // A visible Text2 box means the single active entry is meant; otherwise, or if this cannot be
    // read, the marked entries are.
    run([&] { single = !::Map->Text2->isHidden(); });
    // Gives one of four words: "AdObj" and "AdMark" for an area, "AdObjLin" and "AdMarkLin" for a
    // line. The texts below are chosen by the same word.
    const QString word = QLatin1String(single ? "AdObj" : "AdMark") + QLatin1String(line ? "Lin" : "");
    info->Tag = word;
    auto msg = [](int n) { return vb::LoadResString(n); };
    QString eintrag;
    // A symbol is named by what the map shows (a star), not by its stored character.
    run([&] {
        eintrag = entries::shownEntryText(doc::rsMapData.Fields("Eintrag").Value().toString(),
                                          doc::rsMapData.Fields("Schrift").Value().toString());
    });
    QString caption = msg(600);
    QString label;
    if (word == QLatin1String("AdObj"))
        label = msg(531) + eintrag + msg(536) + msg(537) + msg(538);
    else if (word == QLatin1String("AdMark")) {
        // Only marked entries going to an area get a window title of their own; the other three
        // cases keep string 600.
        caption = msg(297);
        label = msg(296) + msg(537) + msg(538) + msg(1430) + QLatin1Char('\r');
    } else if (word == QLatin1String("AdObjLin"))
        label = msg(531) + eintrag + msg(560) + msg(604) + msg(538) + msg(1430) + QStringLiteral("\r\r");
    else
        label = msg(602) + msg(604) + msg(538) + msg(1430) + QStringLiteral("\r\r");
    run([&] { info->setWindowTitle(caption); });
    run([this] {
        // find gives null when the present layout has no "Gruppe" button, and the step is then
        // passed over.
        if (ui::ToolbarButton* group = Toolbar1->find(QStringLiteral("Gruppe")))
            group->setValue(1);
    });
    // 4200 and 4500 twips at 15 twips a pixel.
    const int width = line ? 300 : 280;
    run([&] {
        info->resize(width, info->height());
        // The text is 20 pixels narrower than the window: 280 of 300 for a line, 260 of 280 for an
        // area.
        info->showText(label, width - 20);
        info->show();
    });
}

void frmMDI::mnuAdGroup_Click()
{
    QString answer;
    Add_Just(answer);
}

void frmMDI::mnuJust_Click(int Index)
{
    entries::Eintraege_Justieren(Index);
}

void frmMDI::mnuLnKorr_Click()
{
    // 1 asks for the correction of a line; mnuFlKorr_Click passes 2 for an area.
    entries::Poly_Korrektur(1);
}

void frmMDI::mnuFlKorr_Click()
{
    entries::Poly_Korrektur(2);
}

void frmMDI::mnuLnStil_Click()
{
    run([] { ::frmLnStil->show(); });
}

void frmMDI::mnuLnSplines_Click()
{
    // Lines and areas share this switch; mnuFlSplines_Click makes the same call, without telling
    // it which kind is meant.
    run([] { entries::Toggle_Kanten(); });
}

void frmMDI::mnuLnTitle_Click()
{
    QString kind = QStringLiteral("Ln");
    run([&] { entries::Poly_Bezeichner(kind); });
}

void frmMDI::mnuFl_Digi_Click()
{
    run([] { ::frmDigi->show(); });
}

void frmMDI::mnuFill_Click()
{
    run([] { ::frmFill->show(); });
}

void frmMDI::mnuFlSplines_Click()
{
    run([] { entries::Toggle_Kanten(); });
}

void frmMDI::mnuFlTitle_Click()
{
    QString kind = QStringLiteral("Fl");
    run([&] { entries::Poly_Bezeichner(kind); });
}

// Runs each time the figure submenu is about to open, so the fill and correction items follow the
// row that is current at that moment.
void frmMDI::mnuFigur_Click()
{
    short typ = 0;
    const bool read = run([&] { typ = entries::int16Of(doc::rsMapData.Fields("Typ").Value()); });
    // If the type cannot be read, both items are disabled rather than judged by the starting value
    // 0.
    const bool on = read && mainwindow::figureItemsEnabled(typ);
    run([&] { mnuFigFill->setEnabled(on); });
    run([&] { mnuFigKorr->setEnabled(on); });
}

void frmMDI::mnuFigDraw_Click()
{
    // Set before the window is shown, because mnuFigKorr_Click opens the same window without
    // touching this tag; "Neu" is what tells drawing from correcting.
    run([] { ::Map->lblShape->Tag = QStringLiteral("Neu"); });
    run([] { ::frmFigur->show(); });
}

void frmMDI::mnuFigFill_Click()
{
    run([] { ::frmFill->show(); });
    // A grid square's samples take the colour of the grid's labels.
    run([] {
        // Runs after the window is shown and applies to type 16 alone. For other types, or when
        // the type cannot be read, the samples keep their colours.
        if (entries::int16Of(doc::rsMapData.Fields("Typ").Value()) != 16)
            return;
        for (int i = 1; i <= 7; ++i)
            ::frmFill->Shape[size_t(i)]->setBorderColor(gridsquares::nGridTextColor);
    });
}

void frmMDI::mnuFigKorr_Click()
{
    run([] { ::frmFigur->show(); });
}

void frmMDI::mnuEigenschaften_Click()
{
    run([] { ::frmEigenschaften->show(); });
}

void frmMDI::mnuBildEintrag_Click()
{
    run([] {
        int x = ::Map->XCross;
        int y = ::Map->YCross;
        QString file;
        entries::Insert_Bild(x, y, file);
    });
}

void frmMDI::mnuDelEintrg_Click()
{
    run([] { entries::Delete_Eintrag(); });
}

void frmMDI::mnuCalc_Click()
{
    short typ = 0;
    QString id;
    // Without a type there is nothing to choose a report by. An unreadable ID is tolerated: types
    // 20 to 23 do not need it, while 4 and 40 then give no report.
    if (!run([&] { typ = entries::int16Of(doc::rsMapData.Fields("Typ").Value()); }))
        return;
    run([&] { id = doc::rsMapData.Fields("ID").Value().toString(); });
    switch (mainwindow::reportFor(typ, id)) {
    case mainwindow::EntryReport::Areas:
        run([] { analysis::Calc_Flaechen_Txt(); });
        break;
    case mainwindow::EntryReport::Lines:
        run([] { analysis::Calc_Linien_Txt(); });
        break;
    case mainwindow::EntryReport::None:
        break;
    }
}

void frmMDI::mnuMark_Click()
{
    // Typing waiting in the box is the entry's text: stored, then marked.
    bool entry = true;
    // The command stops only on a clear false from the store step; if that step fails, entry stays
    // true and marking goes on.
    run([&] { entry = mapview::Store_TypingBeforeCommand(); });
    if (!entry)
        return;
    run([] { ::Map->Mark_Obj(); });
    run([this] {
        InfoBar->setPanelText(1, vb::LoadResString(93));
        InfoBar->setPanelText(2, vb::LoadResString(5) + vb::LoadResString(1430) + vb::LoadResString(6));
        InfoBar->setPanelText(3, QString());
    });
    // The map window's position read-out leaves this hint standing.
    InfoBar->Tag = QStringLiteral("MK");
}

void frmMDI::mnuDelRfline_Click()
{
    bool shown = false;
    // Two conditions must hold: the reference line's picture is visible and the row's Xline is not
    // 0. A failed read leaves false or 0 and so ends in the message that there is no reference
    // line.
    run([&] { shown = !::Map->imgRfLine->isHidden(); });
    short xline = 0;
    if (shown)
        run([&] { xline = entries::int16Of(doc::rsMapData.Fields("Xline").Value()); });
    if (!shown || xline == 0) {
        run([] { entries::Msg_Keine_Bezugslinie(); });
        return;
    }
    run([] { ::Map->BezugPunkt = true; });
    // With the flag set only the reference line goes, and the map is redrawn.
    run([] { entries::Delete_Eintrag(); });
    // Reached even when the deletion fails, since run swallows the error. Left set, the flag would
    // make the next deletion of an entry take away its reference line instead.
    run([] { ::Map->BezugPunkt = false; });
}

void frmMDI::mnuPropTransfer_Click()
{
    run([] { ::frmPropTransfer->show(); });
}

// Leaves sAnswer untouched when the entry has no assignment, so callers pass in a string that is
// not "No" and compare it afterwards.
void frmMDI::Add_Just(QString& sAnswer)
{
    const Assignment a = activeAssignment();
    if (a.at < 0)
        return;
    const QString& id = a.id;
    const QString& eintrag = a.eintrag;
    const qsizetype at = a.at;
    // Set before the question and not taken back, so the caller learns that an assignment existed,
    // not what the user answered.
    sAnswer = QStringLiteral("No");
    run([&] {
        vb::nMsgAnswer = vb::MsgBox(QStringLiteral("Der aktuelle Karteneintrag : ") + eintrag + QChar(13) + QChar(10)
                                        + QStringLiteral("ist bereits zugeordnet zur    ") + id.mid(at)
                                        + QStringLiteral("\r\n\r\nMöchten Sie diese Zuordnung aufheben?"),
                                    ui::vbYesNo + ui::vbQuestion, QStringLiteral("Objekt bereits zugeordnet"));
    });
    // mnuAdNo_Click reads the row again and asks its own question before it writes, so a yes here
    // does not change the ID yet.
    if (vb::nMsgAnswer == ui::vbYes)
        run([this] { mnuAdNo_Click(); });
}

// "LnBez", "FlBez": the label switched; the right button then chooses the
// font of a label that is shown.
static void labelKey(QString kind, bool rightButton)
{
    // The label is switched first, so the size read below is the one after switching.
    run([&] { entries::Poly_Bezeichner(kind); });
    if (!rightButton)
        return;
    // A negative size stands for a label that is not shown, and an unreadable one is treated
    // alike: -12 ends here, 12 opens the font window.
    short size = -1;
    run([&] { size = entries::int16Of(doc::rsMapData.Fields("Größe").Value()); });
    if (size >= 0)
        mainwindow::mnuSchrift_Click();
}

// Runs the command behind a toolbar key and returns true if the key is known here, whether or not
// the command succeeded; false leaves the key to the caller. The right button matters for "vor",
// "back" and the two label keys. The aligning keys are numbered by their place in the list plus
// one, so "oben" at index 2 calls Eintraege_Justieren(3), and their order must not change.
bool frmMDI::runEntryKey(const QString& key, bool rightButton)
{
    if (key == QLatin1String("vor"))
        moveEntry(rightButton ? 10 : 1);
    else if (key == QLatin1String("back"))
        moveEntry(rightButton ? -10 : -1);
    else if (key == QLatin1String("Cpy"))
        mnuEintrCopy_Click();
    else if (key == QLatin1String("Dupl"))
        mnuEintrDupl_Click();
    else if (key == QLatin1String("Bild"))
        mnuBildEintrag_Click();
    else if (key == QLatin1String("LnStil"))
        mnuLnStil_Click();
    else if (key == QLatin1String("Fill"))
        mnuFill_Click();
    else if (key == QLatin1String("LnBez") || key == QLatin1String("FlBez"))
        labelKey(key.left(2), rightButton);
    else if (const qsizetype align = QStringList{QStringLiteral("links"), QStringLiteral("rechts"),
                                                 QStringLiteral("oben"), QStringLiteral("unten"),
                                                 QStringLiteral("gleich")}
                                         .indexOf(key);
             align >= 0)
        entries::Eintraege_Justieren(int(align) + 1);
    else
        return false;
    return true;
}

}  // namespace forms

namespace mainwindow {

// For types 4 and 40 the ID decides, and "Flaeche" is tested first: a line assigned to an area,
// such as "Lin2>Flaeche1", gives the area report. Types 20 to 23 give it whatever the ID says, and
// other types have no report.
EntryReport reportFor(int typ, const QString& id)
{
    if (typ == 4 || typ == 40) {
        if (id.contains(QLatin1String("Flaeche")))
            return EntryReport::Areas;
        if (id.contains(QLatin1String("Lin")))
            return EntryReport::Lines;
        return EntryReport::None;
    }
    return typ >= 20 && typ <= 23 ? EntryReport::Areas : EntryReport::None;
}

void mnuSchrift_Click()
{
    vb::ignoreErrors([] { entries::Show_Schrift(); });
    vb::ignoreErrors([] {
        dao::Recordset& rs = doc::rsMapData;
        // Read again after Show_Schrift has run. A size above 0 needs nothing more; with 0 or
        // less, an entry of type 4 or 40 has its label switched through Poly_Bezeichner.
        if (entries::int16Of(rs.Fields("Größe").Value()) > 0)
            return;
        const short typ = entries::int16Of(rs.Fields("Typ").Value());
        if (typ != 4 && typ != 40)
            return;
        const QString id = entries::textOf(rs.Fields("ID").Value());
        QString kind;
        // Here "Lin" is tested before "Fl", the reverse of reportFor, so "Lin2>Flaeche1" is
        // handled as a line and passes "Ln".
        if (id.contains(QLatin1String("Lin")))
            kind = QStringLiteral("Ln");
        else if (id.contains(QLatin1String("Fl")))
            kind = QStringLiteral("Fl");
        else
            return;
        entries::Poly_Bezeichner(kind);
    });
}

bool figureItemsEnabled(int typ)
{
    // The mark is taken off the number first, so a marked figure is judged like the same figure
    // unmarked.
    const int base = doc::unmarkTyp(typ);
    return base == doc::TypPlanquadrat || (base >= doc::TypRechteck && base <= 24);
}

void Set_PasteItem()
{
    // Keeps the function from touching the menu item while the main window is not loaded.
    if (!::frmMDI.loaded())
        return;
    // Stays false when the clipboard cannot be read, which disables the paste item.
    bool filled = false;
    vb::ignoreErrors([&] { filled = ui::clipboardHasImage() || !ui::clipboardText().isEmpty(); });
    ::frmMDI->mnuEintrPaste->setEnabled(filled);
}

}  // namespace mainwindow
