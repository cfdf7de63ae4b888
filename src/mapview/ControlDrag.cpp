#include "mapview/ControlDrag.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/MarkedGroup.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "mapview/MapFocus.h"
#include "mapview/TextBox.h"
#include "platform/ui/MousePointer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace mapview {

namespace {

// The tag of the controls that have one.
QString* tagOf(forms::Map& m, QWidget* w)
{
    if (w == m.Text2)
        return &m.Text2->Tag;
    if (w == m.lblShape)
        return &m.lblShape->Tag;
    if (w == m.imgBild)
        return &m.imgBild->Tag;
    if (w == m.pic)
        return &m.pic->Tag;
    return nullptr;
}

int R(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

QString dragName(const QWidget* control)
{
    const QString name = control->objectName();
    return name.startsWith(QLatin1String("lblHandle")) ? QStringLiteral("lblHandle") : name;
}

void takeMarkedGroup(forms::Map& map, QWidget* control)
{
    if (!doc::typMarked(entries::int16Of(doc::rsMapData.Fields("Typ").Value())))
        return;
    const QPoint before = control->pos();
    entries::Check_Markierte(control);
    map.XDrag += float(before.x() - control->x());
    map.YDrag += float(before.y() - control->y());
}

ControlDrag::ControlDrag(forms::Map& map) : m_(map) {}

ControlDrag::~ControlDrag()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void ControlDrag::save(QWidget* control)
{
    if (!control)
        return;
    for (const Saved& s : saved_)
        if (s.control == control)
            return;
    Saved s;
    s.control = control;
    s.geometry = control->geometry();
    s.visible = !control->isHidden();
    s.enabled = control->isEnabled();
    s.focused = control->hasFocus();
    s.pointer = ui::mousePointer(control);
    if (const QString* tag = tagOf(m_, control))
        s.tag = *tag;
    if (control == m_.Text2)
        s.text = boxText(m_.Text2);
    if (const auto* frame = qobject_cast<const QFrame*>(control))
        s.frameStyle = frame->frameStyle();
    const ControlPlace place = placeOf(control);
    s.left = place.Left;
    s.top = place.Top;
    s.width = place.Width;
    s.height = place.Height;
    saved_.push_back(s);
}

void ControlDrag::arm(QWidget* source)
{
    saved_.clear();
    entries::forgetGroupFrame();
    armed_ = source;
    insertion_ = QPoint(m_.XCross, m_.YCross);
    save(source);
    save(m_.lblShape);
    for (QLabel* handle : m_.lblHandle)
        save(handle);
}

void ControlDrag::begin(QWidget* source, QPointF grab, int handle)
{
    if (active())
        cancel();
    if (armed_ != source)
        arm(source);
    armed_ = nullptr;
    // A drag lasts while a button is held; without one it could never end.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        putBack();
        saved_.clear();
        restoreInsertionPoint();
        return;
    }
    draining_ = false;
    feedbackUndo_ = nullptr;
    source_ = source;
    grab_ = grab;
    start_ = QPointF(leftOf(source), topOf(source));
    if (handle >= 0)
        m_.HandleNr = handle;
    overState_ = -1;
    // Until the drop or the cancel every move and the release come here,
    // wherever the pointer goes.
    if (!grabbing_) {
        m_.grabMouse(source->cursor());
        grabbing_ = true;
        qApp->installEventFilter(this);
    }
    showOutline(source->geometry());
}

void ControlDrag::addDropTarget(QWidget* control, Takes takes, DropHandler drop)
{
    targets_.push_back(Target{control, std::move(takes), std::move(drop)});
}

// Over the map's own drawing area (not its scroll bars, not covered by
// another window), over the main window's free background, or elsewhere
// (another child or top-level window, a menu, outside the program).
ControlDrag::Over ControlDrag::over(QPoint global, QPoint& local) const
{
    forms::frmMDI& mdi = *::frmMDI;
    const QWidget* top = QApplication::topLevelAt(global);
    if (top && top != &mdi)
        return Over::Elsewhere;
    const QWidget* area = mdi.mdiArea->viewport();
    const QPoint inArea = area->mapFromGlobal(global);
    if (!area->rect().contains(inArea))
        return Over::Elsewhere;
    const QList<QMdiSubWindow*> windows = mdi.mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QMdiSubWindow* window = *it;
        if (!window->isVisible() || !window->geometry().contains(inArea))
            continue;
        if (window != m_.parentWidget())
            return Over::Elsewhere;
        local = m_.mapFromGlobal(global);
        if (!m_.rect().contains(local))
            return Over::Elsewhere;  // the window's frame
        for (const QWidget* bar : {static_cast<QWidget*>(m_.HScroller), static_cast<QWidget*>(m_.VScroller)})
            if (!bar->isHidden() && bar->geometry().contains(local))
                return Over::Elsewhere;
        return Over::DrawingArea;
    }
    return Over::Background;
}

