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
// it has none).
void activateMdiFrame(QWidget* widget);

// Gives a control in a child window the keyboard, its frame made active
// first. Focusing it in an inactive child while another child is maximised
// lets the area swap the two, and the restored one, shown again, takes the
// activation and the keyboard back (an editor losing it closes); once its
// frame is the active one, the control keeps the keyboard.
void focusInMdiChild(QWidget* control, Qt::FocusReason reason);

}  // namespace ui
