// Internal: the objects behind the Database and Recordset handles.
#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/Fields.h"

#include <QHash>
#include <QVariant>
#include <memory>
#include <vector>

namespace dao::detail {

struct RecordsetState;

struct DatabaseState {
    std::shared_ptr<Connection> conn;  // null once closed
    QString path;
    bool readOnly = false;
    qint64 recordsAffected = 0;
    std::vector<std::weak_ptr<RecordsetState>> recordsets;

    Connection& connection() const;  // 3420 once closed
};

// Told about what happens to a recordset, so that a grid can follow it.
class RecordsetListener {
public:
    virtual ~RecordsetListener() = default;
    virtual void recordsetMoved() {}
    virtual void recordsetRowChanged(int /*row*/) {}
    // Sent around the change of the row set: the "about to" call while the old rows
    // are still in place.
    virtual void recordsetRowAboutToBeInserted(int /*row*/) {}
    virtual void recordsetRowInserted(int /*row*/) {}
    virtual void recordsetRowAboutToBeRemoved(int /*row*/) {}
    virtual void recordsetRowRemoved(int /*row*/) {}
    // Rows read again, fields changed, or the recordset closed.
    virtual void recordsetReset() {}
};

struct RecordsetState {
    std::shared_ptr<DatabaseState> db;
    bool open = true;
    int type = 1;
    QString name;  // as opened
    QString sql;  // the query as SQLite reads it (dynaset, snapshot)
    QVariantList parameters;  // the values bound to its "?" placeholders
    QString table;  // the table (or the dynaset's base table), schema spelling
    bool systemTable = false;

    std::shared_ptr<const TableInfo> info;
    QVector<FieldDef> fields;
    QVector<int> origin;  // dynaset: position of each field in the base table
    QStringList originNames;  // dynaset: the base table's name of each field
    QString selectList;  // quoted columns to fetch, in field order
    QStringList quotedNames;  // the columns written for each field
    QHash<QByteArray, QString> writeSql;  // INSERT and UPDATE statements by the fields they set
    QHash<QString, int> names;  // exact field names
    // For each field, the string it was last asked for by: a loop that reads fields by
    // literal names finds them by comparing where the text is stored. The string is
    // held, so its storage cannot be reused for another text meanwhile.
    std::vector<QString> askedAs;
    std::vector<QByteArray> utf8Names;
    int lastField = -1;

    std::vector<qint64> keys;  // rowids in order (table, dynaset)
    std::vector<std::vector<QVariant>> rows;  // snapshot values
    int pos = -1;  // -1 before the first row, count() after the last
    bool currentDeleted = false;  // the current row was deleted; pos is the next row's

    int editMode = 0;
    qint64 editRowid = 0;
    std::vector<QVariant> buffer;
    std::vector<bool> dirty;
    qint64 lastModified = 0;

    std::shared_ptr<TableCounter> counter;
    quint64 seenCounter = 0;
    quint64 seenEpoch = 0;
    quint64 seenSchema = 0;

    // Rows fetched around the last one read.
    QString blockSql;  // the query that fetches them, made once
    int cacheStart = 0;
    std::vector<qint64> cacheKeys;
    std::vector<bool> cachePresent;
    std::vector<QVariant> cacheValues;
    int lastFetch = 0;

    std::weak_ptr<Connection> usedConnection;
    QString usedTable;

    std::vector<RecordsetListener*> listeners;

    // Binds the query's parameters to a statement of it.
    void bindParameters(Stmt& stmt) const
    {
        for (int i = 0; i < parameters.size(); ++i)
            stmt.bind(i + 1, parameters.at(i));
    }

    ~RecordsetState();

    int count() const { return type == 4 ? int(rows.size()) : int(keys.size()); }
    bool hasCurrent() const { return !currentDeleted && pos >= 0 && pos < count(); }

    Connection& connection() const;
    // 3420 unless open.
    void checkOpen() const;
    // Brings keys and fields up to date with changes made since the last call.
    void sync()
    {
        // The common case, once per field read: nothing changed.
        if (open && db && db->conn
            && (type == 4
                || (counter->value == seenCounter && db->conn->epoch() == seenEpoch
                    && db->conn->schemaVersion() == seenSchema)))
            return;
        syncSlow();
    }
    void syncSlow();
    void clearCache();
    // The position of the row with this bookmark's key, -1 when it has none.
    int positionOf(qint64 key) const;
    // The row at a position left the keys: the fetched rows follow.
    void forgetRow(int position);
    // The stored values of the row at a position, or null when that row is gone.
    const QVariant* rowAt(int position);
    void fetchBlock(int position);
    int fieldIndex(const QString& name);  // -1 when missing
    int fieldIndex(const char* utf8Name);
    void buildNames();
    void reloadKeys(bool keepPosition);
    void release();  // gives up the table use
    void cancelEdit();

    void notifyMoved();
    void notifyChanged(int row);
    void notifyAboutToInsert(int row);
    void notifyInserted(int row);
    void notifyAboutToRemove(int row);
    void notifyRemoved(int row);
    void notifyReset();
};

}  // namespace dao::detail
