/*
 * Turns a window point into a drawn grid square, keeps the shared label Map.lblPLQ centred on that
 * square, and moves the outline of an area being picked. The hit test compares the point with the
 * window corners in arrRegion2, using one side length computed anew on each call from the map's
 * current zoom. Both label functions rely on that test.
 */
#include "mapview/GridSquareFeedback.h"

#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"

namespace mapview {

namespace {

// The side of a drawn square in window pixels.
int drawnSquareSide()
{
    const forms::Map& map = *::Map;
    int pq = 0;
    // A PqBr of 100 at Bzf 4 gives a side of 25. If this step fails, pq stays 0 and no point can
    // pass the strict tests in gridSquareAt.
    vb::ignoreErrors([&] { pq = vb::CLng(double(float(map.PqBr) / map.Bzf)); });
    return pq;
}

}  // namespace

void Draw_GridSquareArea(float X, float Y)
{
    forms::Map& map = *::Map;
    gdi::Surface& surface = map.surface();
    surface.Line(map.XCross, map.YCross, map.XDrag, map.YDrag, surface.ForeColor(), gdi::LineBox::B);
    surface.Line(map.XCross, map.YCross, X, Y, surface.ForeColor(), gdi::LineBox::B);
    // Kept as the end point just drawn, because the next call must retrace exactly this outline to
    // erase it.
    map.XDrag = X;
    map.YDrag = Y;
    map.update();
}

bool Show_GridSquareLabel(float X, float Y)
{
    forms::Map& map = *::Map;
    if (::frmMDI->mnuRasterAktiv->Tag == QLatin1String("0"))
        return true;
    // Without drawn squares the label keeps its state.
    if (arrRegion2.empty())
        return false;
    const GridSquareCell* under = gridSquareAt(X, Y);
    const int pq = drawnSquareSide();
    QLabel* label = map.lblPLQ;
    if (!under) {
        label->hide();
        return true;
    }
    if (!label->isHidden() && label->text() == under->Label)
        return false;
    label->setText(under->Label);
    // Sized before the move, since centring needs the new text's width: corner 100, side 40 and
    // width 20 give a left edge of 110.
    label->adjustSize();
    label->move(vb::CLng(under->X + (pq - label->width()) / 2.0), vb::CLng(under->Y + (pq - label->height()) / 2.0));
    label->show();
    return false;
}

bool Show_ActiveSquareLabel(double X, double Y)
{
    const forms::Map& map = *::Map;
    if (map.Planqadr <= 0 || map.Lesezeichen.isEmpty())
        return false;
    const GridSquareCell* under = gridSquareAt(X, Y);
    if (!under || under->Bookmark != map.Lesezeichen)
        return false;
    // The result is ignored because the call can leave the label untouched; its visibility and
    // geometry decide instead.
    Show_GridSquareLabel(float(X), float(Y));
    const QLabel* label = map.lblPLQ;
    return !label->isHidden() && label->geometry().contains(vb::CLng(X), vb::CLng(Y));
}

GridSquareCell* gridSquareAt(double X, double Y)
{
    const int pq = drawnSquareSide();
    // Every record is a drawn square, also one whose corner lies at (0, 0).
    for (GridSquareCell& cell : arrRegion2)
        if (cell.X < X && X < cell.X + pq && cell.Y < Y && Y < cell.Y + pq)
            return &cell;
    return nullptr;
}

}  // namespace mapview
