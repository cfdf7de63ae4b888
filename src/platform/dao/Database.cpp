/*
 * Implements the database handle: opening and closing a file, running statements, opening
 * recordsets, and changing tables, stored queries and transactions. Nearly all work passes through
 * state(), which refuses a handle that is unset or closed, and then through the connection held
 * there. Stored queries live as text in the table MSysQueries and are translated to SQLite's SQL
 * when they are used. Recordsets are registered with the database state by weak pointers, so Close
 * can reach those still alive. Methods that change the schema check names, duplicates and use
 * before they write, and afterwards invalidate the table concerned.
 */
#include "platform/dao/Database.h"
#include "platform/dao/QueryParameters.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Engine.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/JetText.h"
#include "platform/dao/State.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>

namespace dao {

using detail::Connection;
using detail::DatabaseState;
using detail::RecordsetState;
using detail::Stmt;

namespace {

// Jet's rules for names of tables, fields and queries.
void checkName(const QString& name)
{
    // The length is tested before front(), which must not be called on an empty string. A name of
    // 64 characters passes and one of 65 fails; a space is refused at the start but allowed
    // further on.
    bool ok = !name.isEmpty() && name.size() <= 64 && !name.front().isSpace();
    for (const QChar c : name)
        if (c.unicode() < 32 || c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']' || c == u'"')
            ok = false;
    if (!ok)
        raise(err::InvalidName, name);
}

bool looksLikeSelect(const QString& source)
{
    return jetsql::leadingKeyword(jetsql::tokenize(source)) == QLatin1String("SELECT");
}

// SQLite's pointer is valid only until the statement moves on, so the text is copied out. An SQL
// NULL becomes a null QString.
QString textColumn(sqlite3_stmt* s, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return t ? QString::fromUtf8(t) : QString();
}

}  // namespace

Database OpenDatabase(const QString& path, bool readOnly)
{
    // The file is checked before a connection is asked for, and the check is told whether the
    // caller means to write.
    detail::checkDatabaseFile(path, !readOnly);
    Database db;
    db.d_ = std::make_shared<DatabaseState>();
    db.d_->conn = Connection::acquire(path, readOnly);
    db.d_->path = path;
    db.d_->readOnly = readOnly;
    return db;
}

// Tells two cases apart: a handle that was never opened gives ObjectNotSet, one whose database was
// closed gives ObjectInvalid. Close empties conn but leaves d_, so the second case can be
// recognised.
DatabaseState& Database::state() const
{
    if (!d_)
        raise(err::ObjectNotSet);
    if (!d_->conn)
        raise(err::ObjectInvalid);
    return *d_;
}

bool Database::isOpen() const
{
    return d_ && d_->conn;
}

// The order matters: recordsets are shut first, while the connection is still there to cancel
// their edits, then open transactions are undone, then pending writes are flushed, and the
// connection is let go last.
void Database::Close()
{
    DatabaseState& s = state();
    for (const auto& weak : s.recordsets) {
        if (auto rs = weak.lock(); rs && rs->open) {
            rs->cancelEdit();
            // Marked closed before notifyReset, so a listener that looks at the recordset during
            // the call finds it closed and does not read from it.
            rs->open = false;
            rs->release();
            rs->clearCache();
            rs->notifyReset();
        }
    }
    s.recordsets.clear();
    Connection& c = *s.conn;
    // Transactions belong to the connection. They are rolled back only when this state is its last
    // owner; if another owner remains, they stay open for it.
    while (c.transactionDepth() > 0 && s.conn.use_count() <= 1)
        c.rollbackTrans();
    // What was written reaches the file now, not only at the next event.
    try {
        c.flush();
    } catch (const vb::VbError&) {
        // Even when the flush fails the database counts as closed; the caller gets the error, and
        // a second Close would raise ObjectInvalid.
        s.conn.reset();
        throw;
    }
    s.conn.reset();
}

QString Database::Name() const
{
    return state().path;
}

bool Database::ReadOnly() const
{
    return state().readOnly || state().conn->readOnly();
}

qint64 Database::RecordsAffected() const
{
    return state().recordsAffected;
}

qint64 Database::Execute(const QString& sqlOrQueryName)
{
    DatabaseState& s = state();
    Connection& c = *s.conn;
    QString sql = sqlOrQueryName;
    // A name has at most 64 characters, so longer text is taken as SQL without a lookup. Short
    // text is tried as a stored query first, and if none has that name it is run as SQL itself.
    if (sqlOrQueryName.trimmed().size() <= 64 && c.table(QLatin1String(detail::queriesTable))) {
        Stmt q = c.prepare(QStringLiteral("SELECT \"SQL\" FROM \"MSysQueries\" WHERE \"Name\" = ?"));
        q.bind(1, sqlOrQueryName.trimmed());
        if (q.step())
            sql = textColumn(q.get(), 0);
    }
    // Set to zero first, so that RecordsAffected does not show the count of an earlier statement
    // when this one throws.
    s.recordsAffected = 0;
    s.recordsAffected = c.executeUser(jetsql::translate(sql), s.readOnly);
    return s.recordsAffected;
}

// ---------------------------------------------------------------- recordsets

namespace {

std::shared_ptr<RecordsetState> newState(const std::shared_ptr<DatabaseState>& db, int type, const QString& name)
{
    auto rs = std::make_shared<RecordsetState>();
    rs->db = db;
    rs->type = type;
    rs->name = name;
    auto& list = db->recordsets;
    // Entries of recordsets that are gone are swept out at each opening; otherwise the list would
    // grow for as long as the database stays open.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    list.push_back(rs);
    return rs;
}

// Counts the recordset as a user of its table and notes the table's counter, the epoch and the
// schema version as they are now. ChangeStamp reads the same three values.
void useTable(RecordsetState& rs, const std::shared_ptr<Connection>& c)
{
    c->use(rs.table, 1);
    rs.usedConnection = c;
    rs.usedTable = rs.table;
    rs.counter = c->counter(rs.table);
    rs.seenCounter = rs.counter->value;
    rs.seenEpoch = c->epoch();
    rs.seenSchema = c->schemaVersion();
}

}  // namespace

namespace {
// The values OpenRecordsetWith hands to the opening it runs.
thread_local const QVariantList* gParameters = nullptr;
}  // namespace

// The values reach OpenRecordset through a pointer of this thread, not through its parameter list.
// The pointer refers to the caller's list, so Clear resets it on the way out, also when the
// opening throws.
Recordset OpenRecordsetWith(Database& db, const QString& sql, const QVariantList& parameters, int type)
{
    struct Clear {
        ~Clear() { gParameters = nullptr; }
    } clear;
    gParameters = &parameters;
    return db.OpenRecordset(sql, type);
}

// Reads source as a table name first, then as the name of a stored query, then as a SELECT
// statement. A table opened by default or as dbOpenTable gives a table recordset. Everything else
// is tried as a dynaset unless a snapshot was asked for, and becomes a snapshot if its rows cannot
// be tied to one table.
Recordset Database::OpenRecordset(const QString& source, int type)
{
    // Copied and cleared before anything can fail, so the values serve this one opening and not a
    // later one.
    const QVariantList parameters = gParameters ? *gParameters : QVariantList();
    gParameters = nullptr;
    DatabaseState& s = state();
    const std::shared_ptr<Connection> conn = s.conn;
    Connection& c = *conn;
    if (type != dbOpenDefault && type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot)
        raise(err::InvalidOperation);
    QString sql;
    if (auto info = c.table(source)) {
        if (type == dbOpenDefault || type == dbOpenTable) {
            auto rs = newState(d_, dbOpenTable, source);
            rs->table = info->name;
            rs->systemTable = info->system;
            rs->info = info;
            rs->fields = info->fields;
            rs->selectList = info->columnList;
            rs->buildNames();
            useTable(*rs, conn);
            rs->reloadKeys(false);
            // The first row is current after opening; -1 stands for no row at all.
            rs->pos = rs->keys.empty() ? -1 : 0;
            return Recordset(rs);
        }
        sql = QStringLiteral("SELECT * FROM ") + jetsql::quote(info->name);
    } else {
        if (c.table(QLatin1String(detail::queriesTable))) {
            Stmt q = c.prepare(QStringLiteral("SELECT \"SQL\" FROM \"MSysQueries\" WHERE \"Name\" = ?"));
            q.bind(1, source.trimmed());
            if (q.step())
                sql = jetsql::translate(textColumn(q.get(), 0));
        }
        // Still empty means that no stored query supplied a statement. Text that does not start
        // with SELECT is then treated as a name that was not found, not as a syntax error.
        if (sql.isEmpty()) {
            if (type == dbOpenTable || !looksLikeSelect(source))
                raise(err::TableNotFound, source);
            sql = jetsql::translate(source);
        }
        if (type == dbOpenTable)
            raise(err::InvalidOperation);
    }
    // A stored query may also be an action query. Those go through Execute and are refused here.
    if (jetsql::leadingKeyword(jetsql::tokenize(sql)) != QLatin1String("SELECT"))
        raise(err::InvalidOperation);

    // A dynaset when every column comes straight from one table.
    if (type != dbOpenSnapshot) {
        const jetsql::SingleTableSelect sel = jetsql::analyzeSelect(sql);
        const auto info = sel.ok ? c.table(sel.table) : nullptr;
        if (info && !info->system) {
            // Puts the rowid in front of the selected columns. With insertAt 7 and the qualifier
            // Kunden, "SELECT Ort FROM Kunden" becomes "SELECT Kunden.rowid, Ort FROM Kunden".
            // Column 0 is then the key of the row, and the fields begin at column 1.
            const QString keyed = sql.left(sel.insertAt) + sel.qualifier + QStringLiteral(".rowid, ")
                + sql.mid(sel.insertAt);
            try {
                Stmt q = c.prepareUser(keyed, QStringLiteral("SELECT"));
                for (int i = 0; i < parameters.size(); ++i)
                    q.bind(i + 1, parameters.at(i));
                const int n = q.columnCount();
                QVector<FieldDef> fields;
                QVector<int> origin;
                QStringList originNames;
                // Two columns are the least that makes sense: the rowid and one field.
                bool keyedOk = sqlite3_stmt_readonly(q.get()) && n >= 2;
                for (int i = 1; keyedOk && i < n; ++i) {
                    const char* t = sqlite3_column_table_name(q.get(), i);
                    const char* o = sqlite3_column_origin_name(q.get(), i);
                    // SQLite gives no table or origin name for an expression. One such column, or
                    // one from another table, rules out the dynaset, since its value could not be
                    // written back to a field.
                    if (!t || !o || info->name.compare(QString::fromUtf8(t), Qt::CaseInsensitive) != 0) {
                        keyedOk = false;
                        break;
                    }
                    const QString originName = QString::fromUtf8(o);
                    int at = -1;
                    for (int j = 0; j < info->fields.size() && at < 0; ++j)
                        if (info->fields[j].name.compare(originName, Qt::CaseInsensitive) == 0)
                            at = j;
                    if (at < 0) {
                        keyedOk = false;
                        break;
                    }
                    // The field keeps the type and size of the table's column but takes the name
                    // used in the query. For "Ort AS Stadt" the field is called Stadt, while
                    // originNames keeps Ort, which the select list needs. The ordinal is i - 1
                    // because the rowid comes first.
                    FieldDef f = info->fields[at];
                    f.name = QString::fromUtf8(sqlite3_column_name(q.get(), i));
                    f.ordinalPosition = i - 1;
                    fields.push_back(f);
                    origin.push_back(at);
                    originNames << info->fields[at].name;
                }
                if (keyedOk) {
                    auto rs = newState(d_, dbOpenDynaset, source);
                    rs->sql = keyed;
                    rs->parameters = parameters;
                    rs->table = info->name;
                    rs->info = info;
                    rs->fields = fields;
                    rs->origin = origin;
                    rs->originNames = originNames;
                    QStringList cols;
                    for (const QString& name : originNames)
                        cols << jetsql::quote(name);
                    rs->selectList = cols.join(QStringLiteral(", "));
                    rs->buildNames();
                    // Only the keys are collected here; the values of the rows are not read in
                    // this loop.
                    while (q.step())
                        rs->keys.push_back(sqlite3_column_int64(q.get(), 0));
                    useTable(*rs, conn);
                    rs->pos = rs->keys.empty() ? -1 : 0;
                    return Recordset(rs);
                }
            } catch (const vb::VbError&) {
                // Not nameable by rowid after all: read it as a snapshot below.
            }
        }
    }

    // A snapshot: the values as they are now, read-only.
    Stmt q = c.prepareUser(sql, QStringLiteral("SELECT"));
    if (!sqlite3_stmt_readonly(q.get()))
        raise(err::InvalidOperation);
    auto rs = newState(d_, dbOpenSnapshot, source);
    rs->sql = sql;
    rs->parameters = parameters;
    rs->bindParameters(q);
    const int n = q.columnCount();
    QVector<bool> typed(n, false);
    // A column with a declared type takes its field type from that. Expressions have none and stay
    // untyped until a value turns up.
    for (int i = 0; i < n; ++i) {
        const char* decl = sqlite3_column_decltype(q.get(), i);
        FieldDef f = types::fromDeclared(QString::fromUtf8(sqlite3_column_name(q.get(), i)),
                                         decl ? QString::fromUtf8(decl) : QString(), i, false);
        typed[i] = decl != nullptr;
        rs->fields.push_back(f);
    }
    while (q.step()) {
        std::vector<QVariant> row;
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            // NULL says nothing about a type, so the first other value decides. If a sum is NULL
            // in row 0 and 2.5 in row 1, the field becomes dbDouble at row 1 and keeps that type
            // for the rows after it.
            if (!typed[i] && sqlite3_column_type(q.get(), i) != SQLITE_NULL) {
                // An expression: its first value tells the field's type.
                const int kind = sqlite3_column_type(q.get(), i);
                FieldDef& f = rs->fields[i];
                f.type = kind == SQLITE_INTEGER ? dbLong : kind == SQLITE_FLOAT ? dbDouble : dbText;
                f.size = f.type == dbText ? 255 : types::fixedSize(f.type);
                f.attributes = types::attributesOf(f.type, false);
                f.allowZeroLength = f.type == dbText;
                typed[i] = true;
            }
            row.push_back(detail::readColumn(q.get(), i, typed[i] ? rs->fields[i].type : 0));
        }
        rs->rows.push_back(std::move(row));
    }
    rs->buildNames();
    rs->pos = rs->rows.empty() ? -1 : 0;
    return Recordset(rs);
}

