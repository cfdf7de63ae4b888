// Figures (rectangle, square, ellipse, circle) and their point tables: the
// free figure name, making and renewing a figure's table, the hatch texture
// computed into it (or drawn at once on the printer and the export picture),
// and the drawing of a stored hatch. The figure step of the full redraw and
// Set_FigurRegion (Handles.h) use these.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QLineF>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QFrame;

namespace gdi {
class Region;
class Surface;
}

namespace mapview {

// A point table has exactly the fields xf and yf; no other table is ever
// replaced by a figure's.
bool isPointTable(const QString& name);

// The point-table name of a figure or cell: the ID cut before its first "<"
// (the properties window writes "Figur3< 4"), trimmed; dropInactive also
// takes off a leading "-".
QString figureTableName(const QString& id, bool dropInactive);

// A free figure name: "Figur" and one more than the highest number of the
// figures of the entry table, hidden and inactive ones included, passing
// over numbers whose table exists. rsMapData ends on the row it stood on,
// whose bookmark Map.Lesezeichen holds. Beyond 32767 is error 6; failures
// reach the caller.
QString Get_FigurName();

// Makes an empty point table (xf, yf) of the name, replacing a point table
// of that name; any other table stays and the making fails with the
// "Fehler: " box (OK goes on, Cancel ends).
void Make_Punkttabelle(const QString& name);
// The same making without the box: a failure (a full disk ...) reaches the caller.
void createPointTable(const QString& name);

// Gives the figure in the current row of the table window's recordset a new
// name and a fresh table holding the marker (-16000, -1). The old table
// stays. Failures show the "Error: " box (OK goes on, Cancel ends).
void Renew_FigurTabelle();

// Opens rsPunkte on the new figure table of that name and adds the marker
// row (-16000, -1): no texture computed yet. Marks the table window dirty.
void seedFigureTable(const QString& name);

// Set_FigurRegion's work; the repair after a redraw shows no handles.
void refreshFigure(bool showHandles);

// The hatch of pattern p (by its absolute value: 2 rows, 3 columns, 4
// falling, 5 rising diagonals, 6 rows and columns, 7 both diagonals) over
// the widened box L, T, R, B, line spacing s and diagonal spacing d, found by
// testing each grid point against the region. Hands each run to segment as
// start and end point, in the order found.
void walkHatch(const gdi::Region& region, int L, int T, int R, int B, int s, int d, int p,
               const std::function<void(int, int, int, int)>& segment);

// The hatch spacing for the pen's width on the map window: the window's
// pixels, or map pixels for a stored texture.
int hatchSpacing(int drawWidth, bool stored);

// The window's box and region of a figure (Xmap, Ymap, Xline, Yline, its
// Typ) at the map window's zoom and scroll, as the figure's refresh takes it.
gdi::Region figureRegion(int xmap, int ymap, int width, int height, int typ, int& x1, int& y1, int& x2, int& y2);

// The pen width the map window draws a figure with, whose frame code gives
// the map's pen `drawBreite` (Decode_RA).
int figurePenWidth(int drawBreite);

// What a figure's table stores after its marker: the spacing (the marker's
// yf) and the hatch segments' ends in map pixels, as the figure's refresh
// computes them at the map window's zoom with the pen of the figure's frame
// code `ra`, for fill pattern p.
struct FigureTexture {
    int spacing = 0;
    std::vector<QPoint> points;
};
FigureTexture figureTexture(int xmap, int ymap, int width, int height, int typ, int ra, int p);

// Textur_Berechnen: the hatch of the region, whose outline lies inside the
// box x1, y1, x2, y2 (widened by one on return), for pattern p. "Map"
// rewrites the texture section of the point table strPunkttabelle in map
// pixels (in one transaction: a failure keeps the old texture); "Druck"
// and "Bild" draw the segments on the printer and the export picture.
void Textur_Berechnen(const gdi::Region& region, int& x1, int& y1, int& x2, int& y2, int p,
                      const QString& target);

// Draw_Figur: the stored hatch of the figure's table on target 2 (export
// picture), 3 (printer) or any other (the map window, clipped to it), in the
// fill colour for a negative pattern, else in the fore colour. A table that
// cannot be read is repaired (new name and table, fresh texture) and nothing
// is drawn.
void Draw_Figur(const QString& name, int pattern, int target);

// How a figure whose table cannot be read is repaired: at once (Draw_Figur),
// as the row's question of the redraw, asked after the walk (the figure
// step), or not at all (a grid cell: the repair renames figures).
enum class FigureRepair { Now, AfterWalk, Never };

// Draw_Figur with the repair chosen; bookmark names the row for AfterWalk.
// Returns false when the table could not be read.
bool drawFigureTexture(const QString& name, int pattern, int target, FigureRepair repair,
                       const QString& bookmark = {});

// The least painting of the figure frame Map.Shape: its kind (shape code 0
// to 3), border colour and width, fill colour and fill style (0 solid, 1 and
// 8 transparent, 2 to 7 hatched).
void setShapeLook(QFrame& shape, int fillStyle, gdi::VbColor fill, gdi::VbColor border, int borderWidth);

// The hatch of the fill styles 2 to 7 as line segments over a box, for the
// surfaces whose units are not the window's pixels (a page, a picture at
// another scale): the lines the map window's hatch fill lays every 8 pixels,
// `spacing` units apart here. Rows (y = k·spacing), columns (x =
// k·spacing), upward diagonals (x + y = k·spacing) and downward ones (x − y
// = k·spacing) as the style chooses them, each cut to the box; other styles
// give none.
std::vector<QLineF> hatchLines(int style, const QRectF& box, double spacing);
// A grid square's hatch (it keeps none of its own) on such a surface, in the
// surface's current draw width: those lines, first in `back` for an opaque
// style (negative), then in `fore`.
void drawCellHatch(gdi::Surface& s, int style, const QRectF& box, double spacing, gdi::VbColor back,
                   gdi::VbColor fore);

}  // namespace mapview
