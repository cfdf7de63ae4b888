/*
 * Ties one recordset to a grid by listening to the recordset's state and to its connection, and
 * passing what they report on as Qt signals. Refresh and setRecordset both end in attach, which
 * first undoes the old registration. Changes to single rows are signalled at once, because the
 * grid must follow them step by step; moves, and resets found during a read, are queued and merged
 * into one signal. Selected rows are kept as row numbers, so they are corrected or cleared when
 * the rows change.
 */
#include "platform/dao/DataControl.h"

#include "platform/dao/DaoError.h"
#include "platform/runtime/VbError.h"

#include <QMetaObject>
#include <algorithm>

namespace dao {

DataControl::DataControl(QObject* parent) : QObject(parent) {}

// The recordset's state and the connection hold plain pointers to this object, so both must be
// removed before it goes.
DataControl::~DataControl()
{
    detach();
}

void DataControl::setDatabaseName(const QString& path)
{
    if (path != databaseName_)
        sourceChanged_ = true;
    databaseName_ = path;
}

void DataControl::setRecordSource(const QString& source)
{
    if (source != recordSource_)
        sourceChanged_ = true;
    recordSource_ = source;
}

void DataControl::setReadOnly(bool readOnly)
{
    if (readOnly != readOnly_)
        sourceChanged_ = true;
    readOnly_ = readOnly;
}

// Takes the short way, a Requery, while the source is unchanged and the recordset open. Otherwise
// the database is reopened only if its path or read-only mode differs; a new record source alone
// keeps the connection.
void DataControl::Refresh()
{
    if (!sourceChanged_ && recordset_.isOpen()) {
        recordset_.Requery();
        return;
    }
    if (database_.isOpen() && (database_.Name() != databaseName_ || database_.ReadOnly() != readOnly_)) {
        database_.Close();
        database_ = Database();
    }
    if (!database_.isOpen())
        database_ = OpenDatabase(databaseName_, readOnly_);
    Recordset rs = database_.OpenRecordset(recordSource_);
    // Cleared only after the opening succeeded: if OpenRecordset throws, the next Refresh tries
    // the new source again.
    sourceChanged_ = false;
    attach(rs);
}

void DataControl::setRecordset(const Recordset& rs)
{
    if (!rs)
        raise(err::ObjectNotSet);
    // A Refresh after this requeries the recordset handed in, instead of replacing it with the
    // record source.
    sourceChanged_ = false;
    attach(rs);
}

void DataControl::attach(const Recordset& rs)
{
    detach();
    recordset_ = rs;
    selected_.clear();
    if (recordset_) {
        recordset_.state()->listeners.push_back(this);
        if (recordset_.state()->db && recordset_.state()->db->conn) {
            observed_ = recordset_.state()->db->conn;
            recordset_.state()->db->conn->addObserver(this);
        }
    }
    Q_EMIT reset();
    scheduleCurrent();
}

void DataControl::detach()
{
    // The connection is taken from observed_, not from the recordset, because Database::Close has
    // by then emptied the pointer there. A connection that is already gone needs no removal.
    if (auto c = observed_.lock())
        c->removeObserver(this);
    observed_.reset();
    if (recordset_) {
        auto& list = recordset_.state()->listeners;
        list.erase(std::remove(list.begin(), list.end(), static_cast<detail::RecordsetListener*>(this)), list.end());
    }
    recordset_ = Recordset();
}

int DataControl::currentRow() const
{
    if (!recordset_.isOpen())
        return -1;
    detail::RecordsetState& s = *recordset_.state();
    try {
        s.sync();
    } catch (const vb::VbError&) {
        return -1;
    }
    return s.hasCurrent() ? s.pos : -1;
}

void DataControl::setCurrentRow(int row)
{
    if (!recordset_.isOpen())
        raise(err::ObjectInvalid);
    detail::RecordsetState& s = *recordset_.state();
    s.sync();
    if (row < 0 || row >= s.count())
        raise(err::NoCurrentRecord);
    // An edit in progress belongs to the row being left and is dropped before the position
    // changes.
    s.cancelEdit();
    s.pos = row;
    s.currentDeleted = false;
    currentPending_ = false;  // the grid knows where it is
}

int DataControl::rowCount() const
{
    if (!recordset_.isOpen())
        return 0;
    try {
        recordset_.state()->sync();
    } catch (const vb::VbError&) {
        return 0;
    }
    return recordset_.state()->count();
}

void DataControl::setSelectedRows(const QList<int>& rows)
{
    selected_ = rows;
}

QString DataControl::bookmarkAt(int row) const
{
    if (!recordset_.isOpen())
        raise(err::ObjectInvalid);
    detail::RecordsetState& s = *recordset_.state();
    s.sync();
    if (row < 0 || row >= s.count())
        raise(err::InvalidBookmark);
    // A snapshot has no rowids, so its bookmark is the row number counted from 1: row 4 gives "5".
    // Otherwise it is the rowid: with keys 3, 8, 12, row 1 gives "8".
    return s.type == dbOpenSnapshot ? QString::number(row + 1) : QString::number(s.keys[size_t(row)]);
}

int DataControl::rowOf(const QString& bookmark) const
{
    if (!recordset_.isOpen())
        return -1;
    bool ok = false;
    const qint64 key = bookmark.trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    detail::RecordsetState& s = *recordset_.state();
    s.sync();
    return s.positionOf(key);
}

QStringList DataControl::SelBookmarks() const
{
    QStringList out;
    QList<int> rows = selected_;
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        if (row >= 0 && row < rowCount())
            out << bookmarkAt(row);
    return out;
}

void DataControl::reportDataError(const vb::VbError& error)
{
    Q_EMIT dataError(error.number(), error.description());
}

void DataControl::reportUserChange()
{
    Q_EMIT userChanged();
}

void DataControl::scheduleCurrent()
{
    // A loop that moves over 1000 rows posts one call. The row is read when that call runs, so the
    // grid gets the last position.
    if (currentPending_)
        return;
    currentPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!currentPending_)
                return;
            currentPending_ = false;
            checking_ = true;  // from the event loop: a reset found here goes out at once
            const int row = currentRow();
            checking_ = false;
            Q_EMIT currentRowChanged(row);
        },
        Qt::QueuedConnection);
}

