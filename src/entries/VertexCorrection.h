// The vertex arithmetic of the vertex correction, free of windows and tables
// so that the search, the insertion and the self-crossing check can be
// tested and timed on their own.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace entries {

// Rows of a point table whose xf is below this end the vertices: the end
// mark of a textured area, with the texture points after it.
inline constexpr int kEndMarkBelow = -15000;

// Every row (xf, yf) of the point table of the open map's entry database, in
// table order, end mark and texture points included.
std::vector<QPoint> pointRows(const QString& table);

// What an entry ID names for drawing and correcting: 1 a line ("Li"; an ID
// holding both marks counts as a line), 2 an area ("Fl"), 0 neither.
int correctionKind(const QString& id);

// The number of vertex rows: those before the first end-mark row.
int vertexCount(std::span<const QPoint> rows);

// The index of the vertex nearest to (mx, my) by the larger of the two axis
// distances, if that is 9 map pixels or less; of equal distances the earlier
// row wins. Only the vertices before the end mark are searched.
std::optional<int> nearestVertex(std::span<const QPoint> rows, int mx, int my);

// Half the 16-bit sum of a and b, halves to the even neighbour; nothing when
// the sum leaves the 16-bit range.
std::optional<int> midpoint16(int a, int b);

// The self-crossing check over the vertices V1 .. Vn of an area. Pairs each
// edge Ei with Ei+2 … En-1 for start vertices i = 1 … n-3, and with the
// closing edge En from i = 2 on; adjacent edges and the pair En-2, En are
// never tested. For a crossing it calls `found` with the index of the row
// the walk stands on (the later edge's end vertex; 0 for the closing edge).
// When `found` deleted that row the walk steps on as the deletion left the
// cursor (the next row, or back one at the end) and goes on with the
// points already read, n unchanged. `started` runs after each start vertex;
// false from either stops the check.
enum class CrossingAnswer { Kept, Deleted, Stop };
struct CrossingWalk {
    std::vector<QPoint> rows;  // the vertex rows, the end mark not included
    std::function<CrossingAnswer(int row)> found;
    std::function<bool()> started;
};
void walkCrossings(CrossingWalk& walk);

}  // namespace entries
