// The state the full redraw shares with the renderers of the entry kinds:
// the row being drawn (its window box, text, kind and mark, the shape of its
// hit region, the foot of its reference line) and the counts of one redraw.
// The steps of a row read and write these in a fixed order, as the
// renderers of the original did with their module variables.
#pragma once

#include <QRect>
#include <QString>

namespace mapview {

// --- the row being drawn -------------------------------------------------
// The entry box in window pixels: first the map position (Xmap, Ymap), then
// its window position; width and height as the kind's drawing measured them.
extern int nBoxX;
extern int nBoxY;
extern int nBoxBreite;
extern int nBoxHoehe;
extern QString strEintrag;  // the row's Eintrag
extern int nRowXline;  // the row's Xline
extern int nRowTyp;  // the row's Typ without the mark
extern int nMarkLevel;  // 0 unmarked, 1 Typ + 100, 2 Typ + 200
extern bool bFontMissing;  // the row's font is not installed
extern int nLineCount;  // inset of a text in its box: frame width + 1, else 1

// The shape of the row's hit region, set by the kind's drawing and put back
// to a rectangle by the region step.
enum RegionShape : int { RegionRect = 0, RegionEllipse = 2, RegionBand = 7 };
extern int nRegionShape;
// The box a text's drawing painted around its text, frame pen included, in
// window pixels; empty when the row painted none. A rectangle region covers
// it, so a press anywhere on what the user sees of the box hits the entry
// (the measured text alone leaves out the box's margin and frame).
extern QRect rcDrawnBox;

// The foot of the row's reference line in window pixels, as the reference
// line's drawing leaves it; bFootSet tells whether it was set for this row.
extern int nFootX;
extern int nFootY;
extern bool bFootSet;
// Records the foot point of the row's reference line.
inline void setFootPoint(int x, int y)
{
    nFootX = x;
    nFootY = y;
    bFootSet = true;
}

// The window position of a grid square's corner before it was clipped to
// the window (its cell record and edge labels use it).
extern int nCellX;
extern int nCellY;

// --- one redraw ----------------------------------------------------------
extern int nViewRight;  // right and bottom edge of the visible part, map pixels
extern int nViewBottom;
extern int nHiddenCount;  // rows skipped for a negative Typ
extern int nInactiveCount;  // drawn rows whose ID begins with "-"
extern float sngPointRadius;  // five map pixels in window pixels: 5 / Map.Bzf
// The answer that stops the missing-font question for the rest of a redraw.
extern QString strMsg;
// Marked entries drawn by the last redraw; the toolbar shows the buttons for
// marked entries by it.
extern int nMarkedCount;

// Puts the row state back to its start for the next row.
void resetRowState();

}  // namespace mapview
