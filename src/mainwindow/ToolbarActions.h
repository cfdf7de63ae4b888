// The main toolbar's mouse: a release over a button runs the command of the
// button's key, a move writes the button's hint into the status bar, and the
// magnifier's drop-down arrow opens the zoom menu. Both hit tests work on the
// buttons' rectangles in twips, relative to the toolbar.
#pragma once

#include <QList>

#include <functional>

namespace forms {
class frmMDI;
}

namespace mainwindow {

// One button as the hit tests see it.
struct ButtonBox {
    bool visible = false;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The release's test: the position (1-based) of the button under (x, y), 0
// for none. A row (align 1 or 2) is searched from its last button by left
// edges: the first visible button whose line does not start below y and
// whose left edge lies strictly before x settles it (hit when x is not beyond
// its right edge). A column (3 or 4) likewise by top edges, passing over the
// columns that start right of x. Other places hit nothing.
int releaseHit(const QList<ButtonBox>& buttons, int align, double x, double y);

// The move's test: from the last button, the first visible one whose top
// edge (vertical) or left edge lies strictly before the mouse, on a line
// (column or row) that starts at or before it; 0 for none.
int moveHit(const QList<ButtonBox>& buttons, bool vertical, double x, double y);

// The move's orientation: a toolbar narrower than the main window's client
// area stands at a side and is searched by top edges.
inline bool hintsVertical(double toolbarWidth, double clientWidth)
{
    return toolbarWidth < clientWidth;
}

// The toolbar's buttons as they stand.
QList<ButtonBox> toolbarBoxes();

// The handlers. Button: 1 left, 2 right, 4 middle; X and Y in twips,
// relative to the toolbar.
void Toolbar1_MouseUp(int Button, int Shift, float X, float Y);
void Toolbar1_MouseMove(int Button, int Shift, float x, float y);
// A click the control reports: only the magnifier's arrow, which pops up
// the zoom menu.
void Toolbar1_ButtonClick(int index);

// Ends the active entry's editing mode as "Ok" does after storing, storing
// nothing and reporting nothing: loading another table calls it, since the
// edited entry is not in the loaded table.
void End_Editing();

// Takes the in-place box away for a command that needs the map without it:
// the typing waiting in it is stored as "Ok" stores it, then the box goes
// and the active entry's editing mode ends with it. Nothing while the box is
// hidden.
void Put_TextBoxAway();

// Runs a command whose view rebuild takes the in-place box away (the
// fitting of the windows, a resize of the map window): the typing waiting
// in the box is stored first, and when the box went, the entry's editing
// mode ends with it, so that no toolbar or status bar names a text no
// command can reach.
void keepTypingThrough(const std::function<void()>& command);

// Routes the toolbar's mouse events to the handlers (the main window's
// constructor calls it).
void connectToolbarMouse(forms::frmMDI& mdi);

// The pause of "Akt" before the entry is deactivated: two seconds on a
// monotonic clock, with no events processed. Tests replace it.
extern std::function<void()> aktPause;

}  // namespace mainwindow
