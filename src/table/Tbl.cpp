#include "table/Tbl.h"

#include "mainwindow/frmMDI.h"

#include "platform/ui/MdiChild.h"

namespace forms {

Tbl::Tbl()
{
    setObjectName(QStringLiteral("Tbl"));
    setWindowTitle(QStringLiteral("Tabelle der Einträge"));
    ui::addMdiChild(::frmMDI->mdiArea, this);
}

Tbl::~Tbl()
{
    ui::releaseMdiFrame(this);
}

}  // namespace forms
