#include "table/Tbl.h"

#include "entries/DeleteEntry.h"
#include "entries/GotoEntry.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/UiHost.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace table {

namespace {

// The grid's view: a row the user picks (mouse or keys) is reported as
// chosen; a current row moved by the program (rows deleted or read again)
// is not.
class GridView : public QTableView {
public:
    GridView(DBGrid* grid, QWidget* parent) : QTableView(parent), grid_(grid) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const bool outer = !byUser_;
        byUser_ = true;
        QTableView::mousePressEvent(event);
        if (outer)
            byUser_ = false;
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool outer = !byUser_;
        byUser_ = true;
        QTableView::keyPressEvent(event);
        if (outer)
            byUser_ = false;
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        if (byUser_ && current.isValid() && current.row() != previous.row())
            Q_EMIT grid_->rowChosen(current.row());
    }

private:
    DBGrid* grid_;
    bool byUser_ = false;
};

// Writes a cell through the model; a value the table refused is handed to
// the grid, which opens the cell again with it, as the grid kept a refused
// edit in its cell.
class EditKeepingDelegate : public QStyledItemDelegate {
public:
    EditKeepingDelegate(DBGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        if (const std::optional<QVariant> kept = grid_->takeRefusedEdit(index); kept && !property.isEmpty()) {
            editor->setProperty(property.constData(), *kept);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        if (property.isEmpty()) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QVariant value = editor->property(property.constData());
        if (!model->setData(index, value, Qt::EditRole))
            grid_->keepRefusedEdit(index, value);
    }

private:
    DBGrid* grid_;
};

// Draws a column's cells with an alignment of its own.
class AlignedDelegate : public EditKeepingDelegate {
public:
    AlignedDelegate(Qt::Alignment alignment, DBGrid* grid, QObject* parent)
        : EditKeepingDelegate(grid, parent), alignment_(alignment)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = alignment_ | Qt::AlignVCenter;
    }

private:
    Qt::Alignment alignment_;
};

}  // namespace

DBGrid::DBGrid(dao::DataControl* control, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBGrid1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new QLabel(QStringLiteral("Karteneinträge"), this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption_);
    view_ = new GridView(this, this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setFont(QFont(QStringLiteral("Arial")));
    view_->verticalHeader()->setVisible(true);
    // Rows as tall as their text, as the original's grids: the style's taller
    // default leaves the small vertex editor two rows.
    const int rowHeight = view_->fontMetrics().height() + 4;
    view_->verticalHeader()->setMinimumSectionSize(rowHeight);
    view_->verticalHeader()->setDefaultSectionSize(rowHeight);
    layout->addWidget(view_);
    model_ = new dao::TableModel(control, this);
    view_->setModel(model_);
    view_->setItemDelegate(new EditKeepingDelegate(this, view_));
    applyPermissions();
    // Shown once the editor has closed: a modal box inside the commit would
    // take the editor's focus and commit again.
    connect(control, &dao::DataControl::dataError, this,
            [this, control](int number, const QString& description) {
                QTimer::singleShot(0, this, [this, path = control->DatabaseName(), number, description] {
                    showDataError(number, description, path);
                });
            });
    // The grid shows the control's current row wherever the program moved it
    // (a vertex picked on the map, an entry found): what a deletion or an
    // edit will act on stays in sight.
    auto follow = [this, control] {
        const QModelIndex index = model_->index(control->currentRow(), std::max(0, view_->currentIndex().column()));
        if (!index.isValid() || index.row() == view_->currentIndex().row())
            return;
        view_->setCurrentIndex(index);
        view_->scrollTo(index);
    };
    connect(control, &dao::DataControl::currentRowChanged, this, follow);
    connect(model_, &QAbstractItemModel::modelReset, this, follow);
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::applyAlignments);
    connect(model_, &QAbstractItemModel::columnsInserted, this, &DBGrid::applyAlignments);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, &DBGrid::applyAlignments);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, &DBGrid::applyAlignments);
}

