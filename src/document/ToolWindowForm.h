// The frame of a tool window whose own work comes with a later part of the
// program: its caption, whether it is open (from its loading until its
// unload; the main window asks this rather than keeping a flag) and its
// place among the tool windows. Every one takes the keyboard when it is
// shown and gives it back when it goes (WindowKeyboard.h). It is kept within the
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
    ToolWindowForm(const QString& name, const QString& caption);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // From Form_Load until Form_Unload: a window being unloaded counts as
    // closed even before Qt destroys it.
    bool isOpen() const { return open_; }

protected:
    // Counts as closed from here on: its work is done and its unload follows
    // (readers must not treat it as open while it says goodbye).
    void endOpen() { open_ = false; }

private:
    bool open_ = false;
};

// Registers a window's default instance as the tool window it is.
template <class Form>
bool registerToolWindowForm(ToolWindow window, ui::FormRef<Form>& ref)
{
    return registerToolWindow(window, [&ref]() -> QWidget* { return ref.loaded() ? ref.get() : nullptr; });
}

}  // namespace doc
