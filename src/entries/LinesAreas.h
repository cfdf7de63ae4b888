// Lines and areas on the map window, as the full redraw calls them.
#pragma once

#include "platform/dao/Recordset.h"

#include <QPoint>
#include <QString>

#include <functional>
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
// The point table an entry's ID names ("Linie", "Flaeche" or "Figur" and
// digits at its start, after an inactive "-"), or empty: "Linie3 - P0110L005",
// "-Flaeche2", "Flaeche5-Figur3" and "Figur4<...>" all name one.
QString namedPointTable(const QString& id);
// The name an entry is assigned to: what follows the first ">" of its ID at
// its second character or later ("Text>Flaeche1" gives "Flaeche1"), else empty.
QString assignmentTarget(const QString& id);
// Whether a row of the open entry table names the point table (compared as
// SQLite compares table names). A point table is dropped only when none
// does: the ID of a draft, of a row copied or restored by an undo may name
// a table some other road is about to drop.
bool pointTableNamed(const QString& table);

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

// The number of vertices of the line or area being drawn, as counted after
// the last step that touched its point table; 0 before the first.
inline int nFigDrawState = 0;

// Completes kind ("Linie" or "Flaeche") with the first free number from 1 to
// 999, shared by lines and areas, and returns true. A point table that no
// entry names and that holds fewer than two rows is left over: the first
// such table gives its number back (and is dropped) unless the table of the
// other kind with that number still holds an entry. Only tables named
// "Linie" or "Flaeche" followed by digits count. At the limit, or for a
// number beyond 16 bits, a message is shown and false comes back.
bool Get_PolyNummer(QString& kind);

// Starts what frmMDI.PolyDraw asks for at the last click (Map.XCross,
// Map.YCross): for 1 or 2 a row "Linie"/"Flaeche" + number with Eintrag
// "Entwurf" and its empty point table (frmMDI.PolyNew, strNeueTabelle and
// strPunkttabelle set); for 12 the north arrow's row (Typ -12, its Typ 12
// row reused). The new row is current, its bookmark in Map.Lesezeichen.
// A click that Get_MapKoord refuses starts nothing.
void Poly_Neu();

// Vertex input of the line or area named by strNeueTabelle, x and y in
// window pixels. nShift 0 or 3 appends the point (a repeated point adds
// nothing); 1 finishes the entry (a point with x above 0 is added first when
// vertices are missing; too few vertices remove the entry after a
// message); 2 returns the label position in x and y. Finishing acts only on
// the row whose ID is strNeueTabelle and whose Eintrag is still "Entwurf".
void Poly_Eingabe(int nShift, int& x, int& y);

// Ends the drawing: the keyboard drawing window is marked done ("-1") and
// closed, and the drawing state is reset as its closing does.
void End_PolyDrawing();
// The line or area being drawn lives in its point table: when that table is
// gone (the entry table replaced by "Neu", a load or an undo), the drawing
// ends as End_PolyDrawing ends it, asking nothing, and true is returned.
bool End_DrawingWithoutTable();

// Opens the vertex editor frmFlKord on the line (nArt 1) or area (2) named
// by strPunkttabelle, or closes it when the correction is on. When that name
// is not of the kind asked for, offers each line or area of the entry table
// in turn. The correction mode Map.FlKorr is on while the editor is open.
void Poly_Korrektur(int nArt);

// Makes the vertex within 9 map pixels of the window point (x, y) the
// vertex editor's current row and marks it with Map.imgRfLine; the nearest
// one, the earlier row of equal ones. Without a hit nothing happens.
void Poly_Punkt_Suchen(int x, int y);

// Deletes the vertex editor's current vertex (never the end mark of a
// textured area or a row after it) and offers to delete the whole entry
// when too few vertices remain.
void Poly_Punkt_Loeschen();

// Writes arrPunkte(1 .. nPunkte) into the point table of the current entry
// row: mode 0 overwrites its rows with the dragged vertices (window pixels)
// and moves Xmap, Ymap along; mode 1 appends window pixels; mode 2 appends
// map pixels as given. Between 2 and 10000 points; a move that would put a
// point beyond the 16-bit range writes nothing and says so.
void Poly_Verschieben(int nModus);

// Runs the writes to the map's database in one transaction: all of them, or
// after a failure none (rolled back, the failure swallowed: the caller's
// next read shows what stands).
void writeAllOrNone(const std::function<void()>& write);

// After the user's vertex correction wrote a vertex: it takes no undo copy of
// its own, and "Rückgängig" would take it back with the command it names, so
// nothing is offered any more.
void vertexCorrected();

}  // namespace entries
