#include "entries/LineWidthWindow.h"

#include "document/ToolWindows.h"

#include <QWidget>

namespace entries {

void Show_Linienbreite(int nMode)
{
    if (nMode == 1)
        return;
    if (QWidget* window = doc::findToolWindow(doc::ToolWindow::frmDrawBreite))
        window->close();
}

}  // namespace entries