// ---------------------------------------------------------------- table definitions

QVector<TableDef> Database::TableDefs() const
{
    Connection& c = *state().conn;
    QStringList names = c.tableNames();
    // Sorted without regard to case, so that "artikel" does not end up behind "Kunden".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QVector<TableDef> out;
    for (const QString& name : names)
        if (auto info = c.table(name))
            out.push_back(info->def());
    return out;
}

bool Database::TableExists(const QString& name) const
{
    return state().conn->table(name) != nullptr;
}

TableStamp Database::ChangeStamp(const QString& table) const
{
    Connection& c = *state().conn;
    TableStamp stamp;
    const std::shared_ptr<detail::TableCounter> counter = c.counter(table);
    // The stamp holds the counter's value and the counter itself, so equal values from two
    // different counters can be told apart.
    stamp.rows = counter->value;
    stamp.source = counter;
    stamp.epoch = c.epoch();
    stamp.schema = c.schemaVersion();
    return stamp;
}

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// A statement that cannot be prepared gives an empty pointer instead of an exception; sameRows and
// ownTables test for it.
Statement prepared(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    return Statement(s, &sqlite3_finalize);
}

bool sameCell(sqlite3_stmt* a, sqlite3_stmt* b, int col)
{
    const int type = sqlite3_column_type(a, col);
    // The storage class counts too: the integer 1 and the floating-point 1.0 are different cells.
    if (type != sqlite3_column_type(b, col))
        return false;
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_column_int64(a, col) == sqlite3_column_int64(b, col);
    case SQLITE_FLOAT: return sqlite3_column_double(a, col) == sqlite3_column_double(b, col);
    default: {
        const void* x = sqlite3_column_blob(a, col);
        const int n = sqlite3_column_bytes(a, col);
        const void* y = sqlite3_column_blob(b, col);
        // Text is compared byte by byte, so case matters whatever the column's collation. SQLite
        // may return a null pointer for an empty value, which must not reach memcmp.
        return n == sqlite3_column_bytes(b, col) && (n == 0 || std::memcmp(x, y, size_t(n)) == 0);
    }
    }
}

