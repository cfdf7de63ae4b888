// Child windows of a multi-document main window: a form lives in a frame
// (QMdiSubWindow) that goes with it.
#pragma once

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

}  // namespace ui
