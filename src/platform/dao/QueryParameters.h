// Queries with bound values: a SELECT statement with "?" placeholders, opened
// with its values in order. The values never become part of the statement's
// text, so a quote in a value is simply a character of it.
#pragma once

#include "platform/dao/Database.h"

#include <QVariant>

namespace dao {

// Opens the statement as Database::OpenRecordset does, its placeholders bound
// to the values; Requery binds them again.
Recordset OpenRecordsetWith(Database& db, const QString& sql, const QVariantList& parameters,
                            int type = dbOpenDefault);

}  // namespace dao
