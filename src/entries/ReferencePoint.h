// The foot point of a text's (or picture's) reference line: stored in the
// entry's Xline and Yline (map pixels), shown on the map window by the marker
// Map.imgRfLine, placed by dragging the marker and removed after a question.
#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace entries {

// Places the marker 8 pixels left of and above the window point (x, y) and
// stores that point, in map pixels, as the active entry's foot point; a
// leading corner digit 1 to 4 of a text's ID (after a "-" too) goes, and a
// rotated text gets the digit of its box corner nearest the new foot in the
// same write. The scale bar changes nothing; a line or area, whose Xline and
// Yline hold width and style, only moves the marker; while the vertex editor
// is open the point goes to its vertex (Save_Eckpunkt); the same point, or a
// point outside the map, writes nothing. No redraw: the callers redraw.
void Set_Fusspunkt(int x, int y);

// The point a foot-point marker stands for when its top left lies at corner
// (map pixels): Set_Fusspunkt's offset, or the middle in the vertex editor.
// Dropped at the grab's travel, the point moves with the pointer and a mere
// click leaves it where it was.
QPoint footOfMarkerAt(QPointF corner, const QWidget& marker, bool vertexEditor);

// The ID of a text whose position or foot point changes: a stored corner
// digit 1 to 4 goes (after a leading "-" too), and a rotated text with a
// reference line (xline above 0) gets the digit of its box corner nearest
// the foot (xline, yline) with the box at (xmap, ymap); map pixels.
QString idForMovedText(const QString& id, int typ, const QString& eintrag, const QString& schrift, int groesse,
                       int xmap, int ymap, int xline, int yline);

// Starts placing the reference point of the active text: the marker is shown
// beside the in-place box (left of it, else below, else above: the first
// place with room) with a guide line to the box, Map.BezugPunkt is set and
// the marker's tooltip tells how to move it. Failing steps are skipped.
void Start_Bezugspunkt();

// Asks whether to remove the foot point of the current row; Yes sets Xline
// and Yline to 0, marks the table "Dirty" and hides the marker. Returns
// whether the user said Yes (the answer also stays in vb::nMsgAnswer).
// Failures pass to the caller.
bool Delete_Fusspunkt();

// "VELKOR hat keinen aktivierten Eintrag / mit einer Bezugslinie gefunden."
void Msg_Keine_Bezugslinie();

}  // namespace entries
