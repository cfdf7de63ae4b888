// The frame of a tool window whose own work comes with a later part of the
// program: its caption, its open flag in the main window (set while it is
// loaded) and its place among the tool windows. It is kept within the
// screen's available area whenever it is shown or grows. The windows built
// on it so far hold only the members that other procedures read or set.
#pragma once

#include "document/ToolWindows.h"
#include "platform/ui/Forms.h"

#include <optional>

namespace forms {
class frmMDI;
}

namespace doc {

class ToolWindowForm : public ui::Form<QWidget> {
    Q_OBJECT
public:
    // openFlag may be null: the window's open state is kept elsewhere.
    ToolWindowForm(const QString& name, const QString& caption, bool forms::frmMDI::*openFlag);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    bool forms::frmMDI::*openFlag_ = nullptr;
};

// Registers a window's default instance as the tool window it is.
template <class Form>
bool registerToolWindowForm(ToolWindow window, ui::FormRef<Form>& ref)
{
    return registerToolWindow(window, [&ref]() -> QWidget* { return ref.loaded() ? ref.get() : nullptr; });
}

}  // namespace doc
