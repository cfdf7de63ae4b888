// Lines and areas on the map window, as the full redraw calls them.
#pragma once

#include "platform/dao/Recordset.h"

#include <QPoint>
#include <QString>

#include <vector>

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
// The point table of the line or area being entered.
inline QString strNeueTabelle;

// The vertices of the line or area being drawn, in the pixels of the surface
// drawn on, from index 1 (index 0 unused), and their count. Clipping may add
// points beyond the table's rows.
inline std::vector<QPoint> arrPunkte;
inline int nPunkte = 0;
// The Bézier points of the last smoothed line (from index 1) or area (from
// index 0), and their count.
inline std::vector<QPoint> arrBezier;
inline int nBezier = 0;
// The row's Yline as the renderer last read it.
inline int nLinienStil = 0;
// The entry being drawn has smoothed corners (Typ 40).
inline bool bPolyClosed = false;
// Whether the vertex region of Polykorr_Region belongs to a line or an area.
inline bool bPLine = false;
inline bool bPArea = false;
// The active line's or area's window vertices as its marks were drawn: the
// map window drags its outline and places tool windows by them. A redraw of
// other rows leaves them.
inline std::vector<QPoint> arrAktivPunkte;

// True after Draw_Poly broke off (it removed a broken line or area, or the
// user cancelled after an error); the full redraw then ends its walk over
// the rows and clears it.
extern bool bAreaRedraw;

// Draws the line or area of the current entry row of the table window on the
// map window. nModus 1 (the full redraw): clipped to the window, with its hit
// region; 2: clipped, no region; 3: not clipped, the texture recomputed;
// 4: not clipped, the body not drawn again, only the line ends and marks.
// bAktiv adds the vertex marks, the vertex region and the handles. Returns
// the mode as it ends: 2 for an inactive entry (ID beginning with "-").
// In mode 1 its questions join the redraw's questions; in the other modes
// it asks at once.
int Draw_Poly(bool bAktiv, int nModus);

// Makes the vertices of the current row's line or area the map window's only
// hit region (a square around each visible vertex, combined by exclusive or),
// sets bPLine or bPArea, nPunkte to the vertex count, and puts handles 0, 2,
// 4 and 6 around the vertices with the frame between them.
void Polykorr_Region();

// Draws the frame between the selection handles 0 and 4 of the map window:
// a 3-pixel box in the fore colour with a not-xor line along its middle.
void Draw_HandleRahmen();

// Starts the line (frmMDI.PolyDraw 1) or area (2) being drawn: a new last
// row "Linie" or "Flaeche" + the first free number with Eintrag "Entwurf",
// current and in Map.Lesezeichen, and its empty point table; sets
// frmMDI.PolyNew and strNeueTabelle/strPunkttabelle (PolyNew.cpp).
// Least form until drawing new lines and areas lands: the north arrow (12),
// the rebinding of the table window and the numbering's limits come with it.
void Poly_Neu();

// Deletes the vertex selected in the area-coordinates window from the line
// or area being edited. Waits for the vertex editing of lines and areas;
// deletes nothing yet.
void Poly_Punkt_Loeschen();

}  // namespace entries
