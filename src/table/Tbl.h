// The entries table window "Tabelle der Einträge": a child window of the
// main window with the data control Data1 over MapData (whose recordset is
// rsMapData) and the grid DBGrid1 bound to it. Its tag is the table state.
#pragma once

#include "platform/dao/DataControl.h"
#include "platform/dao/TableModel.h"
#include "platform/ui/Forms.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QWidget>
#include <optional>

namespace table {

// The data-bound grid: a caption over a table view of the data control's
// recordset, one column per field.
class DBGrid : public QWidget {
    Q_OBJECT
public:
    explicit DBGrid(dao::DataControl* control, QWidget* parent = nullptr);

    QString Caption() const { return caption_->text(); }
    void setCaption(const QString& caption) { caption_->setText(caption); }

    bool AllowUpdate = false;
    bool AllowAddNew = false;
    bool AllowDelete = false;
    bool AllowArrows = false;
    // Width of columns without their own; 0 sizes them to their contents.
    int DefColWidth = 0;

    // Takes one column per field of the bound recordset, in field order.
    void ReBind();
    // Shows the bound recordset's rows again.
    void Refresh();
    int columnCount() const;
    QString columnCaption(int index) const;
    // The alignment of the column bound to a field: 0 the grid's default,
    // 1 right, 2 centred. It follows the field when columns come and go.
    void setFieldAlignment(const QString& field, int alignment);
    // The alignment the column at the index is drawn with.
    int columnAlignment(int index) const;

    QTableView* view() const { return view_; }
    dao::TableModel* model() const { return model_; }

Q_SIGNALS:
    // The user made another row current (mouse or keys).
    void rowChosen(int row);

public:
    // A value the table refused stays in its cell: the cell opens again with
    // it once the error was shown.
    void keepRefusedEdit(const QModelIndex& index, const QVariant& value);
    std::optional<QVariant> takeRefusedEdit(const QModelIndex& index);

private:
    // The data control's error: number, text and the database's path.
    void showDataError(int number, const QString& description, const QString& path);
    QPersistentModelIndex refusedIndex_;
    QVariant refusedValue_;

    void applyPermissions();
    void applyAlignments();

    QHash<QString, int> alignments_;  // by lower-case field name
    QLabel* caption_ = nullptr;
    QTableView* view_ = nullptr;
    dao::TableModel* model_ = nullptr;
};

}  // namespace table

namespace forms {

class Tbl : public ui::Form<QWidget> {
    Q_OBJECT
public:
    Tbl();
    ~Tbl() override;


    dao::DataControl* Data1 = nullptr;
    table::DBGrid* DBGrid1 = nullptr;

    // The table state: "Clean", "Dirty", "dirty" (a faulty table is about to
    // be restored) or "Neu" (a new table is being made).
    QString Tag = QStringLiteral("Clean");
    // 0 shown, 1 hidden, -1 found minimised.
    int TblWinState = 0;
    // Defined size of the field Eintrag minus 1, at least 79.
    int Eintragweite = 79;
    // The grid column chosen in the remove-column dialog; -1 for none.
    int ColSelected = -1;

    // The data control's display (its navigation bar), switched on while the table is shown.
    bool Data1Visible() const { return data1Visible_; }
    void setData1Visible(bool visible) { data1Visible_ = visible; }

    // Shows the window in the main window's window area.
    void showInMainWindow();

    // The user chose another row of the grid: it becomes current and its
    // entry the active entry on the map (scrolled into view); a deletion
    // requested meanwhile (Data1's tag "Del") is carried out.
    void DBGrid1_SelChange(int row);

private:
    bool data1Visible_ = true;
};

}  // namespace forms

inline ui::FormRef<forms::Tbl> Tbl;

namespace table {

// While it lives the table window's grid is not told of each row written or
// removed (its header walks every row on each); at its end the grid reads
// the table afresh. For writes of thousands of rows in one go.
class QuietGrid {
public:
    QuietGrid();
    ~QuietGrid();
    QuietGrid(const QuietGrid&) = delete;
    QuietGrid& operator=(const QuietGrid&) = delete;

private:
    QPointer<dao::TableModel> model_;
    bool wasBlocked_ = false;
};

}  // namespace table
