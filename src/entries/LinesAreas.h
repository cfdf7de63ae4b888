// Lines and areas on the map window, as the full redraw calls them.
#pragma once

#include "platform/dao/Recordset.h"

#include <QString>

namespace entries {

// The recordset over the point table of the line or area being drawn or
// edited; closed while none is.
inline dao::Recordset rsPunkte;

// The point-table name of a line, area or figure from its ID: trimmed, a
// leading "-" (inactive) dropped, and cut before a later "-" (the line-end
// code " - P0110L005B003"), trimmed again.
QString polyTableName(const QString& id);
// The point-table name of the current row of rsMapData.
QString Get_PolyTabelle();

// Whether a name is one of a point table ("Linie", "Flaeche" or "Figur"
// followed by digits), the only tables an entry may take with it.
bool isPointTableName(const QString& name);

// The point-table name of the line, area or figure being drawn or edited.
inline QString strPunkttabelle;

// True after Draw_Poly broke off (it removed a broken line or area, or the
// user cancelled after an error); the full redraw then ends its walk over
// the rows and clears it.
extern bool bAreaRedraw;

// Draws the line or area of the current entry row (bAktiv: it is the active
// one; nModus: 1 from the full redraw). Nothing is drawn yet and it never
// breaks off: lines and areas come with their own drawing.
void Draw_Poly(bool bAktiv, int nModus);

// Draws the dotted frame between the selection handles 0 and 4 of the map
// window. Nothing yet: comes with the editing of lines and areas.
void Draw_HandleRahmen();

// Deletes the vertex selected in the area-coordinates window from the line
// or area being edited. Waits for the vertex editing of lines and areas;
// deletes nothing yet.
void Poly_Punkt_Loeschen();

// Rebuilds the hit region and the handle frame of the active line or area
// after it was dropped. Waits for the editing of lines and areas; nothing yet.
void Polykorr_Region();

}  // namespace entries