// Both statements row by row to their ends: false at the first difference,
// or when either fails. The column named `apart` is not compared in the first row.
bool sameRows(sqlite3_stmt* a, sqlite3_stmt* b, const QString& apart = {})
{
    if (!a || !b)
        return false;
    for (bool first = true;; first = false) {
        const int stepA = sqlite3_step(a);
        // Both statements advance together. If one table has more rows, one side reports a row
        // while the other is done, and the comparison ends here.
        if (stepA != sqlite3_step(b))
            return false;
        if (stepA == SQLITE_DONE)
            return true;
        // Also catches both sides failing with the same code, which would otherwise pass as a
        // match.
        if (stepA != SQLITE_ROW || sqlite3_column_count(a) != sqlite3_column_count(b))
            return false;
        for (int col = 0; col < sqlite3_column_count(a); ++col) {
            if (first && !apart.isEmpty()
                && QString::fromUtf8(sqlite3_column_name(a, col)).compare(apart, Qt::CaseInsensitive) == 0)
                continue;
            if (!sameCell(a, b, col))
                return false;
        }
    }
}

// The tables other than the system tables, each as its name and declaration.
QStringList ownTables(sqlite3* db)
{
    QStringList out;
    const Statement s = prepared(db, QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    if (!s)
        return {QString()};
    // The list is flat, name then declaration, so two tables give four entries. A failure is
    // reported as a list with one null string, which SameRowsAs looks for.
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QString name = textColumn(s.get(), 0);
        if (!detail::isSystemTableName(name))
            out << name << textColumn(s.get(), 1);
    }
    return rc == SQLITE_DONE ? out : QStringList{QString()};
}

}  // namespace

