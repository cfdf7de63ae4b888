// Figure names and point tables: the free name, making a table, renewing a
// figure whose table cannot be read.
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/LinesAreas.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "table/Tbl.h"

#include <algorithm>

namespace mapview {

namespace {

const QString kFigur = QStringLiteral("Figur");

// The error box of these procedures: prefix, number with its leading blank,
// CR and description, title "Fehler", OK and Cancel.
vb::Steps figureSteps(const QString& prefix)
{
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withTitle(QStringLiteral("Fehler")).withText([prefix](const vb::VbError& e) {
        return prefix + vb::Str(e.number()) + QChar(13) + e.description();
    });
    return step;
}

}  // namespace

bool isPointTable(const QString& name)
{
    const dao::TableDef def = doc::dbMap.GetTableDef(name);
    return def.fields.size() == 2 && def.indexOf(QStringLiteral("xf")) >= 0 && def.indexOf(QStringLiteral("yf")) >= 0;
}

QString figureTableName(const QString& id, bool dropInactive)
{
    QString name = id;
    const qsizetype cut = name.indexOf(QLatin1Char('<'));
    if (cut >= 0)
        name.truncate(cut);
    name = name.trimmed();
    if (dropInactive && name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

QString Get_FigurName()
{
    dao::Recordset& rs = doc::rsMapData;
    // Back to the current row; without one the active entry's.
    doc::CurrentRowGuard keep(doc::CurrentRowGuard::NoteCurrent);
    int highest = 0;
    const dao::Field id = rs.Fields("ID");
    const dao::Field typ = rs.Fields("Typ");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // Hidden (negative) and marked kinds count as their base kind.
        const int t = doc::typKind(typ.Value().toInt());
        if (t < doc::TypRechteck || t > 24)
            continue;
        QString name = id.Value().toString();
        if (!name.contains(QStringLiteral("Fig")))
            continue;
        if (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);  // an inactive figure keeps its number
        highest = std::max(highest, int(vb::CInt(vb::Val(name.mid(5)))));
    }
    // A number whose table exists (a figure since deleted, or an odd row)
    // is passed over, so the new figure never takes another's table.
    for (int n = highest + 1;; ++n) {
        if (n > 32767)
            vb::raise(vb::err::Overflow);
        const QString name = kFigur + QString::number(n);
        if (!doc::dbMap.TableExists(name))
            return name;
    }
}

void createPointTable(const QString& name)
{
    vb::ignoreErrors([&] {
        if (doc::dbMap.TableExists(name) && isPointTable(name))
            doc::dbMap.DeleteTableDef(name);
    });
    dao::TableDef def;
    def.name = name;
    def.fields = {dao::FieldDef::make(QStringLiteral("xf"), dao::dbInteger),
                  dao::FieldDef::make(QStringLiteral("yf"), dao::dbInteger)};
    doc::dbMap.CreateTableDef(def);
}

void Make_Punkttabelle(const QString& name)
{
    vb::Steps step = figureSteps(QStringLiteral("Fehler: "));
    step([&] { createPointTable(name); });
}

void Renew_FigurTabelle()
{
    forms::Map& m = *::Map;
    vb::Steps step = figureSteps(QStringLiteral("Error: "));
    if (!step([&] {
            if (::Tbl.loaded())
                doc::rsMapData = ::Tbl->Data1->recordset();
            m.Lesezeichen = doc::rsMapData.Bookmark();
        }))
        return;
    bool figure = false;
    if (!step([&] { figure = doc::rsMapData.Fields("ID").Value().toString().contains(kFigur); }) || !figure)
        return;
    if (!step([&] { entries::strNeueTabelle = Get_FigurName(); }) || entries::strNeueTabelle.isEmpty())
        return;
    if (!step([&] {
            dao::Recordset& rs = doc::rsMapData;
            rs.Edit();
            rs.Fields("ID").setValue(entries::strNeueTabelle);
            rs.Update();
            entries::setTableDirty();
        }))
        return;
    if (!step([&] { Make_Punkttabelle(entries::strNeueTabelle); }))
        return;
    vb::ignoreErrors([] { entries::rsPunkte.Close(); });
    step([] { seedFigureTable(entries::strNeueTabelle); });
}

void seedFigureTable(const QString& name)
{
    entries::rsPunkte = doc::dbMap.OpenRecordset(name, dao::dbOpenTable);
    entries::rsPunkte.AddNew();
    entries::rsPunkte.Fields("xf").setValue(-16000);
    entries::rsPunkte.Fields("yf").setValue(-1);
    entries::rsPunkte.Update();
    entries::setTableDirty();
}

}  // namespace mapview
