#include "document/ToolWindowForm.h"

#include "mainwindow/frmMDI.h"
#include "platform/ui/FormGeometry.h"

namespace doc {

ToolWindowForm::ToolWindowForm(const QString& name, const QString& caption)
    : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Its caption shows whole in the title bar, whatever it is set to.
    ui::keepTitleWhole(this);
}

void ToolWindowForm::Form_Load()
{
    open_ = true;
}

void ToolWindowForm::Form_Unload(int& Cancel)
{
    (void)Cancel;
    open_ = false;
}

}  // namespace doc
