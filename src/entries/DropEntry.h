// Making a drag on the map permanent: the map window's drop handlers move
// the dropped control to its new place and then call Drop_Eintrag, which
// writes the new position of the entry, of all marked entries, or of the
// entries that belong to a moved figure. The callers redraw afterwards.
#pragma once

#include <QString>

namespace entries {

// sControl names the dropped control: "imgBild" (the picture control),
// "Shape" (the figure handle; the handler shows the frame), "FigObj" (a
// figure moved through its point table: Map.XCross/YCross hold the
// displacement and rsMapData stands on the row after the figure's); any
// other name is the in-place text box "Text2". (x, y) is the control's new
// top-left corner in window pixels (not used with "FigObj").
//
// The single active entry gets the converted point as Xmap/Ymap (its
// Xline/Yline stay) and Map.XCross/YCross the displacement; a text loses
// its stored corner digit, a rotated one gets the corner nearest its foot.
// A marked active entry moves every marked entry by the move of the group
// frame that Check_Markierte laid over them. An entry whose ID holds "<"
// takes the rows that follow it (Typ 7, and Typ 0 with "> Figur") along. A
// point beyond the map's right or bottom edge is pulled back by the
// control's own size; a point that cannot be converted writes nothing. A
// new picture or figure (tag "Neu") moves on screen only; a picture
// dropped while the vertex editor is open moves the editor's vertex.
void Drop_Eintrag(const QString& sControl, float x, float y);

// Writes the last converted point (mapview::nMapX, nMapY) into the vertex
// that the vertex editor has selected. A failure ends it silently.
void Save_Eckpunkt();

}  // namespace entries
