#include "table/Tbl.h"

#include "mainwindow/frmMDI.h"
#include "platform/ui/MdiChild.h"


#include <QHeaderView>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace table {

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

}  // namespace table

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
}

Tbl::~Tbl()
{
    ui::releaseMdiFrame(this);
}

void Tbl::showInMainWindow()
{
    if (!parentWidget())
        ui::addMdiChild(::frmMDI->mdiArea, this);
    if (QWidget* frame = parentWidget())
        frame->show();
    show();
}

}  // namespace forms
