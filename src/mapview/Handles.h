// The selection frame of the active entry: the catch label lblShape over the
// frame Map.Shape and the eight handles lblHandle around it.
#pragma once

#include <optional>

class QColor;
class QLabel;
class QRect;
class QWidget;

namespace forms {
class Map;
}

namespace mapview {

// The side of a selection handle in pixels.
inline constexpr int kHandleSize = 7;

// The answer to Show_Handles' error box (OK goes on, Cancel ends it).
inline int nHandleMode = 0;

// nShow 0 hides the eight handles, the catch label and the frame Shape. Any
// other value lays the catch label over the frame where it stands now and
// places the handles around it, clockwise from the top-left corner, just
// outside it: all eight for a rectangle, oval or rounded frame, the four
// corners only for a square or circle (the edge handles are placed all the
// same). It never shows the frame itself: that is the caller's business.
void Show_Handles(int nShow);

// Whether the handles frame an entry: while handles 0 and 4 show, every
// redraw draws the frame between them onto the map.
bool handleFrameShown();

// The window rectangle the redraw draws a figure or grid square in: its
// corner (Xmap, Ymap) and its size (Xline, Yline) in map pixels, at the
// current zoom and scroll position.
QRect entryFrameRect(int xmap, int ymap, int xline, int yline);

// The active entry's (Map.Lesezeichen's) Typ, Xmap, Ymap, Xline, Yline,
// read through a recordset of its own, so that the shared one stays on the
// row its user left it on; empty when the row cannot be read.
struct ActiveRowPlace {
    int typ = 0, xmap = 0, ymap = 0, xline = 0, yline = 0;
};
std::optional<ActiveRowPlace> activeRowPlace();

// At the press that would drag the box, the picture or the figure frame:
// when the active row is of a kind that control never shows (a command made
// another row active without activating it and left the control), the
// control goes and true is returned: its drop would write the other row. A
// new entry's control, a box holding typing and an unreadable row count as
// the active entry's.
bool takeStaleControl(forms::Map& m, QWidget* control);

// Puts the in-place frame of the active figure (with its handles) and the
// in-place picture of the active picture where the redraw draws their row
// now: they are derived from the row and the view, so they follow the
// entry whenever the view scrolls, zooms or the window is resized. A new
// frame or picture (tag "Neu"), one under the figure window, and one being
// dragged stay as they are. Every full redraw ends with it.
void Follow_ActiveEntry();

// Whether the handles frame the active figure in a way Follow_ActiveEntry
// keeps up to date (so a scroll or resize need not take them away).
bool frameFollowsEntry();

// A handle's colour: black around a frame, the complement of the picture
// around a line or area.
void setHandleColour(QLabel* handle, const QColor& colour);

// Brings the on-screen state of the figure in the current row of rsMapData
// up to date after it was written or moved: its fill and colours onto
// Map.Shape, the drawing width, its region, its texture recomputed into its
// point table, and the handles (Figures.h, FigureStep.cpp).
void Set_FigurRegion();

}  // namespace mapview