void DataControl::scheduleReset()
{
    if (resetPending_)
        return;
    resetPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!resetPending_)
                return;
            resetPending_ = false;
            Q_EMIT reset();
        },
        Qt::QueuedConnection);
}

void DataControl::recordsetMoved()
{
    scheduleCurrent();
}

void DataControl::recordsetRowChanged(int row)
{
    Q_EMIT rowChanged(row);
}

void DataControl::recordsetRowAboutToBeInserted(int row)
{
    Q_EMIT rowAboutToBeInserted(row);
}

void DataControl::recordsetRowAboutToBeRemoved(int row)
{
    Q_EMIT rowAboutToBeRemoved(row);
}

void DataControl::recordsetRowInserted(int row)
{
    Q_EMIT rowInserted(row);
}

void DataControl::recordsetRowRemoved(int row)
{
    // The rows behind the removed one move up: a selection of 2, 5, 7 becomes 2, 6 when row 5
    // goes.
    selected_.removeAll(row);
    for (int& r : selected_)
        if (r > row)
            --r;
    Q_EMIT rowRemoved(row);
    scheduleCurrent();
}

void DataControl::connectionChanged()
{
    // Bringing the recordset up to date tells the grid, through recordsetReset, what changed.
    if (!recordset_.isOpen())
        return;
    checking_ = true;
    try {
        recordset_.state()->sync();
    } catch (const vb::VbError&) {
    }
    checking_ = false;
}

void DataControl::recordsetReset()
{
    // Also reached from inside a read of the grid: the grid then hears of it afterwards.
    selected_.clear();
    if (checking_) {
        // This reset replaces one still waiting in the queue, which then finds the flag cleared
        // and does nothing.
        resetPending_ = false;
        Q_EMIT reset();
    } else {
        scheduleReset();
    }
    scheduleCurrent();
}

}  // namespace dao
