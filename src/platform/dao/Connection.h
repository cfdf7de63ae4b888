// Internal: one SQLite connection per database file, shared by every
// Database object that opens the file, with what the layer keeps per
// connection: a cache of prepared statements (always reset after use, so
// none stays half-stepped), change counters per table, the table schema,
// rowid high-water marks and the Jet functions (LIKE, German collation).
#pragma once

#include "platform/dao/Fields.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/types.h>

namespace vb {
class VbError;
}

namespace dao::detail {

// Names of the layer's own tables; they count as system tables.
inline constexpr const char* queriesTable = "MSysQueries";
inline constexpr const char* rowidsTable = "MSysRowids";
bool isSystemTableName(const QString& name);

// Raised through the counter whenever a row of the table changes.
struct TableCounter {
    quint64 value = 0;
};

struct TableInfo {
    QString name;  // as the schema spells it
    QString quotedName;
    bool system = false;
    QVector<FieldDef> fields;
    QString columnList;  // the quoted field names, joined by commas
    std::shared_ptr<TableCounter> counter;
    // The next rowid to give out, valid while the counter and epoch are as noted.
    mutable qint64 nextRowid = 0;
    mutable quint64 nextCounter = 0;
    mutable quint64 nextEpoch = 0;
    TableDef def() const;
};

class Connection;

// Told, once the program next waits for events, that rows or tables of the
// connection changed (through any recordset or statement).
class ChangeObserver {
public:
    virtual ~ChangeObserver() = default;
    virtual void connectionChanged() = 0;
};

// A prepared statement lent by the connection; it is reset (or finalized)
// when the object goes, so no statement outlives the call that used it.
class Stmt {
public:
    Stmt(Connection* owner, sqlite3_stmt* stmt, bool cached);
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&&) = delete;
    Stmt(const Stmt&) = delete;
    ~Stmt();

    sqlite3_stmt* get() const { return stmt_; }
    // true for a row, false when done; raises on an error.
    bool step();
    void bind(int index, const QVariant& value);
    void bind(int index, qint64 value);
    void bind(int index, const QString& value);
    int columnCount() const { return sqlite3_column_count(stmt_); }

private:
    Connection* owner_;
    sqlite3_stmt* stmt_;
    bool cached_;
    std::vector<QByteArray> texts_;  // bound texts, kept until the statement is reset
};

// What a statement of the caller changed, gathered while it runs.
struct ChangeCapture {
    struct Table {
        QVector<qint64> inserted;
        QVector<qint64> updated;
        qint64 maxDeleted = 0;
    };
    QHash<QString, Table> tables;  // by the schema's spelling
    QHash<QString, QSet<QString>> updatedColumns;  // lower-case table -> lower-case columns
    bool schemaChanged = false;
};

class Connection {
public:
    // The connection to an existing, checked database file; shared with every
    // other opening of the same file.
    static std::shared_ptr<Connection> acquire(const QString& path, bool readOnly);
    // Connections whose file is the given path (after the file was replaced).
    static void reopenAll(const QString& path);
    // Whether a connection to the file holds an open transaction.
    static bool busyAt(const QString& path);

    Connection(const QString& path, bool readOnly);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    sqlite3* handle() const { return db_; }

    // A statement of the layer's own, from the cache.
    Stmt prepare(const QString& sql);
    // A statement of the caller, translated already: never cached, checked by the
    // authorizer, and refused when anything follows it.
    Stmt prepareUser(const QString& sql, const QString& keyword);
    void exec(const QString& sql);
    // Raises the Jet error for an SQLite result code.
    [[noreturn]] void fail(int rc, const QString& context = {}) const;

    // Change tracking.
    std::shared_ptr<TableCounter> counter(const QString& table);
    quint64 epoch() const { return epoch_; }
    quint64 schemaVersion() const { return schemaVersion_; }
    void invalidateAll();  // rollback, reopen: everything read before may be stale

    // Schema.
    std::shared_ptr<const TableInfo> table(const QString& name);
    QStringList tableNames();  // as the schema spells them, tables only
    void invalidateSchema();
    // After the layer itself created, changed or dropped one table.
    void invalidateTable(const QString& name);

