// An entry database for benchmarks: a fresh file with the MapData table of
// the twelve standard fields, opened as the recordset the program reads.
#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"

#include <QString>

namespace bench {

inline dao::Recordset makeMapDataTable(const QString& path, dao::Database& db)
{
    dao::CreateDatabase(path);
    db = dao::OpenDatabase(path);
    db.Execute(QStringLiteral("CREATE TABLE MapData (ID TEXT(100), Eintrag TEXT(255), Schrift TEXT(100), "
                              "[Größe] SMALLINT, VG SMALLINT, HG SMALLINT, RA SMALLINT, Xmap SMALLINT, "
                              "Ymap SMALLINT, Xline SMALLINT, Yline SMALLINT, Typ SMALLINT)"));
    return db.OpenRecordset(QStringLiteral("MapData"));
}

}  // namespace bench
