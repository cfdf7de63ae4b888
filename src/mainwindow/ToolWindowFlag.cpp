/*
 * Writes one bool of the main window, picked by member pointer.
 */
#include "mainwindow/ToolWindowFlag.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"

namespace mainwindow {

void setOpenFlag(bool forms::frmMDI::*flag, bool open)
{
    // Only clearing needs this check; setting skips it.
    if (!open && !::frmMDI.loaded())
        return;
    vb::ignoreErrors([&] { (*::frmMDI).*flag = open; });
}

}  // namespace mainwindow
