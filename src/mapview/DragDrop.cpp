// Drops of the map window's controls: on the drawing area (Form_DragDrop,
// by the source's name) and on the text box (Text2_DragDrop). The drag
// itself, its outline and its cancel are ControlDrag's.
//
// Grab offsets are window pixels, so a control's new corner is the release
// point less Map.XDrag/YDrag. A text's entry moves by the box's travel from
// its own place, a marked group by its frame's: the box does not stand on
// its entry (activation puts it a few pixels up and left), and storing the
// box's corner would move the entry by that much with every drop.
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/Activation.h"
#include "entries/DropEntry.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/FigureEntry.h"
#include "entries/LinesAreas.h"
#include "entries/MarkedGroup.h"
#include "entries/MoveEntries.h"
#include "entries/PropertyWindows.h"
#include "entries/ReferencePoint.h"
#include "analysis/MeasureWindows.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "mapview/frmMoveObjects.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace mapview {

namespace {

QPoint whole(QPointF p)
{
    return QPoint(static_cast<int>(std::nearbyint(p.x())), static_cast<int>(std::nearbyint(p.y())));
}

// The entry of the text box dropped with its new corner: a single entry
// from its own place by the box's travel since `before`, then the box to
// that corner; a marked group by its frame (Drop_Eintrag takes the frame's
// travel from the corner it remembered).
void dropTextEntry(forms::Map& m, QPoint before, QPointF corner, vb::Steps& step)
{
    bool marked = false;
    step([&] {
        dao::Recordset rs = doc::rsMapData;
        rs.setBookmark(m.Lesezeichen);
        marked = doc::typMarked(entries::int16Of(rs.Fields("Typ").Value()));
    });
    if (marked) {
        // The box spanned the group: afterwards it is the active text's own
        // box again, moved with it, not a blank frame over the whole group.
        const std::optional<QRect> own = entries::ownPlaceAfterGroupMove(m.Text2, whole(corner));
        step([&] { entries::Drop_Eintrag(QStringLiteral("Text2"), float(corner.x()), float(corner.y())); });
        if (own)
            step([&] { m.Text2->setGeometry(*own); });
        return;
    }
    const QPointF own = Entry_WindowPoint(before) + (corner - QPointF(before));
    step([&] { entries::Drop_Eintrag(QStringLiteral("Text2"), float(own.x()), float(own.y())); });
    step([&] { m.Text2->move(whole(corner)); });
}

// Whether the active entry's kind (marks and hiding left aside) lies in [from, to].
bool activeKindIn(int from, int to)
{
    const std::optional<ActiveRowPlace> row = activeRowPlace();
    const int kind = row ? entries::activationKind(row->typ) : -1;
    return kind >= from && kind <= to;
}

}  // namespace

QPointF movedEntryCorner(const QWidget* control, QPointF corner)
{
    // The frame around a marked group moves the group by its own travel.
    if (entries::holdsGroupFrame(control))
        return corner;
    const QPointF travel = corner - ::Map->drag().startCorner();
    return QPointF(Entry_WindowPoint(whole(corner))) + travel;
}

namespace {

class Drop {
public:
    Drop(forms::Map& map, QWidget* source, float x, float y) : m_(map), source_(source), x_(x), y_(y)
    {
        step_.withTitle(QStringLiteral("Map - DragFehler")).withText([](const vb::VbError& e) {
            return QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(", ") + e.description();
        });
    }

    void run();

private:
    // The control's new corner: the release point less the grab offset.
    QPointF corner() const { return QPointF(x_ - m_.XDrag, y_ - m_.YDrag); }
    void handle();
    void scaleBar();
    // True when the drop moved all entries (the handler ends).
    bool textBox();
    // The move-objects window's drop: all entries by the control's new
    // corner, as the window's kind says.
    void moveAll(QPointF to);
    static bool moveObjectsOpen() { return ::frmMDI->MoveObjects() && ::frmMoveObjects.loaded(); }
    void picture();
    void figureFrame();
    void lineOrArea();
    void grid();
    bool referencePoint();
    void commonEnd();

