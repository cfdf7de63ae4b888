// Reference lines: the line from a text's or picture's box to its foot
// point on the map, with the foot mark, on the map window, the printer or
// the export picture.
//
// Two drawings exist. A rotated text draws its line from one corner of its
// turned box (Draw_RotatedReferenceLine, called by Draw_TextEintrag); every
// other text and picture draws it from the side of its upright box that
// faces the foot (Draw_Bezugslinie, called by the full redraw's
// reference-line step, by printing and by the export).
//
// The corner of a rotated text is kept as a digit in its ID ("3Text7",
// "-3Text7" when inactive). Drawing only reads it: while no digit is
// stored, the corner nearest the foot is taken. Only an edit of the entry
// stores the digit (Store_ReferenceCorner), so that a redraw, a print or an
// export never changes the entry table.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QPoint>
#include <QString>

#include <array>

namespace dao {
class Recordset;
}
namespace gdi {
class Region;
class Surface;
}

namespace mapview {

struct MapZoom;
struct TextEintragRow;

// --- the corner of a rotated text ------------------------------------------

// The corner stored in an ID: the digit 1 to 4 at its start, after a leading
// "-", when a letter follows it; 0 when none is stored ("Text7", "-Text7",
// "12", any other form).
int storedCorner(const QString& id);

// The corner (1 to 4) of the box nearest the foot by |dx| + |dy|; a tie
// keeps the lower number.
int nearestCorner(const std::array<QPoint, 4>& box, int footX, int footY);

// The corner the line starts from: the stored one, else the nearest. The
// redraw, printing and export all take it from here.
int referenceCorner(const QString& id, const std::array<QPoint, 4>& box, int footX, int footY);

// The ID with the corner stored: the digit in front of the kind word, after
// a leading "-", replacing a digit stored before; blanks at its end removed.
// "Text7" gives "3Text7", "-Text7" gives "-3Text7"; an ID that does not
// begin with a letter ("12") stores none and keeps its digits.
QString idWithCorner(const QString& id, int corner);

// Stores the corner in the ID of the current row of rs (edit, update) and
// marks the entry table changed. Called when the entry is edited.
void Store_ReferenceCorner(dao::Recordset& rs, int corner);

// --- the reference line of a rotated text ----------------------------------

// The form of a rotated text's line by its Typ (marks included).
enum class RotatedLineForm { None, Straight, Angled, Bubble };
RotatedLineForm rotatedLineForm(int typ);

// The six points of the bubble of a rotated text: the box corners B1..B4
// with a tongue from the anchor corner to the foot; h is half the box's text
// height. Shared by the map window and printing.
std::array<QPoint, 6> bubblePoints(const std::array<QPoint, 4>& box, int corner, int angle, float h, QPoint foot);

// Draws the reference line of a rotated text whose box corners are
// arrPunkte[1..4]: a straight or angled line from the corner to the foot
// with a foot mark, or the bubble, which replaces the corner by a tongue to
// the foot (arrPunkte then holds its six points, nPunkte 6). On the map
// window what it painted becomes a hit region of the entry and the foot
// gets a region of Kind 500 above it (none for an inactive entry).
// Drawing failures are passed over. Returns true for the bubble: the box's
// background and frame are not drawn then.
bool Draw_RotatedReferenceLine(gdi::Surface& target, const TextEintragRow& row, int angle, int footX, int footY);

// --- the reference line of an upright box ----------------------------------

// What Draw_Bezugslinie reads of the row being drawn.
struct ReferenceRow {
    int typ = 0;  // Typ, marks included
    int groesse = 0;  // Größe: the kind of a picture's line
    QString id;
    QString bookmark;
    // Failures become a question asked after the redraw (the map window
    // during a redraw) instead of a message box at once.
    bool deferErrors = false;
};

// Draws the line from the box (box left, top and the size of its content;
// nLineCount widens it on every side) to the foot, the foot mark and the
// box's background and frame, on the surface named "Map", "Printer" or
// "frmBMP.pic". The angled kind writes a foot it clipped to the target
// back; the arrow kind writes the widened box size back. Colours and frame
// come from the row's decoded attributes (entries::nRgbVG, nRgbHG, nRgbRA,
// bRahmen, nDrawModus) and the map window (RfIcpt, RfRadius, Bzf,
// DrawBreite). `painted`, when given, receives what the drawing painted
// (box, line or arrow, foot mark) as a region in the target's pixels.
void Draw_Bezugslinie(const QString& targetName, int& footX, int& footY, int& boxLeft, int& boxTop, int& boxWidth,
                      int& boxHeight, const ReferenceRow& row, gdi::Region* painted = nullptr);

// The zone of the foot around the box (L, T)-(R, B): 1 top-left, then
// clockwise to 8 left; 0 inside.
int footZone(int fx, int fy, int l, int t, int r, int b);

// --- the full redraw's step ------------------------------------------------

// The reference-line step of a text or picture row that has a foot (Xline
// above 0): nothing for line and area labels (Typ 4, 40); for Typ 7 the
// straight line from the box corner to the foot; for the others
// Draw_Bezugslinie, then what it painted as a hit region of the entry and
// the foot's hit region above it, both before the row's own region so that
// a click on the box finds the entry. The foot point is left in nFootX,
// nFootY.
void Draw_ReferenceLineStep(gdi::Surface& map, int rowTyp, int xline, int yline, const ReferenceRow& row,
                            const MapZoom& zoom);

}  // namespace mapview
