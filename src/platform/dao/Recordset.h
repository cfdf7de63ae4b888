// Recordsets: a table in record order (the drawing order), or a query. A
// recordset holds the rowids of its rows and fetches the rows when they are
// read; it keeps no statement open between calls, so tables can be dropped and
// the file compacted while recordsets are open.
#pragma once

#include "platform/dao/Fields.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

namespace detail {
struct RecordsetState;
}

enum RecordsetType : int {
    dbOpenDefault = -1,
    dbOpenTable = 1,  // a table, rows in rowid order, follows every change of the table
    dbOpenDynaset = 2,  // a query's rows named by rowid; updatable
    dbOpenSnapshot = 4,  // a query's values as they were; read-only
};

enum EditModeValue : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

class Recordset;

// One field of a recordset's current row.
class Field {
public:
    QString Name() const;
    int Type() const;
    int Size() const;
    int Attributes() const;
    bool AllowZeroLength() const;
    int OrdinalPosition() const;

    // Null is an invalid QVariant; reading it into a number is the caller's error 94.
    QVariant Value() const;
    // The value as the recordset holds it, without a copy: null where Value()
    // would raise or read an edit's buffer (the caller then asks Value()).
    // Valid until the recordset next moves, fetches or changes.
    const QVariant* heldValue() const;
    // Only while editing or adding (3020 otherwise); checks type and size.
    void setValue(const QVariant& value);

    operator QVariant() const { return Value(); }
    Field& operator=(const QVariant& value)
    {
        setValue(value);
        return *this;
    }
    Field& operator=(const Field& other)
    {
        setValue(other.Value());
        return *this;
    }
    Field(const Field&) = default;

private:
    friend class Recordset;
    Field(std::shared_ptr<detail::RecordsetState> rs, int index) : rs_(std::move(rs)), index_(index) {}
    std::shared_ptr<detail::RecordsetState> rs_;
    int index_;
};

class Recordset {
public:
    Recordset() = default;  // Nothing

    explicit operator bool() const { return d_ != nullptr; }
    bool isOpen() const;
    void Close();
    QString Name() const;  // the table's name or the statement
    int Type() const;
    bool Updatable() const;

    // Moving drops a row being edited or added without Update.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Bof() const;
    bool Eof() const;
    int RecordCount() const;

    int FieldCount() const;
    Field Fields(const QString& name) const;  // 3265 for a name it does not have
    Field Fields(const char* utf8Name) const;  // the same, without making a QString first
    Field Fields(int index) const;
    QVector<FieldDef> FieldDefs() const;

    void Edit();
    void AddNew();  // the new row goes to the end; the current row stays current
    void Update();  // 3020 without Edit or AddNew
    void CancelUpdate();
    void Delete();  // the current row; reading it afterwards is 3167
    int EditMode() const;

    // The row's rowid as text; it stays valid across closing and reopening and
    // never names another row. Setting a malformed one is 3159, a deleted row's 3167.
    QString Bookmark() const;
    void setBookmark(const QString& bookmark);
    QString LastModified() const;  // the bookmark of the row last updated or added

    // Reads the rows again and moves to the first.
    void Requery();

    bool operator==(const Recordset& other) const { return d_ == other.d_; }

    // Internal: the shared state, for the data control and the table model.
    const std::shared_ptr<detail::RecordsetState>& state() const { return d_; }

private:
    friend class Database;
    friend class Field;
    explicit Recordset(std::shared_ptr<detail::RecordsetState> d) : d_(std::move(d)) {}
    detail::RecordsetState& st() const;
    std::shared_ptr<detail::RecordsetState> d_;
};

}  // namespace dao
