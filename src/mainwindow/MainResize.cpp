// The main window's resize handling and its guard.
#include "mainwindow/frmMDI.h"

#include "mainwindow/WindowArrangement.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/FormGeometry.h"

#include <QResizeEvent>

namespace forms {

void frmMDI::MDIForm_Resize()
{
    if (DocWinstate == 2 || !Karte || !::Map.loaded())
        return;
    forms::Map& map = *::Map;
    if (!map.NeuSize) {
        map.NeuSize = true;
        return;
    }
    if (ui::WindowState(this) == ui::vbMinimized)
        return;
    map.Tag = QStringLiteral("MDI");
    vb::ignoreErrors([] { Fenster_Einpassen(); });
    vb::ignoreErrors([this] {
        if (ui::WindowState(this) == ui::vbNormal)
            Fenster_Einpassen();
    });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    map.Tag.clear();
}

// The client area changed while the window kept its size: a toolbar or
// the status bar took or gave room (the toolbar built for a map that was
// just opened lays itself out afterwards). The windows are fitted to it as
// after the window's own resizing, which fits them itself.
void frmMDI::clientAreaResized()
{
    if (size() != handledSize_ || DocWinstate == 2 || !Karte || !::Map.loaded())
        return;
    vb::ignoreErrors([] { Fenster_Einpassen(); });
}

// The guard is kept on the geometry, not on the moment: what the window
// becomes through changes made while DocWinstate is 2 starts no resize
// handling, also when the window system reports it after the guard was
// lifted (a top-level window's state and size changes arrive late). A new
// guarded change forgets the sizes of the one before.
void frmMDI::noteGuardedSize(QSize size)
{
    if (!inGuard_) {
        guardedSizes_.clear();
        inGuard_ = true;
    }
    if (size.isValid() && !guardedSizes_.contains(size))
        guardedSizes_.append(size);
    while (guardedSizes_.size() > 4)
        guardedSizes_.removeFirst();
}

void frmMDI::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A report of the window system may name a size the window has already
    // left (its late answer to an earlier change arrives after the window
    // took the next one, the maximised size after leaving the half screen):
    // what counts is the size the window has now.
    const QSize now = size();
    if (DocWinstate == 2) {
        noteGuardedSize(event->size());
        noteGuardedSize(now);
        return;
    }
    inGuard_ = false;
    if (guardedSizes_.removeOne(now))
        return;
    // A late report of a size already handled.
    if (event->spontaneous() && now == handledSize_)
        return;
    handledSize_ = now;
    MDIForm_Resize();
}

void frmMDI::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (windowState() & Qt::WindowMaximized) {
        normalSize_ = normalGeometry().size();
        return;
    }
    // Leaving the maximised state under the guard: the window system
    // restores the normal size, perhaps only after the guard is lifted.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (DocWinstate == 2 && (change->oldState() & Qt::WindowMaximized) && !(windowState() & Qt::WindowMinimized))
        noteGuardedSize(normalSize_);
}

}  // namespace forms
