#include "mainwindow/WindowMenu.h"

#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmOptions.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/FormGeometry.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

namespace mainwindow {

void arrangeChildren(int how)
{
    QMdiArea* area = ::frmMDI->mdiArea;
    // Qt tiles in a grid only: the original gave each window a whole row
    // or column. And Qt's cascade shrinks each window to its size hint,
    // which is a bare title bar for the map window.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList(how == 0 ? QMdiArea::StackingOrder : QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            windows.append(w);
    if (windows.isEmpty())
        return;
    holdWindowFitting(true);
    struct Release {
        ~Release() { holdWindowFitting(false); }
    } release;
    // The row of the minimised windows' icons stays free.
    QRect room = area->viewport()->rect();
    room.setHeight(std::min(room.height(), ui::heightAboveIcons(area)));
    const int n = int(windows.size());
    if (how == 0) {
        // Each window one title bar lower and further right than the one
        // below it, all of one size reaching the area's far corner: a lone
        // window gets the whole area.
        const QWidget* inner = windows.first()->widget();
        const int step = std::max(inner ? inner->y() : 0, 20);
        const QSize size(std::max(room.width() - (n - 1) * step, room.width() / 2),
                         std::max(room.height() - (n - 1) * step, room.height() / 2));
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* w = windows[i];
            if (w->isMaximized())
                ui::showInState(w, ui::vbNormal);
            const QPoint place(std::min(i * step, room.width() - size.width()),
                               std::min(i * step, room.height() - size.height()));
            const QRect share(room.topLeft() + place, size);
            if (w->geometry() != share)
                w->setGeometry(share);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return;
    }
    const int extent = how == 2 ? room.width() : room.height();
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        // Equal shares; the remainder goes one pixel each to the first windows.
        const int from = i * (extent / n) + std::min(i, extent % n);
        const int size = extent / n + (i < extent % n ? 1 : 0);
        if (w->isMaximized())
            ui::showInState(w, ui::vbNormal);
        const QRect share = how == 2 ? QRect(room.left() + from, room.top(), size, room.height())
                                     : QRect(room.left(), room.top() + from, room.width(), size);
        if (w->geometry() != share)
            w->setGeometry(share);
    }
    // The children lay themselves out now, while the fitting is held.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void connectWindowMenu(forms::frmMDI& m)
{
    const auto arrange = [](int how) {
        return [how] {
            // Twice, as the original did; the second pass keeps the geometry.
            vb::ignoreErrors([how] { arrangeChildren(how); });
            vb::ignoreErrors([how] { arrangeChildren(how); });
        };
    };
    m.mnuWEinpass->setCommand([] { vb::ignoreErrors([] { Fenster_Einpassen(); }); });
    m.mnuWTileV->setCommand(arrange(2));
    m.mnuWTileH->setCommand(arrange(1));
    m.mnuWCascade->setCommand(arrange(0));
    m.mnuOptions->setCommand([] { vb::ignoreErrors([] { ::frmOptions->show(); }); });
}

}  // namespace mainwindow
