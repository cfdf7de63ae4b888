// A window's outer geometry as the original's forms gave it: Left, Top,
// Width and Height in twips (an MDI child's in its main window's client
// area, a top-level window's on the screen, frame included), its inner size,
// and its window state (0 normal, 1 minimised, 2 maximised).
#pragma once

#include <QRect>
#include <QSize>

class QMdiArea;
class QMainWindow;
class QWidget;

namespace ui {

enum FormWindowState : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// The window around a form: its MDI sub-window, or the form itself when it
// is a top-level window.
QWidget* formFrame(QWidget* form);

int WindowState(QWidget* form);
void setWindowState(QWidget* form, int state);
// Shows a window (a form's frame) normal, minimised or maximised. A window
// inside the main window changes its state without activating the main
// window, which Qt does for the active one: a tool window over the main
// window keeps the keyboard while the table or the map window is arranged.
void showInState(QWidget* frame, int state);

// Twips per pixel at the form's logical resolution (15 at 96 dpi).
double twipsPerPixelX(const QWidget* form);
double twipsPerPixelY(const QWidget* form);

// Outer position and size in twips.
int formLeft(QWidget* form);
int formTop(QWidget* form);
int formWidth(QWidget* form);
int formHeight(QWidget* form);

// Moving or sizing a minimised or maximised window is error 384, as the
// original's runtime had it. Values are rounded to whole pixels.
void setFormLeft(QWidget* form, double twips);
void setFormTop(QWidget* form, double twips);
void setFormWidth(QWidget* form, double twips);
void setFormHeight(QWidget* form, double twips);

// The client area: pixels, and the same in twips.
QSize innerPixels(QWidget* form);
int innerWidthTwips(QWidget* form);
int innerHeightTwips(QWidget* form);
// The client height of a main window's child area above the row its
// minimised children's icons take at its bottom, in twips (the whole client
// height while none is minimised). The window being fitted, `except`, does
// not count. The same in pixels.
int heightAboveIconsTwips(QMdiArea* area, QWidget* except = nullptr);
int heightAboveIcons(QMdiArea* area, QWidget* except = nullptr);

// The screen the form is on, in twips, and its twips per pixel.
int screenWidthTwips(QWidget* form);
int screenHeightTwips(QWidget* form);

// The available area of the window's screen (the primary screen when it has
// none): the screen less the window manager's panels and task bars.
QRect workArea(QWidget* window);

// Moves a top-level window so that its outer frame lies within the available
// area of its screen (the screen without panels and task bars); a window
// larger than the area keeps its top-left corner in it. True when it moved.
bool keepOnScreen(QWidget* window);
// The same for every shown top-level window over that main window, after a
// command moved the main window itself under them.
void keepWindowsOver(QMainWindow* main);

// Keeps a top-level window within that area from now on: whenever it is
// shown or grows, and once more a moment after it was shown, when the window
// manager has given it its frame (a title bar added above the place the
// window was given can stand above the screen's top). Moves by the user stay
// as they are. Every form does so when shown (`followWindowRule`); this and
// `keepTitleWhole` switch on rules of the window's one keeper (WindowKeys).
void keepWithinScreen(QWidget* window);

// The width a top-level window needs for its caption in the window
// manager's title bar: the text in a bold title font and the bar's buttons.
int titleWidth(const QWidget* window);
// Widens a window to that width (a window of fixed width keeps it fixed).
void fitToTitle(QWidget* window);
// Keeps a window that wide from now on: when it is shown and whenever its
// caption changes (a narrow tool window's title bar would show "Li…te").
void keepTitleWhole(QWidget* window);

// Sizes a control to its text (controls placed at their design sizes were
// sized for the original's smaller system font): a label that wraps its
// lines gets the height its text needs at its width, any other label or
// button at least the width of its text. A control that then passes its
// parent's edge enlarges the parent, and so on up to the window. Returns the
// pixels the control grew in height (the caller moves what lies below it).
int fitToText(QWidget* control);
// The width a label's or button's caption needs.
int captionWidth(const QWidget* control);

}  // namespace ui