bool Database::SameRowsAs(const QString& file, const Cell& apart) const
{
    // The database's own connection is used for this side, so changes it has not yet committed are
    // part of the comparison.
    sqlite3* own = state().connection().handle();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    // Takes over the handle before the result is checked, because SQLite usually hands one out
    // even when opening fails, and it must be closed all the same.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> other(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK)
        return false;
    const QStringList tables = ownTables(own);
    // If reading the schema fails on both sides the lists are equal, so the null string has to be
    // tested separately. Equal declarations also mean that the columns below line up.
    if (tables != ownTables(other.get()) || tables.contains(QString()))
        return false;
    for (qsizetype i = 0; i < tables.size(); i += 2) {
        QString name = tables[i];
        const bool hasApart = name.compare(apart.table, Qt::CaseInsensitive) == 0;
        // A quote inside a name is doubled, as SQL requires. Sorting by rowid gives both sides the
        // same order, but the rowids themselves are not compared unless a column shows them.
        const QString sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name.replace(u'"', QLatin1String("\"\"")));
        if (!sameRows(prepared(own, sql).get(), prepared(other.get(), sql).get(), hasApart ? apart.column : QString()))
            return false;
    }
    return true;
}

TableDef Database::GetTableDef(const QString& name) const
{
    auto info = state().conn->table(name);
    if (!info)
        raise(err::ItemNotFound, name);
    return info->def();
}