void DBGrid::applyPermissions()
{
    view_->setEditTriggers(AllowUpdate ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::AnyKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
    view_->setTabKeyNavigation(AllowArrows);
}

void DBGrid::ReBind()
{
    // The model takes its columns from the bound recordset's fields and
    // follows every rebinding of the data control.
    applyPermissions();
}

void DBGrid::Refresh()
{
    applyPermissions();
    if (DefColWidth <= 0)
        view_->resizeColumnsToContents();
    else
        view_->horizontalHeader()->setDefaultSectionSize(DefColWidth);
    view_->viewport()->update();
}

void DBGrid::keepRefusedEdit(const QModelIndex& index, const QVariant& value)
{
    refusedIndex_ = index;
    refusedValue_ = value;
}

std::optional<QVariant> DBGrid::takeRefusedEdit(const QModelIndex& index)
{
    if (!refusedIndex_.isValid() || refusedIndex_ != index)
        return std::nullopt;
    refusedIndex_ = QPersistentModelIndex();
    return std::exchange(refusedValue_, QVariant());
}

void DBGrid::showDataError(int number, const QString& description, const QString& path)
{
    const QChar cr(u'\r');
    const bool keep = refusedIndex_.isValid();
    vb::MsgBox(QStringLiteral("Die Änderung konnte nicht in die Tabelle der Karteneinträge geschrieben werden:")
                   + cr + path + cr + QStringLiteral("Fehler") + vb::Str(number) + QStringLiteral(": ") + description
                   + (keep ? QString(cr) + cr
                             + QStringLiteral("Die Eingabe bleibt im Feld: Bitte korrigieren Sie sie, oder verwerfen "
                                              "Sie sie mit Esc.")
                           : QString()),
               ui::vbExclamation, QStringLiteral("Tabelle der Einträge"));
    if (!keep)
        return;
    const QModelIndex index = refusedIndex_;
    view_->setCurrentIndex(index);
    view_->edit(index);
    refusedIndex_ = QPersistentModelIndex();  // an edit that could not open keeps nothing
}

int DBGrid::columnCount() const
{
    return model_->columnCount();
}

QString DBGrid::columnCaption(int index) const
{
    return model_->headerData(index, Qt::Horizontal).toString();
}

void DBGrid::setFieldAlignment(const QString& field, int alignment)
{
    if (alignment == 1 || alignment == 2)
        alignments_.insert(field.toLower(), alignment);
    else
        alignments_.remove(field.toLower());
    applyAlignments();
}

int DBGrid::columnAlignment(int index) const
{
    return alignments_.value(columnCaption(index).toLower(), 0);
}

void DBGrid::applyAlignments()
{
    for (int i = 0; i < model_->columnCount(); ++i) {
        QAbstractItemDelegate* old = view_->itemDelegateForColumn(i);
        const int alignment = columnAlignment(i);
        if (alignment == 0 && !old)
            continue;
        view_->setItemDelegateForColumn(
            i, alignment == 0
                ? nullptr
                : new AlignedDelegate(alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter, this, view_));
        delete old;
    }
    // Columns that are gone keep no delegate.
    for (int i = model_->columnCount(); i < model_->columnCount() + 64; ++i) {
        QAbstractItemDelegate* old = view_->itemDelegateForColumn(i);
        if (!old)
            continue;
        view_->setItemDelegateForColumn(i, nullptr);
        delete old;
    }
}

}  // namespace table

