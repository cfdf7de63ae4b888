// Stroking a line entry on any drawing surface (map window, printer, export
// picture) and the Bézier points of smoothed lines and areas. The vertices
// come in the shared list arrPunkte (LinesAreas.h) in the surface's pixels.
#pragma once

#include <QPoint>
#include <QString>

#include <span>
#include <vector>

namespace gdi {
class Surface;
}

namespace entries {

// The Bézier points of an open smoothed line through vertices p: the first
// vertex, then per inner vertex a cubic piece from the midpoint before it to
// the midpoint after it with the vertex and that midpoint as controls, then
// the last vertex. 3n + 1 points (n = p.size() >= 2), as PolyBezier takes them.
std::vector<QPoint> bezierLinePoints(std::span<const QPoint> p);

// The closed smoothed outline through the edge midpoints of vertices p, each
// vertex serving as both controls of the piece that rounds it: it starts and
// ends on the midpoint of the closing edge. 3n + 1 points (n >= 2).
std::vector<QPoint> bezierAreaPoints(std::span<const QPoint> p);

// bezierLinePoints of arrPunkte(1 .. nPunkte) into arrBezier(1 .. nBezier).
void Make_Bezierlinie();
// bezierAreaPoints of arrPunkte(1 .. nPunkte) into arrBezier(0 .. nBezier - 1).
void Make_Bezierpunkte();

// What the stroke reads of the entry's row.
struct LinePathRow {
    int typ = 4;  // 4 angular, 40 smoothed, anything else: no stroke
    int yline = 1;  // negative: not-xor
    QString eintrag;  // for the error message
    // Surface pixels per map pixel: the walk's round dots are two map pixels
    // wider than the line and spaced by their size, so a page cuts a line
    // as the map window does at 100 %.
    double mapPixel = 1;
};

// Strokes the line of arrPunkte(1 .. nPunkte) on the target: the frame
// (when bRahmen and its colour differs from the line's: three strokes in the
// frame colour, wide and narrow, and the background colour), then the line in
// style nStil (the surface's drawing-style numbering): its own pen, a
// geometric pen, or for straight dashes and dots a walk of round dots. The
// colours come from nRgbVG, nRgbHG, nRgbRA, nHG. Leaves the width of the last
// stroke in the map window's DrawBreite (when the window exists) and returns
// it. After a dash or dot walk the target keeps the raised pen width, and
// its drawing style, draw mode and fore colour are the ones it had when
// called.
int Draw_LinienPfad(gdi::Surface& target, int& nStil, const LinePathRow& row);
// The same for the current row of rsMapData.
int Draw_LinienPfad(gdi::Surface& target, int& nStil);

}  // namespace entries