namespace {

QString columnDefinition(const FieldDef& f)
{
    if (f.type != dbInteger && f.type != dbLong && f.type != dbSingle && f.type != dbDouble && f.type != dbText
        && f.type != dbMemo)
        raise(err::InvalidOperation);
    // A text size of zero or less means the full 255, and larger sizes are cut to it: 50 stays 50,
    // 300 becomes 255.
    QString def = jetsql::quote(f.name) + u' '
        + types::declaredTypeOf(f.type, f.type == dbText ? (f.size > 0 ? std::min(f.size, 255) : 255) : 0);
    if (types::isText(f.type))
        def += QStringLiteral(" COLLATE ") + QLatin1String(germanCollation);
    return def;
}

void checkWritable(const DatabaseState& s)
{
    // Either can forbid writing: the way this database was opened, or the connection it uses.
    if (s.readOnly || s.conn->readOnly())
        raise(err::ReadOnly);
}

}  // namespace

void Database::CreateTableDef(const TableDef& table)
{
    DatabaseState& s = state();
    checkWritable(s);
    checkName(table.name);
    Connection& c = *s.conn;
    if (c.table(table.name))
        raise(err::TableExists, table.name);
    if (table.fields.isEmpty())
        raise(err::InvalidOperation);
    QStringList defs;
    QStringList seen;
    for (const FieldDef& f : table.fields) {
        checkName(f.name);
        // SQLite ignores case in column names, so Ort and ORT would clash; the check gives the
        // proper error number before anything is written.
        if (seen.contains(f.name, Qt::CaseInsensitive))
            raise(err::DuplicateField, f.name);
        seen << f.name;
        defs << columnDefinition(f);
    }
    c.beginWrite();
    c.exec(QStringLiteral("CREATE TABLE ") + jetsql::quote(table.name) + QStringLiteral(" (")
           + defs.join(QStringLiteral(", ")) + u')');
    c.invalidateTable(table.name);
}