    forms::Map& m_;
    QWidget* source_;
    const float x_, y_;
    // A failing step is reported with OK and the next one runs.
    vb::Steps step_{0, ui::vbOKOnly};
};

void Drop::run()
{
    const QString name = dragName(source_);
    if (name == QLatin1String("lblHandle")) {
        handle();
    } else if (name == QLatin1String("pic")) {
        scaleBar();
        return;
    } else if (name == QLatin1String("Text2")) {
        // With the move-objects window open the drop moves every entry.
        if (textBox())
            return;
    } else if (name == QLatin1String("imgBild")) {
        picture();
    } else if (name == QLatin1String("lblShape")) {
        // The frame label of a line or area moves the whole of it.
        if (m_.PolyAkt)
            lineOrArea();
        else
            figureFrame();
    } else if (name == QLatin1String("DBGrid1")) {
        grid();
    } else if (name == QLatin1String("imgRfLine")) {
        if (moveObjectsOpen()) {
            moveAll(corner());
            return;
        }
        if (!referencePoint())
            return;
    }
    commonEnd();
}

// A handle let go: the frame label's rectangle becomes the figure's.
void Drop::handle()
{
    const bool neu = m_.lblShape->Tag == QLatin1String("Neu");
    step_([&] {
        m_.lblShape->setEnabled(true);
        m_.lblShape->Tag = QStringLiteral("Change");
    });
    step_([&] {
        QLabel* h = m_.lblHandle.at(size_t(m_.HandleNr));
        h->setAutoFillBackground(true);
        h->setEnabled(true);
    });
    // A new frame has no row yet; resizing a figure can be undone.
    if (!neu && activeKindIn(20, 23))
        step_([] {
            int snapshot = 0;
            entries::Move_Eintrag(snapshot);
        });
    step_([] { entries::Set_Figur(); });
}

// The scale bar takes its new place; no redraw.
void Drop::scaleBar()
{
    step_([&] { m_.pic->move(whole(corner())); });
    step_([] {
        if (::frmMass.loaded())
            ::frmMass->MassLinie(4);
    });
}

bool Drop::textBox()
{
    forms::Map& m = m_;
    auto* box = m.Text2;
    QPoint before;
    step_([&] { before = box->pos(); });
    bool waiting = false;
    step_([&] { waiting = box->Tag == QLatin1String("Neu") || box->Tag == QLatin1String("Change"); });
    // A waiting text is stored first, where it was.
    if (waiting)
        step_([] { Store_TextBox(ClipboardText::Trimmed); });
    const QPointF to = corner();
    step_([&] { box->move(whole(to)); });
    if (moveObjectsOpen()) {
        moveAll(to);
        return true;
    }
    // A new text that could not be stored has no row: only its box moves.
    if (box->Tag != QLatin1String("Neu")) {
        dropTextEntry(m, before, to, step_);
        // The undo copy reopened the table, which took the box away.
        step_([&] { box->show(); });
    }
    step_([&] {
        box->setEnabled(true);
        if (!box->isHidden())
            box->setFocus();
    });
    return false;
}

void Drop::moveAll(QPointF to)
{
    forms::frmMoveObjects& w = *::frmMoveObjects;
    float a = 0, b = 0;
    short mode = 0;
    const double x = to.x(), y = to.y();
    auto mapX = [&] { return double(m_.Bzf) * x + m_.SX; };
    auto mapY = [&] { return double(m_.Bzf) * y + m_.SY; };
    bool ok = true;
    if (w.optFix->isChecked()) {
        a = float(x - m_.XCross);
        b = float(y - m_.YCross);
        mode = 1;
    } else if (w.optRel->isChecked()) {
        mode = 2;
        // The current row's distance from the fixed point on each axis; a
        // zero distance cannot be scaled, and then nothing moves (going on
        // would pull every entry onto the fixed point on that axis).
        ok = false;
        step_([&] {
            dao::Recordset& rs = doc::rsMapData;
            const double dx = rs.Fields("Xmap").Value().toDouble() - w.XFix;
            const double dy = rs.Fields("Ymap").Value().toDouble() - w.YFix;
            if (dx == 0 || dy == 0)
                throw vb::VbError(11, vb::errorText(11));
            a = float(100 * (mapX() - w.XFix) / dx);
            b = float(100 * (mapY() - w.YFix) / dy);
            ok = true;
        });
    } else if (w.optDreh->isChecked()) {
        a = float(mapX());
        b = float(mapY());
        mode = 3;
    }
    if (ok)
        step_([&] { w.btnBack->setEnabled(true); });
    step_([&] { m_.imgRfLine->hide(); });
    if (ok)
        step_([&] { entries::Move_Eintraege(a, b, mode); });
}

void Drop::picture()
{
    const bool group = entries::holdsGroupFrame(m_.imgBild);
    const QPointF to = movedEntryCorner(m_.imgBild, corner());
    step_([&] { m_.imgBild->move(whole(to)); });
    step_([&] { entries::Drop_Eintrag(QStringLiteral("imgBild"), float(to.x()), float(to.y())); });
    // The control spanned the group: it takes its picture's own size at the
    // zoom again, and the redraw lays it on its entry.
    if (group)
        step_([&] {
            const QPixmap own = m_.imgBild->pixmap();
            if (!own.isNull())
                m_.imgBild->resize(vb::nearestInt(own.width() / double(m_.Bzf)), vb::nearestInt(own.height() / double(m_.Bzf)));
        });
}

void Drop::figureFrame()
{
    const QPointF to = movedEntryCorner(m_.lblShape, corner());
    step_([&] { m_.lblShape->setEnabled(true); });
    step_([&] {
        m_.Shape->show();
        m_.Shape->move(whole(to));
    });
    step_([&] { entries::Drop_Eintrag(QStringLiteral("Shape"), float(to.x()), float(to.y())); });
}

// A whole line or area let go: its frame and corner handles follow the
// handle that was dragged, and its points take the outline the drag moved.
void Drop::lineOrArea()
{
    const QPoint at = whole(QPointF(x_, y_));
    const QPoint frameBefore = m_.lblShape->pos();
    step_([&] {
        QLabel* f = m_.lblShape;
        switch (m_.HandleNr) {
        case 0: f->move(at.x(), at.y()); break;
        case 2: f->move(at.x() - f->width(), at.y()); break;
        case 4: f->move(at.x() - f->width(), at.y() - f->height()); break;
        case 6: f->move(at.x(), at.y() - f->height()); break;
        default: break;
        }
    });
    step_([&] {
        const QLabel* f = m_.lblShape;
        QLabel* h0 = m_.lblHandle[0];
        QLabel* h2 = m_.lblHandle[2];
        QLabel* h4 = m_.lblHandle[4];
        QLabel* h6 = m_.lblHandle[6];
        h0->move(f->x() - h0->width(), f->y() - h0->height());
        h2->move(f->x() + f->width(), h0->y());
        h4->move(h2->x(), f->y() + f->height());
        h6->move(h0->x(), h4->y());
    });
    // The move can be undone: the working copy before the vertices change.
    // A frame let go where it was (a click on it) moves nothing.
    if (m_.lblShape->pos() != frameBefore)
        step_([] {
            int snapshot = 0;
            entries::Move_Eintrag(snapshot);
        });
    step_([] { entries::Poly_Verschieben(0); });
    if (entries::bPArea)
        step_([] { entries::Draw_Poly(true, 3); });
    entries::bPLine = false;
    entries::bPArea = false;
    entries::arrPunkte.resize(1);
    step_([&] {
        dao::Recordset& rs = doc::rsMapData;
        if (!rs.Fields("ID").Value().toString().contains(QLatin1String("-Figur")))
            return;
        rs.MoveNext();
        if (!rs.Eof() && rs.Fields("ID").Value().toString().contains(u'>'))
            entries::Drop_Eintrag(QStringLiteral("FigObj"), x_, y_);
    });
}

// The table's grid keeps no grab offset of its own: its corner goes to the
// release point.
void Drop::grid()
{
    step_([&] {
        source_->move(whole(QPointF(x_, y_)));
        source_->show();
    });
}

// The foot moves as far as the pointer did: a click on the marker keeps it.
// False when the vertex editor took the point: no redraw, no common end.
bool Drop::referencePoint()
{
    step_([&] {
        const QPointF corner = QPointF(x_, y_) - m_.footGrab;
        const QPoint foot = entries::footOfMarkerAt(corner, *m_.imgRfLine, ::frmMDI->FlchKord());
        entries::Set_Fusspunkt(foot.x(), foot.y());
    });
    if (::frmMDI->FlchKord())
        return false;
    step_([] { Redraw_Map(); });
    step_([&] { m_.imgRfLine->show(); });
    return true;
}

void Drop::commonEnd()
{
    step_([] { Redraw_Map(); });
    step_([&] {
        if (m_.lblShape->isHidden())
            return;
        const int typ = entries::int16Of(doc::rsMapData.Fields("Typ").Value());
        if (typ == 4 || typ == 40) {
            entries::Polykorr_Region();
            m_.PolyAkt = true;
        }
    });
    step_([] {
        if (::frmMDI->Farbfrm())
            ::frmFarb->frmFarb_Caption();
    });
}

}  // namespace

