// Starting a new line or area: its row and its empty point table. Least form
// until drawing new lines and areas lands (see LinesAreas.h).
#include "entries/LinesAreas.h"

#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/Fields.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "table/Tbl.h"

#include <QSet>

namespace entries {

namespace {

// The first name kind + n (n from 1) that neither a table nor an entry's
// point-table name uses, so no existing table is ever replaced.
QString firstFreeName(const QString& kind)
{
    // Names are compared in lower case, so "linie3" also blocks "Linie3".
    QSet<QString> used;
    dao::Recordset rows = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
    for (; !rows.Eof(); rows.MoveNext())
        used.insert(polyTableName(rows.Fields("ID").Value().toString()).toLower());
    // Gaps are filled: with Linie1 and Linie3 in use the result is Linie2.
    for (int n = 1;; ++n) {
        const QString name = kind + QString::number(n);
        if (!used.contains(name.toLower()) && !doc::dbMap.TableExists(name))
            return name;
    }
}

}  // namespace

// Finds a free name, adds the row, then creates the point table under that same name. PolyNew and
// the two table names are set only at the very end, so an early return leaves them as they were.
void Poly_Neu()
{
    forms::frmMDI& mdi = *::frmMDI;
    QString kind;
    if (mdi.PolyDraw == 1)
        kind = QStringLiteral("Linie");
    else if (mdi.PolyDraw == 2)
        kind = QStringLiteral("Flaeche");
    else
        return;
    forms::Map& m = *::Map;
    vb::Steps step(2094, ui::vbOKCancel + ui::vbExclamation + ui::vbDefaultButton2);
    step.withTitle(vb::LoadResString(87) + vb::Str(2094LL) + vb::LoadResString(3))
        .withText([](const vb::VbError& e) { return vb::LoadResString(10) + e.description(); });
    m.Neu = false;
    QString name;
    if (!step([&] { name = firstFreeName(kind); }))
        return;
    // The colour window's choice, or its first values while it is closed.
    short vg = 0, hg = 15, ra = 0;
    if (::frmFarb.loaded()) {
        vg = ::frmFarb->VG;
        hg = ::frmFarb->HG;
        ra = ::frmFarb->RA;
    }
    // Keeps the two colours apart. VG 15 becomes 8; an HG equal to the resulting VG becomes 15 −
    // VG, which cannot equal VG because 15 is odd. So 15 on 8 gives 8 on 7, and 3 on 3 gives 3 on
    // 12.
    nFarbeVG = vg == 15 ? 8 : vg;
    nFarbeHG = hg == nFarbeVG ? static_cast<short>(15 - nFarbeVG) : hg;
    // The width goes into the row as Xline below, so it is raised to at least 1 first.
    if (m.DrawBreite < 1)
        m.DrawBreite = 1;
    dao::Recordset& rs = doc::rsMapData;
    step([&] {
        rs.MoveLast();
        rs.AddNew();
        rs.Fields("ID") = name;
        rs.Fields("Eintrag") = QStringLiteral("Entwurf");
        rs.Fields("VG") = nFarbeVG;
        rs.Fields("HG") = nFarbeHG;
        rs.Fields("RA") = ra;
        rs.Fields("Schrift") = QStringLiteral("Arial");
        // Negative, so the label starts hidden; Poly_Bezeichner turns it into 8 to show it.
        rs.Fields("Größe") = -8;
        rs.Fields("Xmap") = mapview::windowToMap(m.XCross, m.Bzf, m.SX).value_or(0);
        rs.Fields("Ymap") = mapview::windowToMap(m.YCross, m.Bzf, m.SY).value_or(0);
        rs.Fields("Xline") = m.DrawBreite;
        rs.Fields("Yline") = 1;
        rs.Fields("Typ") = 4;
        rs.Update();
    });
    if (step.left())
        return;
    // Moves to the last row, taken to be the one just added, and keeps its bookmark as the active
    // entry.
    step([&] {
        rs.MoveLast();
        m.Lesezeichen = rs.Bookmark();
    });
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    // Reads the text back: the point table is created only if the row reached carries the
    // "Entwurf" written above.
    bool draft = false;
    step([&] { draft = rs.Fields("Eintrag").Value().toString() == QLatin1String("Entwurf"); });
    if (!draft || step.left())
        return;
    // The table starts without points, with one integer column for each coordinate. firstFreeName
    // has already ruled out an existing table of this name.
    if (!step([&] {
            dao::TableDef table;
            table.name = name;
            table.fields = {dao::FieldDef::make(QStringLiteral("xf"), dao::dbInteger),
                            dao::FieldDef::make(QStringLiteral("yf"), dao::dbInteger)};
            doc::dbMap.CreateTableDef(table);
        }))
        return;
    mdi.PolyNew = true;
    strNeueTabelle = name;
    strPunkttabelle = name;
}

}  // namespace entries
