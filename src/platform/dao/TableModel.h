// A Qt table model over a data control: one row per record, one column per
// field, captioned with the field's name. Editing a cell moves the shared
// recordset to its row, writes the value and reports a refused value as the
// control's data error.
#pragma once

#include "platform/dao/DataControl.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace dao {

class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TableModel(DataControl* control, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Rows are added only at the end, as new empty records.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    DataControl* control() const { return control_; }

private:
    void reload();
    void onRowChanged(int row);
    void onRowAboutToBeInserted(int row);
    void onRowInserted(int row);
    void onRowAboutToBeRemoved(int row);
    void onRowRemoved(int row);

    QPointer<DataControl> control_;
    int rows_ = 0;
    bool changing_ = false;  // between an "about to" and its done
    QVector<FieldDef> fields_;
};

}  // namespace dao
