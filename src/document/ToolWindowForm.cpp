#include "document/ToolWindowForm.h"

#include "mainwindow/frmMDI.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeyboard.h"

namespace doc {

ToolWindowForm::ToolWindowForm(const QString& name, const QString& caption)
    : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Its caption shows whole in the title bar, whatever it is set to.
    ui::keepTitleWhole(this);
    // Opened by a command to be worked with: it takes the keyboard, with
    // push buttons or without ("Linienbreite", "Fläche entwerfen"), Esc
    // closes it, and the keyboard goes back when it closes. A window
    // manager activates no tool window on its own, and Esc would otherwise
    // reach the table behind it.
    ui::takeKeyboardWhenShown(this);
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
