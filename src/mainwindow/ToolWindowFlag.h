// The open flag a tool window keeps in the main window: set when the window
// loads, cleared when it unloads.
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

// Sets or clears the flag; a failure is passed over, and at the program's
// end, when the main window may be gone first, nothing is cleared.
void setOpenFlag(bool forms::frmMDI::*flag, bool open);

}  // namespace mainwindow
