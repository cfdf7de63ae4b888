// Child windows of a multi-document main window: a form lives in a frame
// (QMdiSubWindow) that goes with it.
#pragma once

#include <Qt>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ui {

// Puts the form into a new frame of the area and shows it, as the original
// showed an MDI child when it was loaded.
QMdiSubWindow* addMdiChild(QMdiArea* area, QWidget* form);

// For the form's destructor: removes its frame too, unless the frame itself
// is being destroyed (it then takes the form with it).
void releaseMdiFrame(QWidget* form);

// Makes the frame around the widget the area's active child (nothing when
// it has none). With another child maximised the area restores that one,
// which, shown again, takes the activation back: the frame is activated
// once more then.
void activateMdiFrame(QWidget* widget);

// Gives a control in a child window the keyboard, its frame made active
// first, so that the area's activation cannot take the keyboard away from
// the control afterwards (an editor losing it closes).
void focusInMdiChild(QWidget* control, Qt::FocusReason reason);

}  // namespace ui
