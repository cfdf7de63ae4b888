// The drawing of each kind of entry in the full redraw. The redraw hands a
// row to its kind's step with the row state set (window position in nBoxX,
// nBoxY, text, kind, colours and frame); the step draws the entry, leaves
// its box in nBoxBreite, nBoxHoehe and the shape of its hit region in
// nRegionShape, and says whether the row goes on to its hit region.
#pragma once

namespace mapview {

class RedrawRow;

enum class KindFlow {
    Region,  // drawn: on to the hit region and the marking frame
    NextRow,  // not drawn here (outside the window, nothing to show)
};

// Texts and symbols (Typ 0 to 3), texts with a connecting line (7) and the
// labels of lines and areas (4, 40).
KindFlow drawTextEntry(RedrawRow& row);
// Pictures (Typ 5).
KindFlow drawPictureEntry(RedrawRow& row);
// Figures (Typ 20 to 23) and the cells of a grid of squares (16).
KindFlow drawFigureEntry(RedrawRow& row);
// The scale bar (Typ 11).
KindFlow drawScaleBar(RedrawRow& row);
// The settings row of a grid of squares (Typ 17).
KindFlow drawGridHeader(RedrawRow& row);
// The label of a grid-square cell, inside it or collected for the edges.
void labelGridCell(RedrawRow& row);
// Starts a redraw's layout of the squares' labels.
void Begin_GridLabels();
// How often the squares' labels were measured in this redraw (each length
// once while they fit).
int gridLabelMeasurements();

// Draws the selection frame around the active text entry on the map window.
void Draw_TextRahmen();

}  // namespace mapview
