/*
 * Reads a point table into vertices and texture points, and returns the same shared data while the
 * table's change stamp stays the same. readPointTable asks for the stamp first and calls load only
 * when the name is not kept or its stamp differs. A read that throws keeps nothing, so the next
 * request tries again.
 */
#include "entries/PointTables.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"

#include <QHash>

namespace entries {

namespace {

struct Kept {
    dao::TableStamp stamp;
    std::shared_ptr<const PointTableData> data;
};

QHash<QString, Kept>& kept()
{
    // Being local, the table is constructed on first use, whatever order the static initialisers
    // run in.
    static QHash<QString, Kept> tables;
    return tables;
}

const bool pointTablesRegistered = vb::registerSharedState([] { kept().clear(); });

// Tables of maps closed since stay until this many are kept.
constexpr qsizetype kMaxKept = 50000;

short valueOf(const dao::Field& field)
{
    if (const QVariant* v = field.heldValue())
        return int16Of(*v);
    return int16Of(field.Value());
}

int reads = 0;

std::shared_ptr<const PointTableData> load(const QString& name)
{
    ++reads;
    dao::Recordset rs = doc::dbMap.OpenRecordset(name, dao::dbOpenTable);
    if (rs.Eof())
        dao::raise(dao::err::NoCurrentRecord);
    auto data = std::make_shared<PointTableData>();
    const dao::Field xf = rs.Fields("xf");
    const dao::Field yf = rs.Fields("yf");
    data->vertices.reserve(size_t(rs.RecordCount()));
    bool texture = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const short x = valueOf(xf);
        // Only the first -16000 row separates. Rows (10,20), (-16000,8), (0,0), (5,0) give one
        // vertex, spacing 8 and two texture points.
        if (!texture && x == -16000) {
            texture = true;
            data->marked = true;
            data->spacing = valueOf(yf);
            continue;
        }
        const QPoint p(x, valueOf(yf));
        (texture ? data->texture : data->vertices).push_back(p);
    }
    rs.Close();
    return data;
}

}  // namespace

std::shared_ptr<const PointTableData> readPointTable(const QString& name)
{
    // Taken before the rows are read: a change in between then costs another read instead of
    // leaving old vertices under a new stamp.
    const dao::TableStamp stamp = doc::dbMap.ChangeStamp(name);
    const QString key = name.toLower();
    auto& tables = kept();
    const auto it = tables.constFind(key);
    if (it != tables.constEnd() && it->stamp == stamp)
        return it->data;
    std::shared_ptr<const PointTableData> data = load(name);
    // Callers still holding a dropped table keep it alive through their shared_ptr.
    if (tables.size() >= kMaxKept)
        tables.clear();
    tables.insert(key, Kept{stamp, data});
    return data;
}

int pointTableReads()
{
    return reads;
}

void clearPointTables()
{
    kept().clear();
}

}  // namespace entries
