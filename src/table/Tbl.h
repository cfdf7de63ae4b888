// The entries table window "Tabelle der Einträge": a child window of the
// main window with the data control Data1 over MapData (whose recordset is
// rsMapData) and the grid DBGrid1 bound to it. Its tag is the table state.
#pragma once

#include "platform/dao/DataControl.h"
#include "platform/dao/TableModel.h"
#include "platform/ui/Forms.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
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
    // Every cell is edited as text, whatever its field's type: the table
    // refuses what its field cannot take (a number column's letters).
    bool TextEditors = false;
    // A typed key opens the current cell for editing. Off, only a double
    // click (or the window's own editor) edits a cell.
    bool KeysEditCells = true;
    // A cell the window does not let the grid edit (row, column).
    std::function<bool(int, int)> cellLocked;
    // Why a value typed into the grid's own cell (row, column) cannot be
    // stored: the message shown; empty when the field may take it.
    std::function<QString(int, int, const QString&)> valueRefusal;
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
    // A column's width in twips, and setting it (the width shown is the
    // nearest whole pixel; the twips set are kept while it stays so).
    int columnWidth(int index) const;
    void setColumnWidth(int index, int twips);
    // Whether a column is shown; hidden columns keep their field.
    bool columnVisible(int index) const;
    void setColumnVisible(int index, bool visible);

    // The grid's code of a value of the wrong data type.
    static constexpr int kWrongDataType = 16389;

    QTableView* view() const { return view_; }
    // A cell's editor still open stores what it holds (through the model, in
    // its own row) and closes; false when none was open.
    bool storeEditing();
    dao::TableModel* model() const { return model_; }
    // Where the user's press at `at` on the cells lands: `at` while the
    // cell seen there before the press's focus change is still under it;
    // else that cell, wherever the change moved it; none when its row is
    // gone. `at` for a press the program sent.
    std::optional<QPoint> aimedPress(QPoint at) const;

Q_SIGNALS:
    // The user made another row current (mouse or keys).
    void rowChosen(int row);
    // A value the table refused, once the cell's editor has closed: the
    // grid's code (a wrong data type is kWrongDataType) and the text. A
    // handler that sets *Response to 0 shows its own message; otherwise the
    // grid shows its own and opens the cell again with the refused value.
    void Error(int DataError, const QString& description, int* Response);

public:
    // A value the table refused stays in its cell: the cell opens again with
    // it once the error was shown.
    void keepRefusedEdit(const QModelIndex& index, const QVariant& value);
    std::optional<QVariant> takeRefusedEdit(const QModelIndex& index);
    // Opens the refused cell again with what the user typed; or forgets it.
    void reopenRefusedEdit();
    void dropRefusedEdit();

private:
    // The data control's error: number, text and the database's path.
    void showDataError(int number, const QString& description, const QString& path);
    QPersistentModelIndex refusedIndex_;
    QVariant refusedValue_;

    void applyPermissions();
    void applyAlignments();

    QHash<QString, int> alignments_;  // by lower-case field name
    QVector<int> widthTwips_;  // as set, by column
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
    int btn = 0;  // kept for the window's other users; nothing reads it
    // A column header was clicked: the grid's next selection change is ignored once.
    bool HeadClick = false;
    QVariant CopyEintrag;  // kept for the window's other users; nothing reads it

    // The floating cell editor and its button "Ok".
    QLineEdit* Text1 = nullptr;
    QPushButton* btnTake = nullptr;

    // The data control's display (its navigation bar), switched on while the table is shown.
    bool Data1Visible() const { return data1Visible_; }
    void setData1Visible(bool visible) { data1Visible_ = visible; }

    // Shows the window in the main window's window area.
    void showInMainWindow();
    // Closes the floating cell editor without taking its value: the row it
    // was opened on may no longer be the table's.
    void hideEditor();

    // The column widths from the window's inner width: a unit of
    // width / (15 + 2 × (columns − 12)); ID, Eintrag and the user columns
    // after the first take two units, the others one.
    void Set_Spalten_Breite();
    // The change warning in the main window's status bar (once per showing).
    void Info();

    // The user chose another row of the grid: it becomes current and its
    // entry the active entry on the map (scrolled into view); a deletion
    // requested meanwhile (Data1's tag "Del") is carried out. Ignored once
    // after a header click.
    void DBGrid1_SelChange(int row);
    // A click on a column header: the column for the remove-column dialog,
    // or hidden while the hide-column dialog is open.
    void DBGrid1_HeadClick(int ColIndex);
    // A key typed in the grid: Esc deletes the current entry after a question.
    void DBGrid1_KeyPress(int& KeyAscii);
    // Mouse over the grid (pixels of its cell area).
    void DBGrid1_MouseDown(int Button);
    void DBGrid1_MouseUp(int Button, QPoint pos);
    // Opens the cell editor on a cell, at a point of it (from its top-left
    // corner); the header row gets none.
    void openEditor(QPersistentModelIndex cell, QPoint offset);
    // The user changed the table in the grid's own cells.
    void DBGrid1_Change();
    // A value the table refused: a wrong data type is sent back to the
    // cell; anything else offers to repair the row.
    void DBGrid1_Error(int DataError, const QString& description, int& Response);
    void Text1_Change();
    void btnTake_Click();
    // Typing waiting in the cell editor is written into the row it was
    // typed for before the user goes on (another row, another cell, the
    // map); a refused value is named in a message, and the row keeps its
    // value.
    void storeWaitingEdit();
    // The ID of a line, an area or a figure names its point table: no edit
    // in the table may change it.
    bool idLocked(int row, int column) const;
    // The header row (the table's first) describes the map: none of its
    // cells is edited in the table.
    bool isHeaderRow(const QString& bookmark) const;
    bool headerRowAt(int row) const;
    // The window's own surface.
    void Form_Click();
    void Form_MouseMove();
    void Form_Paint();
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // The repair's rules for one row, out of range values replaced (used by
    // the data error's repair).
    struct RowValues {
        QString ID, Eintrag, Schrift;
        short Groesse = 0, VG = 0, HG = 0, RA = 0, Xmap = 0, Ymap = 0, Xline = 0, Yline = 0, Typ = 0;
    };
    static RowValues repairedRow(RowValues v, int eintragweite);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The editor closes once the focus went to another control of the main
    // window (the user goes on elsewhere).
    void closeEditorIfLeft();
    // Writes the editor's value into its own row; false when refused (told
    // in a message). Leaving, the editor closes either way.
    bool takeEdit(bool leaving);
    bool data1Visible_ = true;
    bool taking_ = false;  // btnTake writes the edited value
    int editColumn_ = 0;  // the column being edited in Text1
    QString editBookmark_;  // the row being edited in Text1
    // The cell a press on the grid landed in: its row's bookmark (empty:
    // none), its column and the point inside it. The release opens the
    // editor there, although the press may have scrolled the grid (a row
    // cut at the edge comes into view) or read the table again.
    QString pressedBookmark_;
    int pressedColumn_ = -1;
    QPoint pressedOffset_;
    bool pressLost_ = false;  // the row pressed was gone when the press arrived
    bool refusedShown_ = false;  // Text1 holds a value refused by a message, unchanged since
    bool filling_ = false;  // the window is filling Text1 itself
    QString prompt_;  // the text of the window's questions and messages
};

}  // namespace forms

inline ui::FormRef<forms::Tbl> Tbl;

namespace table {

// The message when a cell of the header row would be written from the table.
QString headerRowLockedText();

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
