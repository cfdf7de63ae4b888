/*
 * Tells what a SQL statement would do by preparing it without a step, and shields one row of a
 * table with temporary triggers. InspectStatement resolves a stored query's name, translates the
 * text, collects the actions reported while preparing through authorizedLog, and sorts them into a
 * StatementPlan. RowGuard works on the connection instead: its constructor creates the triggers
 * and its destructor drops them.
 */
#include "platform/dao/StatementPlan.h"

#include "platform/dao/Database.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/State.h"

namespace dao {

namespace detail {
extern std::vector<std::pair<int, QString>>* authorizedLog;  // Connection.cpp
}

using detail::Connection;

StatementPlan InspectStatement(const Database& db, const QString& sqlOrQueryName)
{
    const std::shared_ptr<Connection> conn = Connection::acquire(db.Name(), db.ReadOnly());
    Connection& c = *conn;
    QString sql = sqlOrQueryName;
    // A short text may be a stored query's name; when no row has that name, the text itself is the
    // statement.
    if (sqlOrQueryName.trimmed().size() <= 64 && c.table(QLatin1String(detail::queriesTable))) {
        detail::Stmt q = c.prepare(QStringLiteral("SELECT \"SQL\" FROM \"MSysQueries\" WHERE \"Name\" = ?"));
        q.bind(1, sqlOrQueryName.trimmed());
        if (q.step())
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)));
    }
    const QString translated = jetsql::translate(sql);
    std::vector<std::pair<int, QString>> actions;
    detail::authorizedLog = &actions;
    // Resets the pointer on return and also when prepareUser raises; left set, it would point at a
    // list that no longer exists.
    struct Clear {
        ~Clear() { detail::authorizedLog = nullptr; }
    } clear;
    detail::Stmt stmt = c.prepareUser(translated, jetsql::leadingKeyword(jetsql::tokenize(translated)));
    StatementPlan plan;
    plan.readOnly = sqlite3_stmt_readonly(stmt.get()) != 0;
    plan.returnsRows = stmt.columnCount() > 0;
    for (const auto& [action, table] : actions) {
        switch (action) {
        case SQLITE_READ:
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE: break;
        case SQLITE_INSERT: plan.inserted << table; break;
        // An update is reported for each column it sets, so SET a = 1, b = 2 names the table twice
        // but lists it once.
        case SQLITE_UPDATE:
            if (!plan.updated.contains(table))
                plan.updated << table;
            break;
        case SQLITE_DELETE: plan.deleted << table; break;
        default: plan.otherActions = true; break;
        }
    }
    return plan;
}

namespace {

const char* const kGuardName = "vk_row_guard";

}  // namespace

RowGuard::RowGuard(const Database& db, const QString& table, const QString& bookmark)
    : path_(db.Name()), readOnly_(db.ReadOnly())
{
    bool ok = false;
    const qint64 rowid = bookmark.toLongLong(&ok);
    if (!ok)
        return;
    const std::shared_ptr<Connection> conn = Connection::acquire(path_, readOnly_);
    const QString on = QStringLiteral("main.") + jetsql::quote(table);
    // RAISE(IGNORE) in a BEFORE trigger skips this row's change and lets the statement go on with
    // its other rows. Bookmark 17 gives WHEN old.rowid = 17.
    const QString when = QStringLiteral(" WHEN old.rowid = %1 BEGIN SELECT RAISE(IGNORE); END").arg(rowid);
    // A trigger still there under either name would make its CREATE fail.
    conn->exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_u").arg(QLatin1String(kGuardName)));
    conn->exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_d").arg(QLatin1String(kGuardName)));
    conn->exec(QStringLiteral("CREATE TEMP TRIGGER %1_u BEFORE UPDATE ON %2%3")
                   .arg(QLatin1String(kGuardName), on, when));
    conn->exec(QStringLiteral("CREATE TEMP TRIGGER %1_d BEFORE DELETE ON %2%3")
                   .arg(QLatin1String(kGuardName), on, when));
    active_ = true;
}

RowGuard::~RowGuard()
{
    if (!active_)
        return;
    // An exception must not leave a destructor.
    try {
        const std::shared_ptr<Connection> conn = Connection::acquire(path_, readOnly_);
        conn->exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_u").arg(QLatin1String(kGuardName)));
        conn->exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_d").arg(QLatin1String(kGuardName)));
    } catch (...) {
        // The connection is gone: its temporary triggers went with it.
    }
}

}  // namespace dao
