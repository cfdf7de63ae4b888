// The marks at the ends of a line (arrows, circles, rectangles), kept in its
// ID behind the point-table name as " - P1011L005B002": shape letter, fill,
// start, end and segment digits, length and width in millimetres.
#pragma once

#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

class QPoint;

namespace gdi {
class Surface;
}

namespace entries {

struct LineEndCode {
    enum Shape { Arrow, Circle, Rectangle };
    Shape shape = Arrow;
    bool filled = false;  // fill digit "0"
    bool atStart = false;  // start digit "1"
    bool atEnd = false;  // end digit "1" ("2", the dialog's grayed box, draws none)
    bool everySegment = false;  // segment digit "1"
    double lengthMm = 1;  // at least 1
    double widthMm = 1;
};

// The line-end code of an ID (a leading "-" of an inactive entry allowed),
// read by position from its first "-" on; none when the ID has no "-" after
// its first character.
std::optional<LineEndCode> lineEndCode(const QString& id);

// Where the marks of a line of n points go, in drawing order: each the
// point the mark sits on and its neighbour (1-based). Every segment: a mark
// at the start of each segment, then at the end of each (a circle or
// rectangle already drawn at a start is not drawn again); otherwise the
// first and the last point. Printing and the map window place them alike.
std::vector<std::pair<int, int>> lineEndPlaces(const LineEndCode& code, int n);

// Draws the marks on the points of the line (window pixels; a clipped line's
// border points count as vertices) at zoom bzf, in the target's fore colour
// and draw mode. Sets the fill by the code (solid in the fore colour, or
// hollow) and a solid pen; the pen width stays as the stroke left it.
void Draw_LineEnds(gdi::Surface& target, const LineEndCode& code, std::span<const QPoint> points, float bzf);

}  // namespace entries
