// The mouse events of the map window's entry controls (the handles, the
// frame label, the grid-square label, the picture, the reference point, the
// scale-bar box) become their handlers with the original's arguments: Button
// and Shift as masks, X and Y pixels from the control's corner. A press on the frame
// label in automatic drag mode starts its drag at once, without its press
// handler. The controls keep their events: none reaches the map beneath,
// except the moves over the grid-square label.
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/TextBox.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/MouseArguments.h"

#include <QMouseEvent>

namespace mapview {

namespace {

class EntryControlEvents : public QObject {
public:
    explicit EntryControlEvents(forms::Map& map) : QObject(&map), m_(map) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        // The grid-square label has no move handler: the map's own move
        // handler places and hides it, also while the pointer is over it.
        if (type == QEvent::MouseMove && watched == m_.lblPLQ)
            return false;
        const auto* e = static_cast<QMouseEvent*>(event);
        const Qt::MouseButtons held = type == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button());
        const int button = ui::vbButtons(held);
        const int shift = ui::vbShift(e->modifiers());
        // Where the pointer is on the control now: the map window's
        // activation by this very press may have redrawn the view and moved
        // the control (it follows its entry) after the event was addressed.
        QPointF at = e->position();
        if (auto* control = qobject_cast<QWidget*>(watched))
            at = control->mapFromGlobal(e->globalPosition());
        const float x = float(at.x());
        const float y = float(at.y());
        // A handler's failure goes no further than its event.
        vb::ignoreErrors([&] { dispatch(watched, type, button, shift, x, y); });
        return true;
    }

private:
    void dispatch(QObject* w, QEvent::Type type, int button, int shift, float x, float y)
    {
        forms::Map& m = m_;
        const bool press = type == QEvent::MouseButtonPress;
        const bool move = type == QEvent::MouseMove;
        const bool release = type == QEvent::MouseButtonRelease;
        const bool dbl = type == QEvent::MouseButtonDblClick;
        for (int i = 0; i < int(m.lblHandle.size()); ++i) {
            if (w != m.lblHandle[size_t(i)])
                continue;
            if (press)
                m.lblHandle_MouseDown(i, button, shift, x, y);
            else if (move)
                m.lblHandle_MouseMove(i, button, shift, x, y);
            return;
        }
        if (w == m.lblShape) {
            if (press && dragMode(m.lblShape) == 1) {
                // Automatic: the drag starts where the label is held.
                if (mapview::takeStaleControl(m, m.lblShape))
                    return;
                m.XDrag = x;
                m.YDrag = y;
                m.drag().begin(m.lblShape, QPointF(x, y));
            } else if (press) {
                m.lblShape_MouseDown(button, shift, x, y);
            } else if (move) {
                m.lblShape_MouseMove(button, shift, x, y);
            } else if (release) {
                m.lblShape_MouseUp(button, shift, x, y);
            } else if (dbl) {
                m.lblShape_DblClick();
            }
        } else if (w == m.lblPLQ) {
            if (press)
                m.lblPLQ_MouseDown(button, shift, x, y);
        } else if (w == m.imgBild) {
            if (press)
                m.imgBild_MouseDown(button, shift, x, y);
            else if (move)
                m.imgBild_MouseMove(button, shift, x, y);
            else if (dbl)
                m.imgBild_DblClick();
        } else if (w == m.pic) {
            if (press)
                m.pic_MouseDown(button, shift, x, y);
            else if (move)
                m.pic_MouseMove(button, shift, x, y);
            else if (release)
                m.pic_MouseUp(button, shift, x, y);
        } else if (w == m.imgRfLine) {
            if (press)
                m.imgRfLine_MouseDown(button, shift, x, y);
            else if (move)
                m.imgRfLine_MouseMove(button, shift, x, y);
            else if (release)
                m.imgRfLine_MouseUp(button, shift, x, y);
        }
    }

    forms::Map& m_;
};

}  // namespace

void wireEntryControls(forms::Map& map)
{
    auto* events = new EntryControlEvents(map);
    QList<QWidget*> controls{map.lblShape, map.imgBild, map.imgRfLine, map.pic};
    for (QLabel* handle : map.lblHandle)
        controls.append(handle);
    for (QWidget* control : controls) {
        // Moves without a button held reach them too (their hints).
        control->setMouseTracking(true);
        control->installEventFilter(events);
    }
    map.lblPLQ->installEventFilter(events);
}

}  // namespace mapview
