// What a caller's SQL statement would do, found without running it, and a
// guard that keeps one row of a table out of reach of the statements run
// while it lives. For windows that run the user's own statements but keep
// them to a part of the database.
#pragma once

#include <QString>
#include <QStringList>

namespace dao {

class Database;

struct StatementPlan {
    bool readOnly = true;  // it writes nothing
    bool returnsRows = false;  // it yields a result (a query)
    QStringList inserted, updated, deleted;  // tables it writes rows of, as the engine names them
    // Anything besides reading and writing rows: tables, indexes, views or
    // triggers created, changed or dropped, and the like.
    bool otherActions = false;
};

// Prepares the statement (Jet dialect, or a stored query's name) as Execute
// and OpenRecordset would, and tells what it would do; nothing runs. Raises
// what they would raise for a statement the engine refuses (two statements,
// ATTACH, PRAGMA, transactions, a syntax error).
StatementPlan InspectStatement(const Database& db, const QString& sqlOrQueryName);

// While it lives, updates and deletes of one row (by its bookmark) of a
// table are skipped by every statement on the database: a temporary trigger
// of the connection, dropped again at its end.
class RowGuard {
public:
    RowGuard(const Database& db, const QString& table, const QString& bookmark);
    ~RowGuard();
    RowGuard(const RowGuard&) = delete;
    RowGuard& operator=(const RowGuard&) = delete;

private:
    QString path_;
    bool readOnly_ = false;
    bool active_ = false;
};

}  // namespace dao
