/*
 * Ties a form to the QMdiSubWindow around it: closing the frame deletes it together with the form,
 * while releaseMdiFrame covers the form being deleted first. Activation and focus search up the
 * parent chain, so they accept a widget nested anywhere in the form.
 */
#include "platform/ui/MdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {

QMdiSubWindow* addMdiChild(QMdiArea* area, QWidget* form)
{
    QMdiSubWindow* frame = area->addSubWindow(form);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    return frame;
}

void releaseMdiFrame(QWidget* form)
{
    // While the frame is being destroyed it is no longer a QMdiSubWindow.
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!frame || frame->widget() != form)
        return;
    // Detached first, because deleting the frame deletes its children, and the form is already in
    // its destructor.
    form->setParent(nullptr);
    delete frame;
}

namespace {

QMdiSubWindow* frameAround(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame;
    return nullptr;
}

}  // namespace

void activateMdiFrame(QWidget* widget)
{
    QMdiSubWindow* frame = frameAround(widget);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (area && area->activeSubWindow() != frame)
        area->setActiveSubWindow(frame);
}

void focusInMdiChild(QWidget* control, Qt::FocusReason reason)
{
    activateMdiFrame(control);
    control->setFocus(reason);
}

}  // namespace ui
