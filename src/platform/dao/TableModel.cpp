/*
 * Shows a data control's recordset to Qt views and writes their edits back through it. Cell values
 * are read from the recordset on demand; the model keeps only the row count and the field
 * definitions, which reload takes afresh. Edits, inserts and deletes act on the shared recordset,
 * and the model's own count follows through the control's signals, where each "about to" call is
 * paired with its done call.
 */
#include "platform/dao/TableModel.h"

#include "platform/runtime/VbError.h"

namespace dao {

TableModel::TableModel(DataControl* control, QObject* parent) : QAbstractTableModel(parent), control_(control)
{
    connect(control, &DataControl::reset, this, &TableModel::reload);
    connect(control, &DataControl::rowChanged, this, &TableModel::onRowChanged);
    connect(control, &DataControl::rowAboutToBeInserted, this, &TableModel::onRowAboutToBeInserted);
    connect(control, &DataControl::rowInserted, this, &TableModel::onRowInserted);
    connect(control, &DataControl::rowAboutToBeRemoved, this, &TableModel::onRowAboutToBeRemoved);
    connect(control, &DataControl::rowRemoved, this, &TableModel::onRowRemoved);
    // The signals tell only of later changes, so the present rows are read here.
    reload();
}

void TableModel::reload()
{
    beginResetModel();
    rows_ = 0;
    fields_.clear();
    if (control_ && control_->recordset().isOpen()) {
        try {
            fields_ = control_->recordset().FieldDefs();
            rows_ = control_->rowCount();
        } catch (const vb::VbError&) {
            // A failed read leaves an empty model, not fields without rows.
            fields_.clear();
            rows_ = 0;
        }
    }
    endResetModel();
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    // Answered from the kept fields, without touching the recordset.
    if (role == Qt::TextAlignmentRole) {
        if (index.column() < fields_.size() && !types::isText(fields_[index.column()].type))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (!control_ || !control_->recordset().isOpen())
        return {};
    detail::RecordsetState& s = *control_->recordset().state();
    try {
        // Syncing can change the row set before the model is told, so the index is checked against
        // the recordset's count and not rows_. With 10 rows shown and one just deleted, row 9
        // fails against a count of 9.
        s.sync();
        if (index.row() >= s.count() || index.column() >= s.fields.size())
            return {};  // the model hears of the change in a moment
        // The row being edited shows its pending values.
        if (s.editMode == dbEditInProgress && s.hasCurrent() && s.pos == index.row())
            return s.buffer[size_t(index.column())];
        const QVariant* row = s.rowAt(index.row());
        return row ? row[index.column()] : QVariant(QStringLiteral("#Gelöscht"));
    } catch (const vb::VbError&) {
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < fields_.size() ? QVariant(fields_[section].name) : QVariant();
    return section + 1;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // When the recordset cannot say whether it is updatable, the cell stays read-only.
    try {
        if (control_ && control_->recordset().isOpen() && control_->recordset().Updatable())
            f |= Qt::ItemIsEditable;
    } catch (const vb::VbError&) {
    }
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !control_)
        return false;
    Recordset rs = control_->recordset();
    try {
        // Edit works on the current row, so the move comes first; a move after Edit would drop the
        // pending values.
        control_->setCurrentRow(index.row());
        rs.Edit();
        rs.Fields(index.column()).setValue(value);
        rs.Update();
    } catch (const vb::VbError& e) {
        // Ends the edit that the refused value left pending. An error raised by this is swallowed,
        // so that the first one is reported.
        try {
            if (rs.isOpen())
                rs.CancelUpdate();
        } catch (const vb::VbError&) {
        }
        control_->reportDataError(e);
        return false;
    }
    control_->reportUserChange();
    return true;
}

bool TableModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Accepts only an append: with 5 rows, row must be 5. The begin and end calls for views are
    // made in the row handlers, not here.
    if (parent.isValid() || row != rows_ || count < 1 || !control_)
        return false;
    Recordset rs = control_->recordset();
    try {
        for (int i = 0; i < count; ++i) {
            rs.AddNew();
            rs.Update();
        }
    } catch (const vb::VbError& e) {
        control_->reportDataError(e);
        return false;
    }
    control_->reportUserChange();
    return true;
}

bool TableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // With 5 rows, row 3 and count 2 pass, while count 3 is refused.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rows_ || !control_)
        return false;
    Recordset rs = control_->recordset();
    try {
        for (int i = 0; i < count; ++i) {
            // The same position each time, because the rows below move up: removing 2 rows at 3
            // deletes row 3, then the former row 4, now at 3.
            control_->setCurrentRow(row);
            rs.Delete();
        }
    } catch (const vb::VbError& e) {
        control_->reportDataError(e);
        return false;
    }
    control_->reportUserChange();
    return true;
}

void TableModel::onRowChanged(int row)
{
    if (row >= 0 && row < rows_)
        Q_EMIT dataChanged(index(row, 0), index(row, int(fields_.size()) - 1));
}

void TableModel::onRowAboutToBeInserted(int row)
{
    // A row set the model has not caught up with yet is read afresh when the change is done.
    changing_ = row == rows_;
    if (changing_)
        beginInsertRows({}, row, row);
}

// rows_ must grow between the begin and end calls: an append to 5 rows announces row 5, then the
// count becomes 6. Without a begin call, ending the insert would be invalid, so the model reloads.
void TableModel::onRowInserted(int)
{
    if (!changing_) {
        reload();
        return;
    }
    changing_ = false;
    ++rows_;
    endInsertRows();
}

void TableModel::onRowAboutToBeRemoved(int row)
{
    // Unlike an insert, a removal is followed at any position the model knows; for another row,
    // onRowRemoved reloads.
    changing_ = row >= 0 && row < rows_;
    if (changing_)
        beginRemoveRows({}, row, row);
}

void TableModel::onRowRemoved(int)
{
    if (!changing_) {
        reload();
        return;
    }
    changing_ = false;
    --rows_;
    endRemoveRows();
}

}  // namespace dao