void ControlDrag::moveTo(QPointF global)
{
    if (!active())
        return;
    if (QWidget::mouseGrabber() != &m_) {
        cancelLost();
        return;
    }
    const QPointF at = m_.mapFromGlobal(global);
    showOutline(QRect(QPoint(R(at.x() - grab_.x()), R(at.y() - grab_.y())), source_->size()));
    QPoint local;
    switch (over(global.toPoint(), local)) {
    case Over::DrawingArea: {
        const int state = overState_ < 0 ? 0 : 2;
        overState_ = 2;
        m_.Form_DragOver(source_, float(at.x()), float(at.y()), state);
        break;
    }
    case Over::Background: {
        if (overState_ >= 0)
            m_.Form_DragOver(source_, float(at.x()), float(at.y()), 1);
        overState_ = -1;
        const QPointF inMain = ::frmMDI->mapFromGlobal(global);
        // It may end the drag.
        ::frmMDI->MDIForm_DragOver(source_, float(inMain.x()), float(inMain.y()), 2);
        break;
    }
    case Over::Elsewhere:
        if (overState_ >= 0)
            m_.Form_DragOver(source_, float(at.x()), float(at.y()), 1);
        overState_ = -1;
        break;
    }
}

void ControlDrag::releaseAt(QPointF global)
{
    if (!active())
        return;
    QWidget* source = source_;
    QPoint local;
    if (over(global.toPoint(), local) != Over::DrawingArea) {
        cancel();
        return;
    }
    const QPointF at = m_.mapFromGlobal(global);
    // The topmost control there that takes drops, else the map itself.
    const Target* target = nullptr;
    const QObjectList& children = m_.children();
    for (auto it = children.crbegin(); it != children.crend() && !target; ++it)
        for (const Target& t : targets_)
            if (t.control == *it && t.control->isVisible() && t.control->isEnabled() &&
                t.control->geometry().contains(local))
                target = &t;
    stop();
    // A drop that leaves every row as it was (a click on an entry, a frame or
    // a handle, a drag back to where it began) keeps the undo of before.
    doc::UndoOfferScope undo;
    if (target && !target->takes(source)) {
        undoFeedback();
        putBack();
    } else if (target) {
        feedbackUndo_ = nullptr;
        ++drops_;
        target->drop(source, float(at.x() - target->control->x()), float(at.y() - target->control->y()));
    } else {
        feedbackUndo_ = nullptr;
        ++drops_;
        m_.Form_DragDrop(source, float(at.x()), float(at.y()));
    }
    entries::forgetGroupFrame();
    saved_.clear();
    restoreInsertionPoint();
}

void ControlDrag::restoreInsertionPoint()
{
    m_.XCross = insertion_.x();
    m_.YCross = insertion_.y();
}

void ControlDrag::cancel()
{
    cancelDrag(false);
}

void ControlDrag::cancelLost()
{
    cancelDrag(true);
}

void ControlDrag::cancelDrag(bool mouseGone)
{
    if (!active())
        return;
    if (mouseGone) {
        source_ = nullptr;
        releaseGrab();
    } else {
        stop();
    }
    undoFeedback();
    putBack();
    saved_.clear();
    restoreInsertionPoint();
}

void ControlDrag::undoFeedback()
{
    std::function<void()> undo = std::move(feedbackUndo_);
    feedbackUndo_ = nullptr;
    if (undo)
        undo();
}

void ControlDrag::finish()
{
    if (!active())
        return;
    stop();
    feedbackUndo_ = nullptr;
    entries::forgetGroupFrame();
    saved_.clear();
    restoreInsertionPoint();
}

