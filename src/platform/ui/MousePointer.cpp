#include "platform/ui/MousePointer.h"

#include "platform/runtime/SharedState.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace ui {

namespace {
int g_screenPointer = vbDefault;
}  // namespace

void setMousePointer(QWidget* window, int pointer)
{
    if (!window)
        return;
    if (pointer == vbHourglass)
        window->setCursor(Qt::WaitCursor);
    else
        window->unsetCursor();
}

int mousePointer(const QWidget* window)
{
    return window && window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor
               ? vbHourglass
               : vbDefault;
}

void setScreenMousePointer(int pointer)
{
    const int wanted = pointer == vbHourglass ? vbHourglass : vbDefault;
    if (wanted == g_screenPointer)
        return;
    if (wanted == vbHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    g_screenPointer = wanted;
}

int screenMousePointer()
{
    return g_screenPointer;
}

namespace {
const bool g_registered = vb::registerSharedState([] { setScreenMousePointer(vbDefault); });
}  // namespace

}  // namespace ui
