// The labels of a grid of squares along the map edge. A grid whose label
// mode is 2 (along the map edge) or 3 (along the edge of the grid) carries
// no text inside its squares: each drawing pass (the map window's redraw,
// page printing, the bitmap export) starts one collection at the grid's
// header row, adds every square it draws and prints the collection after
// its entries. The collection exists once in the program and belongs to the
// pass that is running.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QPointF>
#include <QString>

#include <vector>

namespace gdi {
class Surface;
}

namespace gridsquares {

// One collected designation: a column part left-aligned in three
// characters, or a row number right-aligned in three; the position (in the
// surface's units) of the first square that carried it, its left edge for a
// column, its top edge for a row. An empty text is an empty entry: the
// printing stops at the first one.
struct GridLabelEntry {
    QString Text;
    // Fractional: on paper the unit is a millimetre, where a whole one
    // moved a label by several printed pixels.
    double Pos = 0;
};

// Columns and rows in the order they first appeared, from index 1; entry 0
// stays empty.
inline std::vector<GridLabelEntry> arrGridTextX;
inline std::vector<GridLabelEntry> arrGridTextY;
inline int nGridColCount = 0;
inline int nGridRowCount = 0;
// The column part added last (the widest one fits the column font).
inline QString strGridLastCol;
// The label font and colours, from the grid's header row.
inline QString strGridFontName;
inline int nGridFontSize = 0;
inline gdi::VbColor nGridTextColor = 0;  // the labels, and the squares' outline
// The side of the squares in map pixels, from the first square the
// collection met (0: none yet; the labels then take Map.PqBr).
inline int nGridSquareSide = 0;

// Starts a collection at a grid's header row: both lists anew with the
// indexes 0 to 10, all empty, counts 0, the header's font.
void Begin_Raster_Beschriftung(const QString& fontName, int fontSize);

// Adds a square's label (column part "-" row part) with the position of its
// left and top edge: the column part with x, the row part with y, each only
// when that designation is not yet collected. Upper and lower case differ.
// Returns false for a label without "-": it is still collected, with the
// column part of the previous label and the whole label as the row part;
// the caller shows Show_RasterLabelFault once after its walk. side is the
// square's width in map pixels (Xline); the first one sizes the labels.
bool Add_Raster_Beschriftung(const QString& label, double x, double y, int side = 0);

// Prints the collection along the edge on target: sides 0 nothing, 1 the
// columns only, 2 the rows only, anything else both. factor is the number
// of map pixels per unit of the surface; every size (the square, the gap to
// the edge) is taken in the surface's units, so each surface places the
// labels where the map window does. The columns stand centred over their
// squares at the top edge (label mode 2) or just above the first row (3),
// the rows centred beside theirs at the left edge or just left of the first
// column, by Map.Planqadr; the edge is the map area's, starting at
// areaOrigin on the target (a page's margin, a page's second picture), on
// every surface alike; a label that would cover a label the coordinate grid
// wrote there in this pass (coordinates::edgeLabelBoxes) steps below it (a
// column) or right of it (a row). The target keeps the font, size and
// colour set here.
void Draw_Raster_Beschriftung(gdi::Surface& target, float factor, int sides, QPointF areaOrigin = {});

// The one message of a drawing pass that met labels without "-"; OK and
// Cancel both only go on, as the labels are collected already.
void Show_RasterLabelFault();

}  // namespace gridsquares