void Database::AppendField(const QString& table, const FieldDef& field)
{
    DatabaseState& s = state();
    checkWritable(s);
    Connection& c = *s.conn;
    auto info = c.table(table);
    if (!info)
        raise(err::ItemNotFound, table);
    checkName(field.name);
    for (const FieldDef& f : info->fields)
        if (f.name.compare(field.name, Qt::CaseInsensitive) == 0)
            raise(err::DuplicateField, field.name);
    // Open recordsets hold a copy of the field list from when they were opened, so the table must
    // not change beneath them.
    if (c.inUse(info->name))
        raise(err::TableInUse, info->name);
    c.beginWrite();
    c.exec(QStringLiteral("ALTER TABLE ") + jetsql::quote(info->name) + QStringLiteral(" ADD COLUMN ")
           + columnDefinition(field));
    c.invalidateTable(info->name);
}

void Database::DeleteField(const QString& table, const QString& field)
{
    DatabaseState& s = state();
    checkWritable(s);
    Connection& c = *s.conn;
    auto info = c.table(table);
    if (!info)
        raise(err::ItemNotFound, table);
    int at = -1;
    for (int i = 0; i < info->fields.size(); ++i)
        if (info->fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0)
        raise(err::ItemNotFound, field);
    if (c.inUse(info->name))
        raise(err::TableInUse, info->name);
    // SQLite cannot drop the only column of a table, so this is refused before a write begins.
    if (info->fields.size() == 1)
        raise(err::InvalidOperation);
    c.beginWrite();
    c.exec(QStringLiteral("ALTER TABLE ") + jetsql::quote(info->name) + QStringLiteral(" DROP COLUMN ")
           + jetsql::quote(info->fields[at].name));
    c.invalidateTable(info->name);
}

void Database::DeleteTableDef(const QString& name)
{
    DatabaseState& s = state();
    checkWritable(s);
    Connection& c = *s.conn;
    auto info = c.table(name);
    if (!info)
        raise(err::ItemNotFound, name);
    if (info->system)
        raise(err::InvalidOperation);
    if (c.inUse(info->name))
        raise(err::TableInUse, info->name);
    // A table made again under the name starts behind the rowids this one gave out,
    // so a bookmark kept from it never names a row of the new one.
    detail::Connection::Savepoint sp(c);
    // An empty table has no highest rowid; SQLite returns NULL, which is read as 0, and nothing is
    // noted. The inner block ends the SELECT before the DROP, which would fail while a statement
    // is still reading the table.
    qint64 highest = 0;
    {
        Stmt m = c.prepare(QStringLiteral("SELECT max(rowid) FROM ") + jetsql::quote(info->name));
        if (m.step())
            highest = sqlite3_column_int64(m.get(), 0);
    }
    if (highest > 0)
        c.noteDeleted(info->name, highest);
    const QString dropped = info->name;
    c.exec(QStringLiteral("DROP TABLE ") + jetsql::quote(dropped));
    // Until this release, the noted rowid and the dropped table belong to one savepoint, so an
    // error in between does not leave just one of them done.
    sp.release();
    c.invalidateTable(dropped);
}