    // Rowids: never one that a deleted row had.
    qint64 nextRowid(const TableInfo& t);
    void noteInserted(const TableInfo& t, qint64 rowid);
    void noteDeleted(const QString& table, qint64 rowid);
    qint64 highWater(const QString& table);

    // Runs a caller's action statement; returns the rows it changed. A statement
    // that writes is refused (3027) when `refuseWrites` is set.
    qint64 executeUser(const QString& sqliteSql, bool refuseWrites);

    // Writes run in an implicit transaction that is committed when the program
    // next waits for events (one commit, one sync, for a whole loop of edits),
    // before the file is compacted, copied or repaired, and on closing.
    void beginWrite();
    // Commits the implicit transaction unless the caller's own is open.
    void flush();
    // Flushes the connection to the file, if one is open.
    static void flushAt(const QString& path);
    // Whether the open connection on the file holds writes not yet committed.
    static bool pendingAt(const QString& path);

    // Transactions of the caller (nested ones are savepoints).
    int transactionDepth() const { return transDepth_; }
    void beginTrans();
    void commitTrans();
    // Clears the transaction levels when SQLite has ended the transaction
    // itself; returns whether it had.
    bool transactionLost();
    void rollbackTrans();
    // Whether the caller's own transaction is open.
    bool inTransaction() const { return transDepth_ > 0; }

    // A savepoint around one change of the layer; rolled back unless released.
    class Savepoint {
    public:
        explicit Savepoint(Connection& c);
        ~Savepoint();
        void release();

    private:
        Connection& c_;
        bool done_ = false;
    };

    void addObserver(ChangeObserver* o);
    void removeObserver(ChangeObserver* o);

    // Recordsets over a table, so that its definition is not changed under them.
    void use(const QString& table, int delta);
    bool inUse(const QString& table) const;

    // Opens the file at the path again (it was replaced).
    void reopen();
    // Whether the path still names the file this connection has open.
    bool sameFile() const;

private:
    friend class Stmt;
    void openHandle();
    void closeHandle();
    void releaseStmt(sqlite3_stmt* stmt);
    void validate(const ChangeCapture& capture);
    void renumberInserted(const ChangeCapture& capture);

    static void onUpdate(void* self, int op, const char* dbName, const char* table, sqlite3_int64 rowid);
    static int onAuthorize(void* self, int action, const char* a, const char* b, const char* dbName,
                           const char* trigger);
    TableCounter* hookCounter(const char* table);

    QString path_;
    bool readOnly_;
    sqlite3* db_ = nullptr;
    dev_t dev_ = 0;
    ino_t ino_ = 0;

    QHash<QString, sqlite3_stmt*> cache_;
    QSet<sqlite3_stmt*> cached_;  // every statement in the cache
    QSet<sqlite3_stmt*> lent_;  // those lent out right now

    QHash<QString, std::shared_ptr<TableCounter>> counters_;  // lower-case names
    QByteArray hookName_;
    TableCounter* hookCounter_ = nullptr;
    quint64 epoch_ = 1;
    quint64 schemaVersion_ = 1;

    bool schemaLoaded_ = false;
    QHash<QString, QString> tableNames_;  // lower-case -> schema spelling
    QHash<QString, std::shared_ptr<const TableInfo>> tables_;


    QHash<QString, int> uses_;
    int transDepth_ = 0;
    bool implicitOpen_ = false;
    std::vector<ChangeObserver*> observers_;
    bool notifyScheduled_ = false;
    void scheduleNotify();
    bool commitScheduled_ = false;
    // The commit made while the program waits failed: it is tried again on a
    // timer until it succeeds, so an edit never waits for the next write.
    void idleCommit(bool retry);
    void scheduleRetry();
    bool retryScheduled_ = false;
    int failedCommits_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // While a caller's statement is prepared or runs.
    bool userMode_ = false;
    QString userKeyword_;
    ChangeCapture* capture_ = nullptr;
};

// See dao::SetCommitFailureHandler.
void setCommitFailureHandler(std::function<void(const QString& path, const vb::VbError& failure)> handler);

// Reads a column of the current row as the field's type gives it.
QVariant readColumn(sqlite3_stmt* stmt, int column, int fieldType);

}  // namespace dao::detail
