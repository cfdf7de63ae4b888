// The keyboard focus for a control of the map window.
#pragma once

class QWidget;

namespace forms {
class Map;
}

namespace mapview {

// Whether the window is the open map's: a map window being closed (its
// drag let go, its box emptied) acts on no entry.
bool isTheOpenMap(const forms::Map& map);

// Makes the map window the active window when another one (the table
// window) is. Its activation rebuilds the view, which hides the in-place
// controls and leaves the last drawn entry in the renderers' shared
// variables: an activation of an entry does this before it reads its row.
void activateMapWindow();

// Makes the map window the active window first when another one (the table
// window) is, so that its activation, which rebuilds the view and hides the
// in-place controls, runs before the control is shown; then shows the
// control and gives it the focus.
void focusInMapWindow(QWidget* control);

}  // namespace mapview