namespace {

// The table window's resize handling: while a map is open (and the table
// was not found minimised) a new size fits the windows again. And when the
// user restores the minimised window from its icon, that shows the table,
// docked below the map, as the menu command would; the state change is
// still under way then, so showing follows right after it.
class TableWindowWatch : public QObject {
public:
    explicit TableWindowWatch(forms::Tbl* tbl) : QObject(tbl), tbl_(tbl)
    {
        setObjectName(QStringLiteral("tableWindowWatch"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == tbl_ && event->type() == QEvent::Resize) {
            if (::frmMDI->Karte && tbl_->TblWinState != -1)
                vb::ignoreErrors([] { Fenster_Einpassen(); });
        } else if (watched == tbl_->parentWidget() && event->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool restored = (change->oldState() & Qt::WindowMinimized) &&
                                  !(tbl_->parentWidget()->windowState() & Qt::WindowMinimized);
            if (restored && ::frmMDI->Karte && tbl_->TblWinState != 0)
                QMetaObject::invokeMethod(
                    this, [] { vb::ignoreErrors([] { Tabelle_EinAus(QStringLiteral("On")); }); },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    forms::Tbl* tbl_;
};

void watchTableWindow(forms::Tbl* tbl)
{
    QObject* watch = tbl->findChild<QObject*>(QStringLiteral("tableWindowWatch"), Qt::FindDirectChildrenOnly);
    if (!watch) {
        watch = new TableWindowWatch(tbl);
        tbl->installEventFilter(watch);
    }
    if (QWidget* frame = tbl->parentWidget())
        frame->installEventFilter(watch);
}

}  // namespace

namespace forms {

Tbl::Tbl()
{
    setObjectName(QStringLiteral("Tbl"));
    setWindowTitle(QStringLiteral("Tabelle der Einträge"));
    Data1 = new dao::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordSource(QStringLiteral("MapData"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new table::DBGrid(Data1, this);
    layout->addWidget(DBGrid1);
    connect(DBGrid1, &table::DBGrid::rowChosen, this, &Tbl::DBGrid1_SelChange);
    // A child window of the main window from its loading on, as the map
    // window places itself above it.
    ui::addMdiChild(::frmMDI->mdiArea, this);
    watchTableWindow(this);
}

Tbl::~Tbl()
{
    ui::releaseMdiFrame(this);
}

void Tbl::DBGrid1_SelChange(int row)
{
    if (!vb::ignoreErrors([&] { Data1->setCurrentRow(row); }) || !::Map.loaded())
        return;
    forms::Map& map = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    dao::Recordset rs = Data1->recordset();
    vb::ignoreErrors([&] { map.Lesezeichen = rs.Bookmark(); });
    // Items are only enabled here, never disabled.
    vb::ignoreErrors([&] {
        mdi.mnuObjVis->setEnabled(true);
        const QVariant typ = rs.Fields("Typ").Value();
        (!typ.isNull() && typ.toInt() < 0 ? mdi.mnuObjVisJa : mdi.mnuObjVisNo)->setEnabled(true);
    });
    vb::ignoreErrors([&] {
        mdi.mnuObjActiv->setEnabled(true);
        const QVariant id = rs.Fields("ID").Value();
        (id.toString().startsWith(u'-') ? mdi.mnuObjActJa : mdi.mnuObjActNo)->setEnabled(true);
    });
    entries::Goto_Eintrag();
    vb::ignoreErrors([&] { rs.setBookmark(map.Lesezeichen); });
    if (Data1->Tag == QLatin1String("Del")) {
        entries::Delete_Eintrag();
        Data1->Tag.clear();
    }
}

void Tbl::showInMainWindow()
{
    if (!parentWidget()) {
        ui::addMdiChild(::frmMDI->mdiArea, this);
        watchTableWindow(this);
    }
    if (QWidget* frame = parentWidget())
        frame->show();
    show();
}

}  // namespace forms

namespace table {

QuietGrid::QuietGrid()
{
    if (::Tbl.loaded() && ::Tbl->DBGrid1)
        model_ = ::Tbl->DBGrid1->model();
    if (model_)
        wasBlocked_ = model_->blockSignals(true);
}

QuietGrid::~QuietGrid()
{
    if (!model_)
        return;
    model_->blockSignals(wasBlocked_);
    if (!wasBlocked_)
        Q_EMIT model_->control()->reset();
}

}  // namespace table
