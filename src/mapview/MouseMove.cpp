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
#include <functional>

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

// While a line or area is drawn: with the left button held every movement
// is the next vertex (a freehand stroke); otherwise the rubber band follows
// the pointer from the last vertex once the entry has one.
void drawingMove(int button, int shift, float x, float y)
{
    forms::Map& m = *::Map;
    if (button == 1 && ::frmMDI->PolyNew) {
        m.XCross = vb::CInt(double(x));
        m.YCross = vb::CInt(double(y));
        int px = m.XCross, py = m.YCross;
        entries::Poly_Eingabe(shift, px, py);
        m.Line1->setPoints(x, y, x, y);
        return;
    }
    if (entries::nFigDrawState > 0 && m.Line1->isVisible())
        m.Line1->setPoints(m.Line1->X1, m.Line1->Y1, x, y);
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
            if (!::frmMDI->Rasterfrm)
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
            if (::frmMDI->RfLinefrm && imgRfLine->isHidden())
                imgRfLine->show();
        }))
        return;
    if (!step([&] { ui::setMousePointer(this, ui::vbDefault); }))
        return;
    // Drawing state: while a line or area is drawn the movement is its
    // feedback (which comes with the drawing of lines and areas).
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
            if (!::frmMDI->frmMassShow)
                return;
            end = true;
            if (Show_MapHint(u"Mß"))
                ui::setMousePointer(pic, ui::vbDefault);
        }))
        return;
    if (!step([&] {
            if (bTextWindow > 0 && bar->Tag != u"Dc") {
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
    bool overEntry = false;
    if (!step([&] { overEntry = arrRegion.overEntries(vb::CLng(double(X)), vb::CLng(double(Y))); }))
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
