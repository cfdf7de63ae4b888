#include "document/ToolWindowForm.h"

#include "mainwindow/frmMDI.h"
#include "platform/ui/FormGeometry.h"

namespace doc {

ToolWindowForm::ToolWindowForm(const QString& name, const QString& caption, bool forms::frmMDI::*openFlag)
    : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool), openFlag_(openFlag)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Its caption shows whole in the title bar, whatever it is set to.
    ui::keepTitleWhole(this);
}

void ToolWindowForm::Form_Load()
{
    open_ = true;
    if (openFlag_)
        (*::frmMDI).*openFlag_ = true;
}

void ToolWindowForm::Form_Unload(int& Cancel)
{
    (void)Cancel;
    open_ = false;
    if (openFlag_ && ::frmMDI.loaded())
        (*::frmMDI).*openFlag_ = false;
}

}  // namespace doc
