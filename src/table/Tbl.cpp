#include "table/Tbl.h"

#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/MdiChild.h"


#include <QHeaderView>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace table {

namespace {

// Draws a column's cells with an alignment of its own.
class AlignedDelegate : public QStyledItemDelegate {
public:
    AlignedDelegate(Qt::Alignment alignment, QObject* parent) : QStyledItemDelegate(parent), alignment_(alignment) {}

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
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setFont(QFont(QStringLiteral("Arial")));
    view_->verticalHeader()->setVisible(true);
    layout->addWidget(view_);
    model_ = new dao::TableModel(control, this);
    view_->setModel(model_);
    applyPermissions();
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
                : new AlignedDelegate(alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter, view_));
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
    // A child window of the main window from its loading on, as the map
    // window places itself above it.
    ui::addMdiChild(::frmMDI->mdiArea, this);
    watchTableWindow(this);
}

Tbl::~Tbl()
{
    ui::releaseMdiFrame(this);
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