void ControlDrag::releaseGrab()
{
    qApp->removeEventFilter(this);
    if (grabbing_ && QWidget::mouseGrabber() == &m_)
        m_.releaseMouse();
    grabbing_ = false;
    draining_ = false;
    showOutline(QRect());
}

// The drag is over. While its button is still held (a drag ended by Esc or
// a question) the drawing area keeps the mouse until the release, which
// then reaches no control: the box that took the press would take it as a
// release of its own and pop up its menu.
void ControlDrag::stop()
{
    source_ = nullptr;
    overState_ = -1;
    showOutline(QRect());
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        releaseGrab();
        return;
    }
    if (!grabbing_) {
        m_.grabMouse();
        grabbing_ = true;
        qApp->installEventFilter(this);
    }
    draining_ = true;
}

// The controls get back what they had at the arming, the text box its
// text; the group frame laid over the source is forgotten.
void ControlDrag::putBack()
{
    for (const Saved& s : saved_) {
        QWidget* w = s.control;
        if (w == m_.Text2 && boxText(m_.Text2) != s.text)
            setBoxText(m_.Text2, s.text);
        if (QString* tag = tagOf(m_, w))
            *tag = s.tag;
        w->setGeometry(s.geometry);
        setLeft(w, s.left);
        setTop(w, s.top);
        setWidth(w, s.width);
        setHeight(w, s.height);
        if (auto* frame = qobject_cast<QFrame*>(w))
            frame->setFrameStyle(s.frameStyle);
        ui::setMousePointer(w, s.pointer);
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
        if (s.focused && s.visible)
            w->setFocus();
    }
    entries::forgetGroupFrame();
}

void ControlDrag::showOutline(QRect r)
{
    if (r == outline_)
        return;
    const QRect old = outline_;
    outline_ = r;
    if (!old.isEmpty())
        m_.update(old);
    if (!r.isEmpty())
        m_.update(r);
}

void ControlDrag::paint(QPainter& painter) const
{
    if (outline_.isEmpty())
        return;
    // Black dots on white, seen on any map.
    const QRect r = outline_.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(r);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(r);
    painter.restore();
}

bool ControlDrag::forDragWindow(const QObject* receiver) const
{
    QWidget* own = m_.window();
    if (const auto* w = qobject_cast<const QWidget*>(receiver))
        return w->window() == own;
    if (const auto* handle = qobject_cast<const QWindow*>(receiver))
        return handle == own->windowHandle();
    return false;
}

bool ControlDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (!grabbing_ || (!active() && !draining_))
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationDeactivate ||
        ((type == QEvent::WindowDeactivate || type == QEvent::Hide) && (watched == m_.window() || watched == &m_))) {
        lost();
        return false;
    }
    if (type == QEvent::KeyPress) {
        // Esc ends the drag and goes no further: the window's keys never see
        // it. Esc meant for another window (a tool window holding the
        // keyboard) is that window's.
        if (!active() || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !forDragWindow(watched))
            return false;
        cancel();
        return true;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick)
        return false;
    if (watched != &m_) {
        // Another widget gets the mouse: the grab is lost.
        if (watched->isWidgetType() && QWidget::mouseGrabber() != &m_)
            lost();
        return false;
    }
    const auto* e = static_cast<QMouseEvent*>(event);
    if (draining_) {
        // Swallowed up to the release; a press (its release was lost) is the map's again.
        if (type == QEvent::MouseMove && e->buttons() != Qt::NoButton)
            return true;
        releaseGrab();
        return type != QEvent::MouseButtonPress;
    }
    // Another button pressed while dragging does nothing.
    if (type == QEvent::MouseButtonRelease)
        releaseAt(e->globalPosition());
    else if (type == QEvent::MouseMove && e->buttons() == Qt::NoButton)
        cancel();  // the release went elsewhere
    else if (type == QEvent::MouseMove)
        moveTo(e->globalPosition());
    return true;
}

// The mouse went elsewhere: a drag is put back, a finished one lets go.
void ControlDrag::lost()
{
    // A window being closed takes its drag along: put back, its handlers
    // would reach for the open map and load an empty one.
    if (!isTheOpenMap(m_)) {
        releaseGrab();
        return;
    }
    if (active())
        cancelLost();
    else
        releaseGrab();
}

}  // namespace mapview