void addDropTargets(forms::Map& map)
{
    forms::Map* m = &map;
    map.drag().addDropTarget(
        map.Text2, [m](const QWidget* source) { return source == m->Text2 || source == m->imgRfLine; },
        [m](QWidget* source, float x, float y) { m->Text2_DragDrop(source, x, y); });
    // The frame label of a line or area has no place on a picture.
    map.drag().addDropTarget(
        map.imgBild,
        [m](const QWidget* source) { return source == m->imgBild || (source == m->lblShape && !m->PolyAkt); },
        [m](QWidget* source, float x, float y) { m->imgBild_DragDrop(source, x, y); });
    // The scale-bar box takes only itself.
    map.drag().addDropTarget(
        map.pic, [m](const QWidget* source) { return source == m->pic; },
        [m](QWidget* source, float x, float y) { m->pic_DragDrop(source, x, y); });
    // Any other control let go on the reference point changes nothing.
    map.drag().addDropTarget(
        map.imgRfLine, [m](const QWidget* source) { return source == m->imgRfLine; },
        [m](QWidget* source, float x, float y) { m->imgRfLine_DragDrop(source, x, y); });
}

}  // namespace mapview

namespace forms {

void Map::Form_DragDrop(QWidget* Source, float X, float Y)
{
    mapview::Drop(*this, Source, X, Y).run();
}

void Map::Text2_DragDrop(QWidget* Source, float X, float Y)
{
    // A failing step shows its description and the next one runs.
    vb::Steps step(129, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); });
    if (Source == imgRfLine) {
        step([&] { Text2->hide(); });
        return;
    }
    QPoint before;
    step([&] { before = Text2->pos(); });
    const QPointF corner(X - XDrag + Source->x(), Y - YDrag + Source->y());
    step([&] { Text2->move(mapview::whole(corner)); });
    // A new text only moves its box; its place is taken when it is stored.
    if (Text2->Tag == QLatin1String("Neu"))
        return;
    mapview::dropTextEntry(*this, before, corner, step);
    step([] { mapview::Redraw_Map(); });
    step([&] {
        Text2->setToolTip(QString());
        ui::setMousePointer(Text2, ui::vbDefault);
        ui::setMousePointer(this, ui::vbDefault);
    });
}

}  // namespace forms
