// The map window's mouse movement: one fixed order of tests on every
// movement over the drawing area; the first test that claims the movement
// decides, and most branches end the handler. Nothing here changes a stored
// entry: it is feedback (hints, pointer, read-out, scrolling, labels).
#include "analysis/Measuring.h"
#include "coordinates/CalFile.h"
#include "coordinates/GridValues.h"
#include "document/EntryDatabase.h"
#include "entries/LinesAreas.h"
#include "exchange/NotePad.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarButtons.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/GridSquareFeedback.h"
#include "common/LineControl.h"
#include "mapview/Map.h"
#include "mapview/MapHints.h"
#include "mapview/PositionReadout.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MouseArguments.h"
#include "platform/ui/MousePointer.h"

#include <QAction>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace mapview {

namespace {

// Dragging the view with a button held, while the read-out is not in
// pixels: the left button scrolls by one unit of the scroll bar, the middle
// one by ten, and so does any button once the pointer has left the window.
// The first three movements after a press do not scroll. Returns true when
// it scrolled, which ends the handler; `step` tells the read-out whether a
// drag step was set.
bool dragView(forms::Map& map, int Button, float X, float Y, int& step)
{
    step = 0;
    switch (Button) {
    case 0:
    case 2:
        return false;
    case 1:
        step = 1;
        Show_MapHint(u"Scr1");
        break;
    case 4:
        step = 10;
        Show_MapHint(u"Scr4");
        break;
    default:
        break;
    }
    if (map.nDragMoves < 3) {
        ++map.nDragMoves;
        return false;
    }
    // One bar per movement, the horizontal one first. The direction is taken
    // against the position of the last step (Map.ShapeX, ShapeY), which other
    // code also uses as scratch.
    struct Axis {
        QScrollBar* bar;
        float pointer;
        int& last;
        int extent;
    };
    const Axis axes[] = {{map.HScroller, X, map.ShapeX, map.width()}, {map.VScroller, Y, map.ShapeY, map.height()}};
    for (const Axis& axis : axes) {
        if (axis.bar->isHidden())
            continue;
        const int value = axis.bar->value();
        int next = value;
        if (axis.pointer > float(axis.last) && value < 100) {
            if (axis.pointer > float(axis.extent))
                step = 10;
            next = std::min(value + step, 100);
        } else if (axis.pointer < float(axis.last) && value > 0) {
            if (axis.pointer < 0)
                step = 10;
            next = std::max(value - step, 0);
        } else {
            continue;
        }
        // The bar's change handler moves the view at once.
        axis.bar->setValue(next);
        map.surface().setAutoRedraw(false);
        axis.last = vb::CLng(double(axis.pointer));
        return true;
    }
    return false;
}

// The table button is shown pressed again once the pointer left the
// toolbar for the map.
void restoreTableButton()
{
    if (mainwindow::toolbarTag() != QLatin1String("On"))
        return;
    QAction* button = mainwindow::toolbarButton(QStringLiteral("Tbl"));
    if (!button || mainwindow::buttonTag(button) != QLatin1String("On"))
        return;
    button->setCheckable(true);
    button->setChecked(true);
    mainwindow::setToolbarTag(QString());
}

// The margin inside the window where the rubber band scrolls the view.
constexpr int kEdgeMargin = 50;

// A freehand stroke (the left button held) while a line or area is drawn:
// the path is drawn as it grows and a vertex is stored where its direction
// changes. arrBezier(1) is the start of the segment being drawn, (2) its
// end; nBezier 1 means the press set the start and no segment exists yet.
// Movements under 12 pixels from the segment's end are ignored, so the
// shake of a hand stores nothing, and a straight stroke stores no point
// between its ends.
void freehandMove(forms::Map& m, int shift, float x, float y)
{
    std::vector<QPoint>& points = entries::arrBezier;
    if (entries::nBezier != 1 && entries::nBezier != 2)
        return;
    if (points.size() < 3)
        points.resize(11);
    const QPoint pointer(vb::CLng(double(x)), vb::CLng(double(y)));
    const auto store = [&] {
        m.MapLine(points[1].x(), points[1].y(), pointer.x(), pointer.y());
        m.update();
        m.XCross = vb::CInt(double(x));
        m.YCross = vb::CInt(double(y));
        // The vertex input moves the Bézier start to the vertex it stored;
        // the stroke's segment is kept, or every later movement would count
        // as a bend.
        const QPoint start = points[1];
        const QPoint end = points[2];
        entries::Poly_Eingabe(shift, m.XCross, m.YCross);
        if (points.size() >= 3) {
            points[1] = start;
            points[2] = end;
        }
    };
    if (entries::nBezier == 1) {
        if (x == float(points[1].x()) && y == float(points[1].y()))
            return;
        points[2] = pointer;
        entries::nBezier = 2;
        store();
        return;
    }
    const QPoint end = points[2];
    const float dy = y - float(end.y()) + 0.1f;
    const float dx = x - float(end.x()) + 0.1f;
    if (std::abs(dx) + std::abs(dy) < 12)
        return;
    const float ddy = float(end.y() - points[1].y()) + 0.1f;
    const float ddx = float(end.x() - points[1].x()) + 0.1f;
    // The 0.1 keeps the divisors away from zero.
    const float newSlope = dy / dx;
    const float segmentSlope = ddy / ddx;
    if (std::floor(newSlope * 10) == std::floor(segmentSlope * 10)) {
        m.MapLine(points[1].x(), points[1].y(), pointer.x(), pointer.y());
        m.update();
        points[2] = pointer;
        return;
    }
    points[1] = end;
    points[2] = pointer;
    entries::nBezier = 2;
    store();
    m.Line1->setPoints(x, y, m.Line1->X2, m.Line1->Y2);
    m.Line1->hide();
}

// One step of the view towards an edge (delta +1 or -1 on the bar). The
// band's fixed end stays on its map point, its pointer end moves with the
// map. The bar's change handler moves the view at once.
void edgeStep(forms::Map& m, bool across, int delta)
{
    QScrollBar* bar = across ? m.HScroller : m.VScroller;
    mapview::LineControl& band = *m.Line1;
    float x1 = band.X1, y1 = band.Y1, x2 = band.X2, y2 = band.Y2;
    float& fixed = across ? x1 : y1;
    float& moving = across ? x2 : y2;
    const int oldOffset = across ? m.SX : m.SY;
    const int fixedOnMap = vb::CLng(double(oldOffset) + double(fixed) * double(m.Bzf));
    (across ? m.ShapeX : m.ShapeY) = fixedOnMap;
    bar->setValue(bar->value() + delta);
    const int newOffset = across ? m.SX : m.SY;
    fixed = float(double(fixedOnMap - newOffset) / double(m.Bzf));
    moving -= float(double(newOffset - oldOffset) / double(m.Bzf));
    band.setPoints(x1, y1, x2, y2);
    band.show();
}

// Without the left button the rubber band runs from the last vertex to the
// pointer; near an edge of the window the view scrolls one step with it.
// The pointer has to move for the next step.
void rubberBandMove(forms::Map& m, float x, float y)
{
    m.Line1->setPoints(m.Line1->X1, m.Line1->Y1, x, y);
    if (entries::nFigDrawState < 1)
        return;
    m.Line1->show();
    const struct {
        bool across;
        float pointer;
        int extent;
    } axes[] = {{true, x, m.width()}, {false, y, m.height()}};
    for (const auto& axis : axes) {
        QScrollBar* bar = axis.across ? m.HScroller : m.VScroller;
        if (bar->isHidden())
            continue;
        if (axis.pointer > float(axis.extent - kEdgeMargin)) {
            if (bar->value() < bar->maximum())
                edgeStep(m, axis.across, 1);
        } else if (axis.pointer < float(kEdgeMargin) && bar->value() > bar->minimum()) {
            edgeStep(m, axis.across, -1);
        }
    }
}

// While a line or area is drawn the movement is its feedback.
void drawingMove(int button, int shift, float x, float y)
{
    forms::Map& m = *::Map;
    if (button == 1)
        freehandMove(m, shift, x, y);
    else
        rubberBandMove(m, x, y);
}

}  // namespace

}  // namespace mapview