// ---------------------------------------------------------------- query definitions

QVector<QueryDef> Database::QueryDefs() const
{
    Connection& c = *state().conn;
    QVector<QueryDef> out;
    // The table is made with the first stored query, so a file without it simply has no queries.
    if (!c.table(QLatin1String(detail::queriesTable)))
        return out;
    Stmt q = c.prepare(QStringLiteral("SELECT \"Name\", \"SQL\" FROM \"MSysQueries\" ORDER BY \"Name\""));
    while (q.step())
        out.push_back({textColumn(q.get(), 0), textColumn(q.get(), 1)});
    return out;
}

QueryDef Database::GetQueryDef(const QString& name) const
{
    Connection& c = *state().conn;
    if (c.table(QLatin1String(detail::queriesTable))) {
        Stmt q = c.prepare(QStringLiteral("SELECT \"Name\", \"SQL\" FROM \"MSysQueries\" WHERE \"Name\" = ?"));
        q.bind(1, name);
        if (q.step())
            return {textColumn(q.get(), 0), textColumn(q.get(), 1)};
    }
    raise(err::ItemNotFound, name);
}

QueryDef Database::CreateQueryDef(const QString& name, const QString& sql)
{
    DatabaseState& s = state();
    checkWritable(s);
    checkName(name);
    Connection& c = *s.conn;
    // A query may not take the name of a table: OpenRecordset looks for tables first and would
    // never reach the query.
    if (c.table(name))
        raise(err::ObjectExists, name);
    {
        // The engine refuses a statement it cannot read when the query is made.
        Stmt check = c.prepareUser(jetsql::translate(sql), jetsql::leadingKeyword(jetsql::tokenize(sql)));
    }
    c.beginWrite();
    if (!c.table(QLatin1String(detail::queriesTable))) {
        // NOCASE folds only the letters A to Z: Liste and LISTE count as the same name, Übersicht
        // and übersicht do not.
        c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"MSysQueries\" (\"Name\" TEXT PRIMARY KEY COLLATE NOCASE, "
                              "\"SQL\" TEXT NOT NULL)"));
        c.invalidateTable(QLatin1String(detail::queriesTable));
    }
    {
        Stmt q = c.prepare(QStringLiteral("SELECT 1 FROM \"MSysQueries\" WHERE \"Name\" = ?"));
        q.bind(1, name);
        if (q.step())
            raise(err::ObjectExists, name);
    }
    Stmt ins = c.prepare(QStringLiteral("INSERT INTO \"MSysQueries\" (\"Name\", \"SQL\") VALUES (?, ?)"));
    ins.bind(1, name);
    // The text is stored as the caller wrote it, not translated; OpenRecordset and Execute
    // translate it when they use it.
    ins.bind(2, sql);
    ins.step();
    return {name, sql};
}

void Database::DeleteQueryDef(const QString& name)
{
    DatabaseState& s = state();
    Connection& c = *s.conn;
    if (c.table(QLatin1String(detail::queriesTable))) {
        // Checked only once the table is known to exist, so in a read-only file without stored
        // queries the error is ItemNotFound.
        checkWritable(s);
        c.beginWrite();
        Stmt d = c.prepare(QStringLiteral("DELETE FROM \"MSysQueries\" WHERE \"Name\" = ?"));
        d.bind(1, name);
        d.step();
        // Read directly after the DELETE, because the next write on the connection would replace
        // the count. Zero means that no query had the name, and the error below follows.
        if (sqlite3_changes(c.handle()) > 0)
            return;
    }
    raise(err::ItemNotFound, name);
}

// ---------------------------------------------------------------- transactions

void Database::BeginTrans()
{
    DatabaseState& s = state();
    // Refused at the start on a read-only database, so the caller does not learn of it only at the
    // first write.
    checkWritable(s);
    s.conn->beginTrans();
}

void Database::CommitTrans()
{
    state().conn->commitTrans();
}

void Database::Rollback()
{
    state().conn->rollbackTrans();
}

}  // namespace dao
