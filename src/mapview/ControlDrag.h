// Dragging the map window's own controls (the text box, the picture, the
// reference point, the frame label and its handles, the scale bar): one drag
// at a time, owned by the map window.
//
// A press handler arms the drag before it changes anything, then begins it.
// While it lasts the drawing area holds the mouse (a pressed control often
// hides itself, and a hidden widget loses Qt's implicit grab), a dotted
// outline of the source's size follows the pointer over the screen, and
// moves go to Map.Form_DragOver over the drawing area or to the main
// window's MDIForm_DragOver over its free background. The release drops on
// the topmost control under the pointer that has a drop handler and takes
// that source, else on the map (Map.Form_DragDrop). Esc, a release anywhere
// else, a lost grab or a drop target that refuses the source put back what
// the controls had at the arming and write nothing.
#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace forms {
class Map;
}

namespace mapview {

class ControlDrag : public QObject {
public:
    explicit ControlDrag(forms::Map& map);
    ~ControlDrag() override;

    // Notes what the source, the frame label and the handles have now, for
    // a cancel. The press handler calls it before it moves, hides or resizes
    // any of them (the group frame of the marked entries).
    void arm(QWidget* source);
    // Starts the drag of the source, armed now unless the last arming was
    // for it. grab: where the pointer holds the source, in window pixels
    // from its top-left corner; handle: the handle's index for a handle.
    void begin(QWidget* source, QPointF grab, int handle = -1);

    bool active() const { return source_ != nullptr; }
    // How many drags ended in a drop on a control or the map (not put back).
    unsigned dropsLanded() const { return drops_; }
    // The top-left corner the source of the last drag had when it began: the
    // release less the grab less this is the pointer's travel, whatever a
    // redraw on the way did to the source's place.
    QPointF startCorner() const { return start_; }
    QWidget* source() const { return source_; }
    // The outline shown now, in the drawing area's pixels; empty when none.
    QRect outline() const { return outline_; }

    // A control with a drop handler: a release over it (visible and
    // enabled, topmost among these) drops there when `takes` accepts the
    // source; (x, y) are pixels from the control's top-left corner.
    using Takes = std::function<bool(const QWidget* source)>;
    using DropHandler = std::function<void(QWidget* source, float x, float y)>;
    void addDropTarget(QWidget* control, Takes takes, DropHandler drop);

    // The pointer moved or was let go at a screen position.
    void moveTo(QPointF global);
    void releaseAt(QPointF global);
    // Puts everything back as it was at the arming; writes nothing.
    void cancel();
    // Ends the drag where it stands (the source's entry is gone).
    void finish();
    // Gives the mouse back (before a question is asked); moves and the
    // release no longer reach the drag.
    void releaseGrab();
    // A cancel when the mouse went elsewhere: nothing to wait for.
    void cancelLost();

    // The outline, painted over the screen image.
    void paint(QPainter& painter) const;

    // What removes the live feedback drawn into the map's picture so far (a
    // not-xor outline): run by a cancel, dropped by a drop, whose redraw
    // replaces the picture.
    void setFeedbackUndo(std::function<void()> undo) { feedbackUndo_ = std::move(undo); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether a key sent to this receiver goes to the map's own window.
    bool forDragWindow(const QObject* receiver) const;

private:
    struct Saved {
        QWidget* control = nullptr;
        QRect geometry;
        bool visible = false;
        bool enabled = true;
        bool focused = false;
        int pointer = 0;
        QString tag;
        QString text;  // the text box only
        int frameStyle = 0;
        float left = 0, top = 0, width = 0, height = 0;  // single precision
    };
    enum class Over { DrawingArea, Background, Elsewhere };

    Over over(QPoint global, QPoint& local) const;
    void save(QWidget* control);
    void putBack();
    void stop();
    void lost();
    void cancelDrag(bool mouseGone);
    void showOutline(QRect r);

    // Map.XCross/YCross at the arming: the press on a control and the drop
    // use them for the control's corner and the move's displacement, but
    // they are the insertion point of new entries, the user's last click on
    // the map, which a drag does not move.
    void restoreInsertionPoint();
    QPoint insertion_;

    forms::Map& m_;
    QWidget* armed_ = nullptr;
    QWidget* source_ = nullptr;
    unsigned drops_ = 0;
    QPointF grab_;
    QPointF start_;
    bool grabbing_ = false;
    bool draining_ = false;  // over, waiting for the button's release
    int overState_ = -1;  // the drag-over state last given: 0 entering, 2 over
    QRect outline_;
    std::vector<Saved> saved_;
    std::function<void()> feedbackUndo_;
    void undoFeedback();
    struct Target {
        QWidget* control;
        Takes takes;
        DropHandler drop;
    };
    std::vector<Target> targets_;
};

// A press on the control of a marked entry (Typ 100 or more) takes the
// group along: Check_Markierte stretches the control over it, and the grab
// offset Map.XDrag/YDrag keeps the pointer's place on the map, so the group
// moves by the pointer's travel.
void takeMarkedGroup(forms::Map& map, QWidget* control);

// The name a drop or drag-over dispatches on: a control array's element
// by the array's name ("lblHandle").
QString dragName(const QWidget* control);

// Where a dropped control puts its entry: the window point the redraw draws
// the active entry at, plus the travel from the control's corner when the
// drag began to `corner` (its new corner), so the entry moves by the
// pointer's travel even where the control did not stand on it. A group frame of
// marked entries keeps `corner` (DragDrop.cpp).
QPointF movedEntryCorner(const QWidget* control, QPointF corner);

// The map window's controls that take drops (DragDrop.cpp): the text box
// takes itself and the reference point, the picture itself and the frame
// label of a figure, the reference point itself.
void addDropTargets(forms::Map& map);

}  // namespace mapview