namespace forms {

void Map::Form_MouseMove(int Button, int Shift, float X, float Y)
{
    using namespace mapview;
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    vb::Steps steps(104, ui::vbOKCancel + ui::vbExclamation);
    steps.withText([](const vb::VbError& error) {
        strMsg = vb::errorReportText(error);
        return strMsg;
    });
    // A step that claims the movement sets `end` before its work, so the
    // handler ends after it even when the work fails.
    bool end = false;
    const auto step = [&](const std::function<void()>& statement) { return steps(statement) && !end; };

    // Pending resize.
    if (!step([&] {
            if (!NeuSize) {
                NeuSize = true;
                Form_Resize();
                NeuSize = true;
            }
        }))
        return;
    // Magnifier.
    if (!step([&] {
            if (Lupe) {
                end = true;
                Show_MapHint(u"L");
            }
        }))
        return;
    // The step of the scroll bars, which continuous scrolling doubles.
    if (!step([&] {
            if (VScroller->singleStep() > 1)
                VScroller->setSingleStep(1);
        }))
        return;
    if (!step([&] {
            if (HScroller->singleStep() > 1)
                HScroller->setSingleStep(1);
        }))
        return;
    if (!step([] { ::frmMDI->HelpContextID = 25; }))
        return;
    // The grid after the calibration tool ran.
    bool reload = false;
    if (!step([&] { reload = Tag == QLatin1String("Grid"); }))
        return;
    if (reload) {
        if (!step([] { Load_CalFile(); }) || !step([&] { Tag.clear(); }) || !step([] { Redraw_Map(); }))
            return;
    }
    // The grid-square window owns the pointer.
    if (!step([&] {
            if (!::frmMDI->Rasterfrm())
                return;
            end = true;
            if (::frmRaster->Tag == QLatin1String("1"))
                Draw_GridSquareArea(X, Y);
            else
                ::frmRaster->raise();
        }))
        return;
    // The reference-line window shows the foot-point marker.
    if (!step([&] {
            if (::frmMDI->RfLinefrm() && imgRfLine->isHidden())
                imgRfLine->show();
        }))
        return;
    if (!step([&] { ui::setMousePointer(this, ui::vbDefault); }))
        return;
    // Drawing state: while a line or area is drawn the movement is its
    // feedback.
    if (!step([&] {
            const int drawing = ::frmMDI->PolyDraw;
            if (drawing == 1 || drawing == 2) {
                end = true;
                drawingMove(Button, Shift, X, Y);
            } else if (drawing == 12) {
                dao::Recordset& rs = doc::rsMapData;
                const int xmap = vb::CInt(rs.Fields(QStringLiteral("Xmap")).Value().toDouble());
                const int ymap = vb::CInt(rs.Fields(QStringLiteral("Ymap")).Value().toDouble());
                analysis::Mass_Platzhalter(xmap, ymap, vb::CInt(double(X)), vb::CInt(double(Y)));
            }
        }))
        return;
    // The in-place controls of the active entry (the text box not while
    // vertices are edited).
    if (!step([&] {
            if (PolyAkt || Text2->isHidden())
                return;
            end = true;
            Show_MapHint(Text2->toPlainText().isEmpty() ? u"Tx2" : u"Tx1");
        }))
        return;
    if (!step([&] {
            if (imgBild->isHidden())
                return;
            end = true;
            Show_MapHint(u"Bld");
        }))
        return;
    // The toolbar's magnifier button; failures here are ignored.
    vb::ignoreErrors([&] {
        if (mainwindow::magnifierOn()) {
            end = true;
            Show_MapHint(u"Lp");
        }
    });
    if (end)
        return;
    // Tool windows that own the pointer.
    if (!step([&] {
            if (!::frmMDI->frmMassShow())
                return;
            end = true;
            if (Show_MapHint(u"Mß"))
                ui::setMousePointer(pic, ui::vbDefault);
        }))
        return;
    if (!step([&] {
            if (exchange::currentNotePad() && bar->Tag != u"Dc") {
                end = true;
                Show_MapHint(u"Dc");
            }
        }))
        return;
    // The entry under the pointer.
    if (!step([&] {
            XDrag = X;
            YDrag = Y;
        }))
        return;
    // The active grid square's label lies above every entry drawn under it:
    // there the pointer is the label's, as beside the entries.
    bool onLabel = false;
    vb::ignoreErrors([&] { onLabel = Show_ActiveSquareLabel(X, Y); });
    bool overEntry = false;
    if (!onLabel && !step([&] { overEntry = arrRegion.overEntries(vb::CLng(double(X)), vb::CLng(double(Y))); }))
        return;
    if (overEntry) {
        end = true;
        step([&] { Show_EntryHint(Shift); });
        step([&] {
                ui::setMouseIcon(this, ui::resourceCursor(107));
                ui::setMousePointer(this, ui::vbCustom);
            });
        return;
    }
    if (!step([&] { ui::setMousePointer(this, ui::vbDefault); }))
        return;
    if (!step([&] {
            if (PolyAkt) {
                end = true;
                Show_PolygonHint();
            }
        }))
        return;
    // Position read-out, and dragging the view when it is not in pixels.
    if (!step([&] {
            using coordinates::nPosEinheit;
            if (nPosEinheit == 0) {
                Show_PixelPosition(X, Y);
                return;
            }
            int dragStep = 0;
            if (dragView(*this, Button, X, Y, dragStep)) {
                end = true;
                return;
            }
            if (nPosEinheit == 1)
                Show_MapUnitPosition(X, Y);
            else if (nPosEinheit == 3 && dragStep == 0 && Show_GridPosition(X, Y))
                end = true;
        }))
        return;
    // The grid-square label; failures inside are ignored.
    if (Planqadr > 0) {
        bool labelEnds = false;
        vb::ignoreErrors([&] { labelEnds = Show_GridSquareLabel(X, Y); });
        if (labelEnds)
            return;
    }
    vb::ignoreErrors([] { restoreTableButton(); });
}

void Map::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    Form_MouseMove(ui::vbButtons(event->buttons()), ui::vbShift(event->modifiers()), float(at.x()), float(at.y()));
}

}  // namespace forms
