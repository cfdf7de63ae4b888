// The entry database as DAO offered it: open and close a file, run SQL,
// table and query definitions, recordsets and transactions.
//
// Database and Recordset are handles, like DAO's object references: copies
// share one object, so moving one copy of a recordset moves all of them. A
// handle that was never set raises 91; one that was closed raises 3420.
#pragma once

#include "platform/dao/Fields.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <QVector>
#include <memory>

namespace dao {

// What a table's rows were at one moment: two equal stamps of one table mean
// that no row of it changed in between through this program (any recordset
// or statement on the file, a replaced file or a changed schema included).
// Readers that keep a table's values between uses compare stamps.
struct TableStamp {
    std::shared_ptr<const void> source;  // the table's change counter on its connection
    quint64 rows = 0;
    quint64 epoch = 0;
    quint64 schema = 0;
    bool operator==(const TableStamp&) const = default;
};

namespace detail {
struct DatabaseState;
}

class Database {
public:
    Database() = default;  // Nothing

    // Set, not Nothing (it may be closed).
    explicit operator bool() const { return d_ != nullptr; }
    bool isOpen() const;
    // Closes the database and every recordset opened from it; a pending
    // transaction is rolled back.
    void Close();
    QString Name() const;  // the file's path
    bool ReadOnly() const;

    // A table name opens the table in record order (rowid order); a stored query's
    // name or a SELECT statement opens the query. A table-type recordset takes only
    // a table's name: anything else is 3078.
    Recordset OpenRecordset(const QString& source, int type = dbOpenDefault);

    // Runs an action statement (Jet dialect) or a stored query by name; returns the
    // rows it changed, also kept as RecordsAffected.
    qint64 Execute(const QString& sqlOrQueryName);
    qint64 RecordsAffected() const;

    // Tables and their fields in order, the system tables included.
    QVector<TableDef> TableDefs() const;
    TableDef GetTableDef(const QString& name) const;  // 3265 when missing
    bool TableExists(const QString& name) const;
    // The table's stamp now (whether or not the table exists).
    TableStamp ChangeStamp(const QString& table) const;
    // Whether the database file holds exactly what this one holds now (its
    // writes not committed yet included): the same tables (system tables
    // aside), declared alike, with equal rows in rowid order. False when
    // either cannot be read. `apart` names a cell left out: a column of the
    // first row of one table (an entry table's header names the file it was
    // loaded from or saved to, which may differ where the entries are alike).
    struct Cell {
        QString table;
        QString column;
    };
    bool SameRowsAs(const QString& file, const Cell& apart = {}) const;
    void CreateTableDef(const TableDef& table);  // name and fields; 3010 when it exists
    void AppendField(const QString& table, const FieldDef& field);  // 3191 for a name it has
    void DeleteField(const QString& table, const QString& field);
    void DeleteTableDef(const QString& name);

    // Stored queries (SqlData, SortData); names compare without regard to case.
    QVector<QueryDef> QueryDefs() const;
    QueryDef GetQueryDef(const QString& name) const;  // 3265 when missing
    QueryDef CreateQueryDef(const QString& name, const QString& sql);  // checks the SQL
    void DeleteQueryDef(const QString& name);  // 3265 when missing

    // Transactions; nested ones are allowed.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    bool operator==(const Database& other) const { return d_ == other.d_; }

private:
    friend Database OpenDatabase(const QString& path, bool readOnly);
    friend class DataControl;
    detail::DatabaseState& state() const;
    std::shared_ptr<detail::DatabaseState> d_;
};

// Opens an existing database file, shared for reading and writing, or read-only.
// Opening never creates a file: 3024 for a missing file, 3044 for a missing
// folder, 3051 for a file that cannot be written, 3343 for a file that is no
// database of this program (a Jet .MDB gets its own text), 3049 for a damaged one.
Database OpenDatabase(const QString& path, bool readOnly = false);

}  // namespace dao
