// Feedback for the grid squares while the pointer moves over the map: the
// rectangle of the part area being picked for a new grid, and the label of
// the square under the pointer.
#pragma once

namespace mapview {

struct GridSquareCell;

// Picking the part area: the outline from the first corner (Map.XCross,
// Map.YCross) to the pointer replaces the one to (Map.XDrag, Map.YDrag). It
// is drawn in the window's current pen, which the press set to not-xor, so
// drawing the old outline again erases it; the next redraw removes what is
// left.
void Draw_GridSquareArea(float X, float Y);

// Places Map.lblPLQ, with the square's name, centred over the grid square
// under the pointer, or hides it when no square is under it (a pointer on a
// square's left or top edge belongs to none). With the grid squares not
// activated the label keeps its state. Returns true when the pointer
// handler ends here. Failures are ignored step by step.
bool Show_GridSquareLabel(float X, float Y);

// The grid square of the last redraw that contains the window point (X, Y),
// its edges excluded, or nullptr.
GridSquareCell* gridSquareAt(double X, double Y);

// The active entry's own label comes first in the hit order: when (X, Y)
// lies in the drawn grid square that is the active entry (Map.Lesezeichen),
// Map.lblPLQ is shown over it as the pointer's move shows it over any square,
// before any entry drawn under the label is looked at. True when (X, Y) is on
// that label, whose press then activates the square: the user sees its name
// above the line or area that runs under it.
bool Show_ActiveSquareLabel(double X, double Y);

}  // namespace mapview
