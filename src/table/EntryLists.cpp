#include "table/EntryLists.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/FontCode.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <algorithm>

namespace {

// Field positions of the standard fields the walks read.
constexpr int kID = 0;
constexpr int kEintrag = 1;
constexpr int kTyp = 11;

using doc::rs;

QString idOf(const dao::Recordset& r = rs())
{
    return entries::textOf(r.Fields(kID).Value());
}

int typOf(const dao::Recordset& r = rs())
{
    return entries::int16Of(r.Fields(kTyp).Value());
}

// The marker row of an import run keeps its hidden Typ -1 and its ID: it is
// no entry, so no list shows it and no operation changes it.
bool isImportMarker(const QString& id)
{
    return id.startsWith(QLatin1String("Import:"));
}

// Rows the operations never touch: the map's header row and import markers.
bool isNoEntry(const QString& id)
{
    return id.startsWith(QLatin1Char('!')) || isImportMarker(id);
}

void writeField(int field, const QVariant& value)
{
    rs().Edit();
    rs().Fields(field).setValue(value);
    rs().Update();
}

void setDirty()
{
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
}

// The rows the two lists offer: hidden entries and inactive ones.
bool listedAsHidden(const dao::Recordset& r = rs())
{
    return doc::typHidden(typOf(r)) && !isImportMarker(idOf(r));
}

bool listedAsInactive(const dao::Recordset& r = rs())
{
    return idOf(r).startsWith(QLatin1Char('-'));
}

void setLesezeichen(const QString& bookmark)
{
    if (::Map.loaded())
        ::Map->Lesezeichen = bookmark;
}

QString lesezeichen()
{
    return ::Map.loaded() ? ::Map->Lesezeichen : QString();
}

// The current row's bookmark, "" when there is none.
QString currentBookmark()
{
    QString bookmark;
    vb::ignoreErrors([&] { bookmark = rs().Bookmark(); });
    return bookmark;
}

void goTo(const QString& bookmark)
{
    if (!bookmark.isEmpty())
        vb::ignoreErrors([&] { rs().setBookmark(bookmark); });
}

// Walks every row after the header row; a row that cannot be read or
// written is passed over.
template <class Visit>
void walkEntries(Visit visit)
{
    doc::CurrentRowGuard keepCurrentRow;
    vb::ignoreErrors([&] {
        rs().MoveFirst();
        rs().MoveNext();
        while (!rs().Eof()) {
            vb::ignoreErrors([&] { visit(); });
            rs().MoveNext();
        }
    });
}

// False when a new text left blank went with the box: no entry to act on.
bool hideInPlaceControls()
{
    if (!::Map.loaded())
        return true;
    // The typing in the box is the entry's before it is hidden or
    // deactivated.
    const bool entry = mapview::Store_TypingBeforeCommand();
    vb::ignoreErrors([] { ::Map->imgRfLine->hide(); });
    vb::ignoreErrors([] { ::Map->imgBild->hide(); });
    return entry;
}

// The current row shown again with the Typ it had before it was hidden.
void showListedRow()
{
    if (!listedAsHidden())
        return;
    writeField(kTyp, doc::showTyp(typOf()));
    setDirty();
}

// The current row made active again: its ID without the leading "-".
void activateListedRow()
{
    if (!listedAsInactive())
        return;
    writeField(kID, idOf().mid(1));
    setDirty();
}

// Every item of a list after its separator goes (all of them: an item left
// over would name an entry that changed since).
void clearList(ui::MenuArray& list)
{
    for (int index = list.UBound(); index >= 1; --index)
        if (list.exists(index))
            vb::ignoreErrors([&] { list.Unload(index); });
}

struct MenuList {
    ui::MenuArray& items;
    ui::MenuItem* submenu;  // "&Sichtbar" or "A&ktivierbar"
    ui::MenuItem* listMenu;  // the submenu that holds the list
    int cut;  // characters of Eintrag shown
};

MenuList hiddenList()
{
    forms::frmMDI& m = *::frmMDI;
    return {m.mnuObjVisX, m.mnuObjVis, m.mnuObjVisJa, 15};
}

MenuList inactiveList()
{
    forms::frmMDI& m = *::frmMDI;
    return {m.mnuObjActX, m.mnuObjActiv, m.mnuObjActJa, 25};
}

struct ListedRow {
    qint64 rowid;
    QString bookmark, id, eintrag;  // eintrag as the map shows it: a symbol by its look-alike
};

// The rows after the header row, in table order, for which belongs(recordset)
// holds. Over the table window's own table, a query with the SQL condition
// (a wider net than belongs) reads only its few rows instead of every row.
template <class Belongs>
QVector<ListedRow> listedRows(const char* condition, Belongs belongs)
{
    QVector<ListedRow> out;
    auto take = [&](dao::Recordset& r) {
        if (!belongs(r))
            return;
        const QString bookmark = r.Bookmark();
        out.push_back({bookmark.toLongLong(), bookmark, idOf(r),
                       entries::shownEntryText(entries::textOf(r.Fields(kEintrag).Value()),
                                               entries::textOf(r.Fields("Schrift").Value()))});
    };
    bool tableWindowTable = false;
    vb::ignoreErrors([&] {
        tableWindowTable = ::Tbl.loaded() && rs() == ::Tbl->Data1->recordset() && ::Tbl->Data1->database() == doc::dbMap
                           && rs().Type() == dao::dbOpenTable
                           && rs().Name().compare(QLatin1String("MapData"), Qt::CaseInsensitive) == 0;
    });
    const bool query = tableWindowTable && vb::ignoreErrors([&] {
        rs().MoveFirst();
        const qint64 header = rs().Bookmark().toLongLong();
        dao::Recordset found =
            doc::dbMap.OpenRecordset(QStringLiteral("Select * from [MapData] where ") + QLatin1String(condition));
        for (; !found.Eof(); found.MoveNext())
            if (found.Bookmark().toLongLong() != header)
                vb::ignoreErrors([&] { take(found); });
        std::sort(out.begin(), out.end(), [](const ListedRow& a, const ListedRow& b) { return a.rowid < b.rowid; });
    });
    if (!query) {
        out.clear();
        walkEntries([&] { take(rs()); });
    }
    return out;
}

template <class Belongs>
void buildList(const MenuList& list, const char* condition, Belongs belongs)
{
    vb::ignoreErrors([&] {
        list.submenu->setEnabled(false);
        list.listMenu->setEnabled(false);
    });
    const QString before = currentBookmark();
    if (!before.isEmpty())
        setLesezeichen(before);
    int n = 0;
    for (const ListedRow& row : listedRows(condition, belongs)) {
        vb::ignoreErrors([&] {
            ++n;
            ui::MenuItem* item = list.items.exists(n) ? list.items(n) : list.items.Load(n);
            item->setCaption(ui::MenuItem::literalCaption(row.id + QStringLiteral(" - ") + row.eintrag.left(list.cut)));
            item->setVisible(true);
            item->Tag = row.bookmark;
            list.submenu->setEnabled(true);
            list.listMenu->setEnabled(true);
        });
    }
    for (int index = n + 1; list.items.exists(index); ++index)
        vb::ignoreErrors([&] { list.items.Unload(index); });
    // The row that was current stays current: callers read the table at once.
    if (before.isEmpty())
        vb::ignoreErrors([] {
            rs().MoveLast();
            rs().MoveNext();
        });
    goTo(before);
}

// The row of a list item made current.
bool goToItem(const MenuList& list, int nIndex)
{
    return vb::ignoreErrors([&] { rs().setBookmark(list.items(nIndex)->Tag); });
}

// Asks whether all marked entries are to change; the question's second half
// is the string given.
bool askForMarked(int second, const QString& title)
{
    vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(1400) + vb::LoadResString(second),
                                ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, title);
    return vb::nMsgAnswer == ui::vbYes;
}

