#include "mainwindow/MenuStates.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/ErrorReport.h"
#include "table/Tbl.h"

#include "document/RecentMaps.h"

#include <QStringList>

namespace mainwindow {

void Set_MapMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    // In the original's order; the check mark of the open map's recent item
    // comes between the window menu and the calculation menu.
    for (ui::MenuItem* item : {m.mnuEintraege, m.mnuMapClose, m.mnu_Grid, m.mnuObjekt, m.mnuPrinter, m.mnuZoom,
                               m.mnuBlattschnitt, m.mnuScale, m.mnuTable, m.mnuWindow}) {
        vb::ignoreErrors([&] { item->setEnabled(bOn); });
    }
    vb::ignoreErrors([&] { doc::tickOpenMap(bOn); });
    for (ui::MenuItem* item : {m.mnuStat, m.mnuSavePic, m.mnuMalprg, m.mnuFile, m.mnuDruckpfad, m.mnuMapSize})
        vb::ignoreErrors([&] { item->setEnabled(bOn); });
}

void Set_FlaecheMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuFlDraw, m.mnuFl_Digi})
        item->setEnabled(!bOn);
    for (ui::MenuItem* item : {m.mnuFill, m.mnuFlKorr, m.mnuFlSplines, m.mnuFlTitle, m.mnuCalc, m.mnuFlTemplate})
        item->setEnabled(bOn);
}

void Set_LinieMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    m.mnuLnDraw->setEnabled(!bOn);
    for (ui::MenuItem* item : {m.mnuLnStil, m.mnuLnSplines, m.mnuLnKorr, m.mnuLnTitle, m.mnuCalc})
        item->setEnabled(bOn);
}

void Set_MarkMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuMark, m.mnuAdd, m.mnuAdGroup, m.mnuJustieren, m.mnuUnmark, m.mnuRfLine,
                               m.mnuEintrPaste})
        item->setVisible(!bOn);
    for (ui::MenuItem* item : {m.mnuEintrDupl, m.mnuEintrCopy, m.mnuObjVis, m.mnuObjVisNo, m.mnuObjActiv,
                               m.mnuObjActNo})
        item->setEnabled(bOn);
}

void Set_ObjektMenus(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuTextEintrag, m.mnuSymbol, m.mnuBildEintrag, m.mnuFigur, m.mnuFlaeche, m.mnuLine,
                               m.mnuScale})
        item->setVisible(bOn);
    // Marked entries can always be assigned, whatever layout is shown.
    m.mnuAdd->setEnabled(!bOn || mapview::nMarkedCount > 0);
    for (ui::MenuItem* item : {m.mnuSep10, m.mnuSep11, m.mnuSep12, m.mnuSep13})
        item->setVisible(bOn);
}

void Enable_TextMenus()
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuFClose, m.mnuFSave, m.mnuFSaveAs, m.mnuPrintTxt, m.mnuEdit, m.mnuSearch,
                               m.mnuEOptions, m.mnuWindow})
        vb::ignoreErrors([&] { item->setEnabled(true); });
}

void Add_RecentFile(const QString& sPath)
{
    // Each failure is reported and the next step runs.
    vb::Steps step(178, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& error) { return error.description(); });
    ui::MenuArray& files = ::frmMDI->mnuRecentFile;
    bool listed = false;
    for (int index = 1; !listed && index <= files.UBound(); ++index) {
        step([&] {
            // A listed item keeps its real path (its caption doubles "&");
            // the unfilled ones carry only their design caption.
            const ui::MenuItem* item = files(index);
            const QString path = item->data().toString();
            listed = path.isEmpty() ? item->Caption() == sPath : path == sPath;
        });
    }
    if (listed)
        return;
    step([&] { doc::Write_MapLog(sPath, doc::RecentText); });
    step([] { doc::Read_MapLog(doc::RecentText); });
}

QString toolbarTag()
{
    return ::frmMDI->Toolbar1->Tag;
}

void setToolbarTag(const QString& tag)
{
    ::frmMDI->Toolbar1->Tag = tag;
}

}  // namespace mainwindow

namespace mainwindow {

namespace {

// One pass over the entry table: every marked row loses its mark and keeps
// its kind (doc::unmarkTyp); unmarked rows are not written. A row that cannot be
// written keeps its mark and the walk goes on. Then the count, the table's
// state and one redraw, also when no row was marked.
void removeAllMarks()
{
    doc::CurrentRowGuard keepCurrentRow;
    dao::Recordset& rs = doc::rsMapData;
    vb::ignoreErrors([&] {
        rs.MoveFirst();
        dao::Field typ = rs.Fields("Typ");
        while (!rs.Eof()) {
            vb::ignoreErrors([&] {
                const int t = entries::int16Of(typ.Value());
                if (!doc::typMarked(t))
                    return;
                rs.Edit();
                typ.setValue(doc::unmarkTyp(t));
                if (!vb::ignoreErrors([&] { rs.Update(); }))
                    rs.CancelUpdate();
            });
            rs.MoveNext();
        }
    });
    mapview::nMarkedCount = 0;
    // The table window holds the state; it is open whenever a map is.
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace

void Set_MarkButtons(bool bOn)
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuJustieren, m.mnuAdd, m.mnuAdFlche, m.mnuAdGroup, m.mnuUnmark})
        vb::ignoreErrors([&] { item->setEnabled(bOn); });
    static const QStringList markKeys = {QStringLiteral("links"), QStringLiteral("rechts"), QStringLiteral("oben"),
                                         QStringLiteral("unten"), QStringLiteral("gleich"), QStringLiteral("Gruppe"),
                                         QStringLiteral("MarkDel"), QStringLiteral("unmark")};
    // The buttons are found by key, since each layout places them elsewhere;
    // the first nine positions never hold one of them.
    ui::Toolbar& bar = *m.Toolbar1;
    int count = 0;
    vb::ignoreErrors([&] { count = bar.count(); });
    for (int index = 10; index <= count; ++index) {
        vb::ignoreErrors([&] {
            ui::ToolbarButton& button = bar.Buttons(index);
            const QString key = button.Key();
            if (markKeys.contains(key))
                button.setVisible(bOn);
            else if (key == QLatin1String("Lupe"))
                button.setVisible(!bOn);
        });
    }
    bool karte = false;
    vb::ignoreErrors([&] { karte = m.Karte; });
    if (!bOn && karte)
        removeAllMarks();
    vb::ignoreErrors([&] { bar.Refresh(); });
}

}  // namespace mainwindow
