#include "mapview/EntryRegions.h"

#include "mapview/Map.h"
#include "mapview/RedrawState.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace mapview {

namespace {

bool cellsStarted = false;  // the redraw has met its first grid square

const bool entryRegionsRegistered = vb::registerSharedState([] {
    arrRegion.clear();
    rgnEintrag = gdi::Region();
    arrRegion2.clear();
    cellsStarted = false;
});

// Map.RcNr follows the store.
void syncRegionCount()
{
    if (::Map.loaded())
        ::Map->RcNr = arrRegion.count();
}

// The first grid square of a redraw sets the cell side and the label.
void startGridSquareCells(const QString& eintrag, int xline)
{
    if (!::Map.loaded())
        return;
    ::Map->lblPLQ->setText(eintrag);
    ::Map->PqBr = xline;
}

// Box edges in 32 bits: the window position of a large entry zoomed in may
// lie far beyond 16 bits and its region still reach into the window.
int edgeSum(int a, int b)
{
    return a + b;
}

bool inactive(const QString& id)
{
    return id.startsWith(QLatin1Char('-'));
}

}  // namespace

void PaintedArea::line(double x1, double y1, double x2, double y2, int width)
{
    const double half = std::max(width, 1) / 2.0 + 0.75;
    if (x1 == x2 && y1 == y2) {
        const int r = int(std::ceil(half));
        const int x = int(std::lround(x1)), y = int(std::lround(y1));
        add(gdi::Region::ellipse(x - r, y - r, x + r + 1, y + r + 1));
        return;
    }
    QPainterPath path;
    path.moveTo(x1 + 0.5, y1 + 0.5);
    path.lineTo(x2 + 0.5, y2 + 0.5);
    stroke(path, half);
}

void PaintedArea::box(int l, int t, int r, int b, int pen)
{
    // The right and bottom edges are drawn too.
    const int w = std::max(pen, 1);
    add(gdi::Region::rect(std::min(l, r) - (w - 1) / 2, std::min(t, b) - (w - 1) / 2, std::max(l, r) + w / 2 + 1,
                          std::max(t, b) + w / 2 + 1));
}

void PaintedArea::polygon(std::span<const QPoint> points, int pen)
{
    if (points.size() < 3)
        return;
    QPolygonF ring;
    for (const QPoint& p : points)
        ring << QPointF(p) + QPointF(0.5, 0.5);
    ring << ring.front();
    QPainterPath path;
    path.addPolygon(ring);
    add(gdi::Region::path(path));
    stroke(path, std::max(pen, 1) / 2.0 + 0.75);
}

void PaintedArea::circle(int x, int y, int r, int pen)
{
    const int reach = std::max(r, 1) + std::max(pen, 1) / 2 + 1;
    add(gdi::Region::ellipse(x - reach, y - reach, x + reach + 1, y + reach + 1));
}

void PaintedArea::stroke(const QPainterPath& path, double half)
{
    add(gdi::Region::stroke(path, half));
}

void PaintedArea::add(const gdi::Region& shape)
{
    region_ = gdi::Region::combine(region_, shape, gdi::RGN_OR);
}

void Delete_Regions()
{
    arrRegion.clear();
    rgnEintrag = gdi::Region();
    syncRegionCount();
}

int Add_EntryRegion(gdi::Region region, const QString& bookmark, int kind)
{
    const int n = arrRegion.add(std::move(region), bookmark, kind);
    syncRegionCount();
    return n;
}

void Reset_RegionUnion(gdi::Region region)
{
    arrRegion.resetUnion(std::move(region));
}

int regionCount()
{
    return arrRegion.count();
}

bool keepsHitRegions(const gdi::Surface& target)
{
    return target.Name() == gdi::target::Map;
}

void Make_EntryRegion(const QString& id, const QString& bookmark)
{
    if (inactive(id)) {
        ++nInactiveCount;
        nRegionShape = RegionRect;
        return;
    }
    if (nBoxBreite < 1)
        nBoxBreite = 3;
    if (nBoxHoehe < 1)
        nBoxHoehe = 3;
    const int shape = nRegionShape;
    nRegionShape = RegionRect;
    const QRect drawn = rcDrawnBox;
    rcDrawnBox = QRect();
    gdi::Region region;
    if (shape == RegionEllipse) {
        region = gdi::CreateEllipticRgn(nBoxX, nBoxY, edgeSum(nBoxX, nBoxBreite), edgeSum(nBoxY, nBoxHoehe));
    } else if (shape == RegionBand && bFootSet) {
        // A band 10 pixels wide along the line from the box corner to the
        // foot, widened across the line's main direction.
        const int x0 = nBoxX, y0 = nBoxY, xf = nFootX, yf = nFootY;
        const bool across = std::abs(x0 - xf) > std::abs(y0 - yf);
        const int a = across ? 0 : 5;
        const int b = across ? 5 : 0;
        const std::array<QPoint, 5> band{QPoint(edgeSum(x0, a), edgeSum(y0, -b)), QPoint(edgeSum(x0, -a), edgeSum(y0, b)),
                                         QPoint(edgeSum(xf, -a), edgeSum(yf, b)), QPoint(edgeSum(xf, a), edgeSum(yf, -b)),
                                         QPoint(edgeSum(x0, a), edgeSum(y0, -b))};
        // The text is hit as well: the region is what the row paints.
        region = gdi::CombineRgn(gdi::CreatePolygonRgn(band),
                                 gdi::CreateRectRgn(nBoxX, nBoxY, edgeSum(nBoxX, nBoxBreite + 2 * nLineCount),
                                                    edgeSum(nBoxY, nBoxHoehe + 2 * nLineCount)),
                                 gdi::RGN_OR);
    } else if (!drawn.isEmpty()) {
        // A text's painted box, frame included (right and bottom exclusive).
        region = gdi::CreateRectRgn(drawn.left(), drawn.top(), edgeSum(drawn.right(), 1), edgeSum(drawn.bottom(), 1));
    } else {
        // A text of Typ 7 without a foot (no line drawn) is hit on its box.
        region = gdi::CreateRectRgn(nBoxX, nBoxY, edgeSum(nBoxX, nBoxBreite), edgeSum(nBoxY, nBoxHoehe));
    }
    Add_EntryRegion(std::move(region), bookmark, RegionKindEntry);
}

void Make_FootRegion(const QString& id, const QString& bookmark)
{
    if (inactive(id))
        return;
    const double r = sngPointRadius;
    const int left = vb::CLng(nFootX - r);
    const int top = vb::CLng(nFootY - r);
    const int right = vb::CLng(nFootX + r);
    const int bottom = vb::CLng(nFootY + r);
    Add_EntryRegion(gdi::CreateEllipticRgn(left, top, right, bottom), bookmark, RegionKindFoot);
}

void Begin_GridSquareCells()
{
    cellsStarted = false;
    // The label names the square under the pointer as the last redraw drew
    // it; a redraw may move, rename or hide the squares (and its first
    // square renames the label), so the label waits for the pointer's next
    // move over a square.
    if (::Map.loaded())
        ::Map->lblPLQ->hide();
}

void Record_GridSquareCell(const QString& id, const QString& eintrag, int xline, const QString& bookmark)
{
    if (!cellsStarted) {
        cellsStarted = true;
        arrRegion2.clear();
        arrRegion2.reserve(16);
        startGridSquareCells(eintrag, xline);
    }
    if (inactive(id))
        ++nInactiveCount;
    arrRegion2.push_back(GridSquareCell{bookmark, 16, vb::Trim(eintrag), nCellX, nCellY});
}

}  // namespace mapview