void redraw()
{
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace

void List_Unsichtbare()
{
    buildList(hiddenList(), doc::kHiddenCondition, [](dao::Recordset& r) { return listedAsHidden(r); });
}

void List_Inaktive()
{
    buildList(inactiveList(), "ID like '-*'", [](dao::Recordset& r) { return listedAsInactive(r); });
}

void Set_ObjInaktiv()
{
    // Hiding, showing and (in)activating take no undo copy of their own.
    doc::WriteWithoutUndo noUndo;
    if (!hideInPlaceControls())
        return;
    QString id;
    if (!vb::ignoreErrors([&] { id = idOf(); }) || isNoEntry(id))
        return;
    const QString active = currentBookmark();
    setLesezeichen(active);
    const auto inactivate = [] {
        const QString id = idOf();
        // An inactive entry's ID is not written again: no change to undo.
        if (!id.startsWith(QLatin1Char('-')))
            writeField(kID, QStringLiteral("-") + id);
        setDirty();
    };
    int typ = 0;
    vb::ignoreErrors([&] { typ = typOf(); });
    if (!doc::typMarked(typ)) {
        vb::ignoreErrors(inactivate);
    } else {
        if (!askForMarked(1402, QStringLiteral("Einträge inaktivieren")))
            return;
        walkEntries([&] {
            if (doc::typMarked(typOf()) && !isNoEntry(idOf()))
                inactivate();
        });
    }
    List_Inaktive();
    redraw();
    goTo(active);
}

void Set_ObjUnsichtbar()
{
    doc::WriteWithoutUndo noUndo;
    if (!hideInPlaceControls())
        return;
    QString id;
    if (!vb::ignoreErrors([&] { id = idOf(); }) || isNoEntry(id))
        return;
    const QString active = currentBookmark();
    int typ = 0;
    vb::ignoreErrors([&] { typ = typOf(); });
    if (!doc::typMarked(typ)) {
        // A hidden entry is shown again, as the menu item names it then.
        vb::ignoreErrors([&] {
            writeField(kTyp, doc::typHidden(typ) ? doc::showTyp(typ) : doc::hideTyp(typ));
            setDirty();
        });
    } else {
        if (!askForMarked(1404, QStringLiteral("Einträge ausblenden")))
            return;
        walkEntries([&] {
            const int t = typOf();
            if (doc::typMarked(t) && !isNoEntry(idOf())) {
                writeField(kTyp, doc::hideTyp(t));
                setDirty();
            }
        });
    }
    goTo(active);
    setLesezeichen(active);
    vb::ignoreErrors([] { mapview::Show_Handles(0); });
    List_Unsichtbare();
    redraw();
    goTo(lesezeichen());
    vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 0); });
}

void Set_ObjSichtbar(int nIndex)
{
    doc::WriteWithoutUndo noUndo;
    if (!goToItem(hiddenList(), nIndex))
        return;
    vb::ignoreErrors(showListedRow);
    List_Unsichtbare();
    redraw();
}

void Set_ObjAktiv(int nIndex)
{
    doc::WriteWithoutUndo noUndo;
    if (!goToItem(inactiveList(), nIndex))
        return;
    vb::ignoreErrors(activateListedRow);
    List_Inaktive();
    redraw();
}

namespace {

template <class Change>
void changeAll(const MenuList& list, Change change)
{
    doc::WriteWithoutUndo noUndo;
    const QString before = currentBookmark();
    if (!before.isEmpty())
        setLesezeichen(before);
    walkEntries(change);
    clearList(list.items);
    vb::ignoreErrors([&] {
        list.submenu->setEnabled(false);
        list.listMenu->setEnabled(false);
    });
    goTo(before);
}

}  // namespace

void Set_AllSichtbar()
{
    changeAll(hiddenList(), showListedRow);
}

void Set_AllAktiv()
{
    changeAll(inactiveList(), activateListedRow);
    redraw();
}
