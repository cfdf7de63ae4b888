/*
 * Places the selection frame and its eight handles around the map's Shape control, and keeps the
 * frame, picture and text controls in step with the active entry's row. Shape holds the geometry:
 * Show_Handles copies it to lblShape and derives the handle positions from it, so Shape must be
 * set first. The functions that check or follow the entry read its row afresh through
 * activeRowPlace, and treat a missing row as nothing to do. Controls tagged "Neu" belong to an
 * entry still being made and are left alone.
 */
#include "mapview/Handles.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/Activation.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/ShapeCode.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MousePointer.h"

#include <QRect>

namespace mapview {

bool handleFrameShown()
{
    if (!::Map.loaded())
        return false;
    const forms::Map& m = *::Map;
    // Opposite corners are tested because corner handles are shown for every shape, while the edge
    // handles stay hidden for squares and circles.
    return !m.lblHandle[0]->isHidden() && !m.lblHandle[4]->isHidden();
}

void Show_Handles(int nShow)
{
    forms::Map& m = *::Map;
    // A failing step asks whether to go on; Cancel leaves the handles as
    // far as they were set.
    vb::Steps step(0, ui::vbOKCancel + ui::vbQuestion);
    step.withTitle(QStringLiteral("Fehler")).withText([](const vb::VbError& e) {
        return QString::number(e.number()) + QStringLiteral(", ") + e.description();
    });
    // Runs one step and returns whether to go on. nHandleMode is written only once a step has
    // failed, so without failures it keeps its earlier value.
    auto run = [&](const std::function<void()>& work) {
        const bool on = step(work);
        if (step.failures() > 0)
            nHandleMode = step.lastAnswer();
        return on;
    };
    // All eight are hidden first, also when the frame is to be shown: the loop below skips edge
    // handles, and one left from an earlier figure would otherwise stay visible.
    for (QLabel* handle : m.lblHandle)
        if (!run([&] { handle->hide(); }))
            return;
    if (nShow == 0) {
        run([&] { m.lblShape->hide(); }) && run([&] { m.Shape->hide(); });
        return;
    }
    ControlPlace frame;
    const bool ok = run([&] {
        // The entry-fit report borrows the label as a white boxed text; as
        // the frame it is transparent and frameless again.
        m.lblShape->setText(QString());
        m.lblShape->setAutoFillBackground(false);
        m.lblShape->setFrameStyle(QFrame::NoFrame);
        m.lblShape->setMargin(0);
        m.lblShape->show();
        m.lblShape->raise();
        setDragMode(m.lblShape, 0);
    }) && run([&] {
        frame = placeOf(m.Shape);
        setTop(m.lblShape, frame.Top);
        setLeft(m.lblShape, frame.Left);
        setWidth(m.lblShape, frame.Width);
        setHeight(m.lblShape, frame.Height);
    });
    if (!ok)
        return;
    // A square or circle is stretched by its corners only.
    int code = 0;
    // If reading the shape fails and the user goes on, code stays 0 and all eight handles appear.
    if (!run([&] { code = shapeCode(*m.Shape); }))
        return;
    const bool cornersOnly = code == 1 || code == 3;
    for (int i = 0; i < 8; ++i) {
        QLabel* handle = m.lblHandle[size_t(i)];
        // Even indexes are the corners, odd ones the edge middles.
        if (cornersOnly && i % 2 == 1)
            continue;
        if (!run([&] {
                setHandleColour(handle, Qt::black);
                handle->show();
                // Raised after lblShape was, so the handles lie above the frame and receive the
                // press.
                handle->raise();
                handle->setEnabled(true);
            }))
            return;
    }
    const float l = frame.Left, t = frame.Top, w = frame.Width, h = frame.Height;
    const float s = float(kHandleSize);
    // Clockwise from the top left corner, each outside the frame. With Left 100 and Width 60,
    // handle 1 starts at 100 + 30 - 3 = 127 and handle 2 at 160.
    const struct {
        float left, top;
    } at[8] = {{l - s, t - s},         {l + w / 2 - 3, t - s}, {l + w, t - s}, {l + w, t + h / 2 - 3},
               {l + w, t + h},         {l + w / 2 - 3, t + h}, {l - s, t + h}, {l - s, t + h / 2 - 3}};
    for (int i = 0; i < 8; ++i) {
        QLabel* handle = m.lblHandle[size_t(i)];
        if (!run([&] {
                setTop(handle, at[i].top);
                setLeft(handle, at[i].left);
            }))
            return;
    }
    // The line or area sign (pointer 5) goes; the frame is stretched again.
    constexpr int corner[4] = {ui::vbSizeNWSE, ui::vbSizeNESW, ui::vbSizeNWSE, ui::vbSizeNESW};
    // Handles 0, 2, 4 and 6 get their pointers here; diagonally opposite corners share one.
    for (int c = 0; c < 4; ++c)
        if (!run([&] { ui::setMousePointer(m.lblHandle[size_t(2 * c)], corner[c]); }))
            return;
}

QRect entryFrameRect(int xmap, int ymap, int xline, int yline)
{
    const forms::Map& m = *::Map;
    // Only the position depends on the scroll; the size is just divided by the zoom, so an xline
    // of 200 at Bzf 2 is 100 pixels wide.
    return QRect(mapToWindow(xmap, m.SX, m.Bzf), mapToWindow(ymap, m.SY, m.Bzf), vb::nearestInt(xline / m.Bzf),
                 vb::nearestInt(yline / m.Bzf));
}

namespace {

// The frame shown around an existing figure, not a new one, not one the
// figure window is changing.
bool entryFrameShown(const forms::Map& m)
{
    return handleFrameShown() && !m.lblShape->isHidden() && m.lblShape->Tag != QLatin1String("Neu") &&
           !::frmMDI->Figurfrm();
}

}  // namespace

std::optional<ActiveRowPlace> activeRowPlace()
{
    if (!::Map.loaded())
        return std::nullopt;
    bool ok = false;
    // The bookmark must be a row number in text form. An empty or non-numeric one ends here, so
    // only a parsed integer enters the query.
    const qlonglong rowid = ::Map->Lesezeichen.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    std::optional<ActiveRowPlace> place;
    vb::ignoreErrors([&] {
        // A snapshot of its own leaves the current row of the shared rsMapData where it is. A
        // deleted row or a failed read leaves place empty.
        dao::Recordset rs = doc::dbMap.OpenRecordset(
            QStringLiteral("SELECT Typ, Xmap, Ymap, Xline, Yline FROM MapData WHERE rowid = %1").arg(rowid),
            dao::dbOpenSnapshot);
        if (rs.Eof())
            return;
        place = ActiveRowPlace{entries::int16Of(rs.Fields("Typ").Value()), entries::int16Of(rs.Fields("Xmap").Value()),
                               entries::int16Of(rs.Fields("Ymap").Value()), entries::int16Of(rs.Fields("Xline").Value()),
                               entries::int16Of(rs.Fields("Yline").Value())};
    });
    return place;
}

// Withdraws a control that cannot belong to the active row's kind, such as the picture control
// when the row is a figure. Returns true if it was withdrawn, false if it fits, is still being
// edited, or no row can be read.
bool takeStaleControl(forms::Map& m, QWidget* control)
{
    const QString tag = control == m.Text2 ? m.Text2->Tag : control == m.imgBild ? m.imgBild->Tag : m.lblShape->Tag;
    if (tag == QLatin1String("Neu") || (control == m.Text2 && tag == QLatin1String("Change")))
        return false;
    const std::optional<ActiveRowPlace> row = activeRowPlace();
    if (!row)
        return false;
    const int kind = entries::activationKind(row->typ);
    const bool poly = doc::isPolyKind(kind);
    const bool figure = kind >= doc::TypRechteck && kind <= 99 && !poly;
    bool fits = true;
    if (control == m.imgBild)
        fits = kind == doc::TypBild;
    else if (control == m.lblShape)
        fits = figure || poly;
    else if (control == m.Text2)
        fits = !figure && kind != doc::TypBild && kind != doc::TypMassstab && kind != doc::TypGitter &&
               kind != doc::TypPlanquadrat;
    if (fits)
        return false;
    vb::ignoreErrors([&] {
        if (control == m.lblShape) {
            // Takes the handles and Shape away together with the label; hiding lblShape alone
            // would leave them standing.
            Show_Handles(0);
        } else {
            control->hide();
            m.imgRfLine->hide();
        }
    });
    return true;
}

bool frameFollowsEntry()
{
    if (!::Map.loaded())
        return false;
    const forms::Map& m = *::Map;
    if (!entryFrameShown(m))
        return false;
    const std::optional<ActiveRowPlace> row = activeRowPlace();
    // Without a row the kind is -1, which lies outside 20 to 99 and so gives false.
    const int kind = row ? entries::activationKind(row->typ) : -1;
    return kind >= 20 && kind <= 99;
}

void Follow_ActiveEntry()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    // During a drag the controls are ahead of the stored row, and following it would pull them
    // back.
    if (m.drag().active())
        return;
    const bool frame = entryFrameShown(m);
    const bool picture = !m.imgBild->isHidden() && m.imgBild->Tag != QLatin1String("Neu");
    if (!frame && !picture)
        return;
    const std::optional<ActiveRowPlace> row = activeRowPlace();
    if (!row)
        return;
    vb::ignoreErrors([&] {
        const int kind = entries::activationKind(row->typ);
        const int xmap = row->xmap;
        const int ymap = row->ymap;
        if (frame && kind >= 20 && kind <= 99) {
            const QRect r = entryFrameRect(xmap, ymap, row->xline, row->yline);
            // Both controls are compared, since lblShape can have moved away from Shape. When
            // neither differs, the handles are not rebuilt.
            if (r != m.Shape->geometry() || r.topLeft() != m.lblShape->pos()) {
                const bool enabled = m.lblShape->isEnabled();
                // Must precede Show_Handles, which takes the frame's place from Shape. The label's
                // enabled state is carried across that call.
                m.Shape->setGeometry(r);
                Show_Handles(1);
                m.lblShape->setEnabled(enabled);
            }
        }
        // A picture is only moved; its size is not adjusted here.
        if (picture && kind == 5)
            m.imgBild->move(mapToWindow(xmap, m.SX, m.Bzf), mapToWindow(ymap, m.SY, m.Bzf));
    });
}

void setHandleColour(QLabel* handle, const QColor& colour)
{
    // Works on a copy of the handle's palette, so its other colours stay; the change takes effect
    // when the copy is set back.
    QPalette palette = handle->palette();
    palette.setColor(QPalette::Window, colour);
    handle->setPalette(palette);
}

}  // namespace mapview
