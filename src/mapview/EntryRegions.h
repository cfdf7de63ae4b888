// The hit regions of the entries drawn on the map window. The full redraw
// gives every drawn entry a region in window pixels, in drawing order, so
// that the mouse finds the topmost entry under the pointer and the pointer
// handler knows whether it is over any entry. Grid squares get a cell
// record instead. Everything here lives from one full redraw to the next
// Delete_Regions.
#pragma once

#include "platform/gdi/RegionStore.h"

#include <QPoint>
#include <QString>

#include <span>

#include <vector>

namespace gdi {
class Surface;
}

namespace mapview {

// What an entry paints on the map window (box, frame, line, arrow, bubble,
// foot mark), in window pixels, as its hit region: the entry is hit
// wherever the user sees it. A pen of width w covers the pixels whose
// centres lie within w / 2 of its path; each shape keeps another half pixel
// for the raster's steps along a slanted line.
class PaintedArea {
public:
    // A line of the pen width between two pixels, round ends.
    void line(double x1, double y1, double x2, double y2, int width);
    // A filled box from (l, t) to (r, b) framed by the pen.
    void box(int l, int t, int r, int b, int pen);
    // A filled polygon framed by the pen.
    void polygon(std::span<const QPoint> points, int pen);
    // A filled circle of radius r around (x, y) framed by the pen.
    void circle(int x, int y, int r, int pen);
    const gdi::Region& region() const { return region_; }

private:
    void stroke(const QPainterPath& path, double half);
    void add(const gdi::Region& shape);

    gdi::Region region_;
};

// `arrRegion` with its union `rgnEintraege`: region i (1 to Map.RcNr) of the
// last redraw; hit() gives the topmost region under a point, overEntries()
// the pointer-over test.
inline gdi::RegionStore arrRegion;
// The region of the one figure or area whose fill or outline is being built.
inline gdi::Region rgnEintrag;

// Kinds of hit regions.
inline constexpr int RegionKindEntry = 0;
inline constexpr int RegionKindFoot = 500;  // the foot of a reference line

// One grid square drawn in the window.
struct GridSquareCell {
    QString Bookmark;
    int Typ = 16;
    QString Label;  // the square's Eintrag, trimmed
    int X = 0;  // window position of its top-left corner before clipping
    int Y = 0;
};
// The grid squares of the last redraw that met one, in drawing order
// (cell 1 of the original is element 0). Read only while Map.Planqadr > 0.
inline std::vector<GridSquareCell> arrRegion2;

// Frees every hit region and the union; Map.RcNr becomes 0. The cell list
// stays as it is.
void Delete_Regions();

// Registers a region that a renderer made for the entry whose bookmark is
// given: Map.RcNr rises by one, the region joins the union. The store owns
// it from then on. More than 32767 regions are an overflow (error 6).
int Add_EntryRegion(gdi::Region region, const QString& bookmark, int kind = RegionKindEntry);

// Replaces the union by the given region (a new empty one by default);
// regions registered later join it.
void Reset_RegionUnion(gdi::Region region = {});

// The number of hit regions (Map.RcNr).
int regionCount();

// Whether a renderer drawing on this surface registers hit regions: only the
// map window's own surface does. An export, a preview page or a printed page
// draws the same rows elsewhere, and a region of theirs would stand over the
// window's entries without a row to hit.
bool keepsHitRegions(const gdi::Surface& target);

// --- the region steps of the full redraw -----------------------------------

// The region of a drawn row from the entry box and nRegionShape: nothing for
// an inactive entry (ID beginning with "-"), which counts in nInactiveCount;
// a box smaller than a pixel becomes 3 pixels wide or high; an ellipse, a
// band 10 pixels wide along the connecting line of a text of Typ 7, or a
// rectangle. The band of a Typ 7 text includes its text box; a Typ 7 text
// whose line has no foot gets a rectangle on its box. nRegionShape is put back to a rectangle. The box sums are 32-bit.
void Make_EntryRegion(const QString& id, const QString& bookmark);

// The region of the foot of a reference line that was just drawn: a circle
// of sngPointRadius around the foot point (nFootX, nFootY), Kind 500; none
// for an inactive entry.
void Make_FootRegion(const QString& id, const QString& bookmark);

// Records a drawn grid square in the cell list (its first in a redraw starts
// the list afresh and sets Map.PqBr and the caption of lblPLQ) at its
// position before clipping (nCellX, nCellY). An inactive square is recorded
// all the same and counts in nInactiveCount.
void Record_GridSquareCell(const QString& id, const QString& eintrag, int xline, const QString& bookmark);

// Starts a redraw's cell list: the next grid square starts it afresh. The
// grid-square label is hidden until the pointer moves over a square again.
void Begin_GridSquareCells();

}  // namespace mapview
