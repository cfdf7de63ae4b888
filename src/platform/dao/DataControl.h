// The data control: one recordset shared by the code and a grid. When the
// code moves the recordset the grid follows; when the grid moves, the code
// sees the new current row at once. It opens a table or query by name, or
// takes a recordset it is handed.
#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/State.h"

#include <QObject>
#include <QString>

namespace vb {
class VbError;
}

namespace dao {

class DataControl : public QObject, private detail::RecordsetListener, private detail::ChangeObserver {
    Q_OBJECT

public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // The file and the table, query or SELECT statement that Refresh opens.
    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& path);
    QString RecordSource() const { return recordSource_; }
    void setRecordSource(const QString& source);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Opens the record source after the database name or the record source changed
    // (or when nothing is open yet); otherwise reads the recordset's rows again.
    // Either way the first row becomes current.
    void Refresh();

    // The shared recordset; an empty handle before the first Refresh.
    Recordset recordset() const { return recordset_; }
    // Binds a recordset that the caller opened (a query's result, another file).
    void setRecordset(const Recordset& rs);
    Database database() const { return database_; }

    // The request word the code leaves on the control ("Del").
    QString Tag;

    // The grid's side: the current row, -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);
    int rowCount() const;
    // The selected rows and their bookmarks.
    QList<int> selectedRows() const { return selected_; }
    void setSelectedRows(const QList<int>& rows);
    QStringList SelBookmarks() const;
    QString bookmarkAt(int row) const;
    // The row holding a bookmark, -1 when none does (or nothing is open);
    // the recordset stays where it is.
    int rowOf(const QString& bookmark) const;

    // A value the grid could not write (wrong type, too long ...): reported with its number.
    void reportDataError(const vb::VbError& error);
    // The user changed a cell.
    void reportUserChange();

Q_SIGNALS:
    // The code moved the current row; sent once when the program next waits for
    // events, so a loop over all rows does not drag the grid along each row.
    void currentRowChanged(int row);
    void rowChanged(int row);
    // Around a row added or deleted: the first while the old rows are still in place.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // The rows were read again, the fields changed, or the recordset was replaced or closed.
    void reset();
    void dataError(int number, const QString& description);
    void userChanged();

private:
    void attach(const Recordset& rs);
    void detach();
    void scheduleCurrent();
    void scheduleReset();

    void recordsetMoved() override;
    void recordsetRowChanged(int row) override;
    void recordsetRowAboutToBeInserted(int row) override;
    void recordsetRowInserted(int row) override;
    void recordsetRowAboutToBeRemoved(int row) override;
    void recordsetRowRemoved(int row) override;
    void recordsetReset() override;
    void connectionChanged() override;

    QString databaseName_;
    QString recordSource_;
    bool readOnly_ = false;
    bool sourceChanged_ = true;
    Database database_;
    Recordset recordset_;
    std::weak_ptr<detail::Connection> observed_;
    QList<int> selected_;
    bool currentPending_ = false;
    bool resetPending_ = false;
    bool checking_ = false;
};

}  // namespace dao
