#include "entries/DropEntry.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/MarkedGroup.h"
#include "entries/ReferencePoint.h"
#include "entries/RowWalk.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/MapFocus.h"
#include "mapview/RedrawState.h"
#include "platform/dao/DataControl.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "table/Tbl.h"

#include <cmath>

namespace entries {

namespace {

class Drop {
public:
    Drop(const QString& sControl, float x, float y) : control_(sControl), x_(x), y_(y)
    {
        report_.withText([](const vb::VbError& e) { return vb::Str(e.number()) + e.description(); });
    }
    ~Drop()
    {
        if (report_.failures() > 0)
            vb::nMsgAnswer = report_.lastAnswer();
    }

    void run();

private:
    bool placeControl();
    bool convert();
    void single();
    void marked(QPoint move);
    void followers(const StepRunner& step);

    // Reported with OK and Cancel ("Programmfehler  203"); Cancel leaves
    // with the rows written so far kept.
    bool reported(const std::function<void()>& fn) { return report_(fn); }
    static bool ignored(const std::function<void()>& fn)
    {
        vb::ignoreErrors(fn);
        return true;
    }

    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    QString control_;
    float x_, y_;
    vb::Steps report_{203, ui::vbOKCancel + ui::vbExclamation};
    int wx_ = 0, wy_ = 0;  // the drop point in window pixels
    QWidget* dropped_ = nullptr;
    bool shape_ = false;
    bool text_ = false;
};

void Drop::run()
{
    if (control_ == QLatin1String("FigObj")) {
        followers([this](const std::function<void()>& fn) { return reported(fn); });
        return;
    }
    // The recordset may stand anywhere (the group frame's walk leaves it at
    // its end): the active entry is the row of Map.Lesezeichen.
    vb::ignoreErrors([&] { rs.setBookmark(m.Lesezeichen); });
    if (!reported([&] {
            wx_ = vb::CInt(x_);
            wy_ = vb::CInt(y_);
        }))
        return;
    if (!placeControl() || !convert())
        return;
    const bool shown = dropped_ && !dropped_->isHidden();
    // What the drop moves: a marked entry its whole group, by the travel of
    // the frame laid over the group for this drag (without one, a figure's
    // frame, by the entry's own move); any other entry itself.
    bool group = false;
    QPoint move;
    if (!reported([&] {
            rs.setBookmark(m.Lesezeichen);
            group = doc::typMarked(int16Of(rs.Fields("Typ").Value()));
            const std::optional<QPoint> frame = group ? takeGroupFrameCorner(dropped_) : std::nullopt;
            move = frame ? QPoint(vb::nearestInt((wx_ - frame->x()) * double(m.Bzf)),
                                  vb::nearestInt((wy_ - frame->y()) * double(m.Bzf)))
                         : QPoint(mapview::nMapX - int16Of(rs.Fields("Xmap").Value()),
                                  mapview::nMapY - int16Of(rs.Fields("Ymap").Value()));
        }))
        return;
    // A drop where it stood (a click on it) is no move: nothing to undo.
    if (move.isNull())
        return;
    // The move can be undone: the working copy is taken before any row changes.
    // Taking it reopens the table, which takes the in-place controls away and
    // may make a table window just loaded the active one: the map is made
    // active again now, since its activation later on would hide the control.
    int snapshot = 0;
    Move_Eintrag(snapshot);
    vb::ignoreErrors([] { mapview::activateMapWindow(); });
    if (shown)
        vb::ignoreErrors([&] { dropped_->show(); });
    if (!reported([&] { rs.setBookmark(m.Lesezeichen); }))
        return;
    if (group)
        marked(move);
    else
        single();
}

// The dropped control goes to its new place; false when nothing is to be
// written (a new picture or figure, a row of another kind).
bool Drop::placeControl()
{
    if (control_ == QLatin1String("imgBild")) {
        dropped_ = m.imgBild;
        if (!reported([&] {
                m.imgBild->move(wx_, wy_);
                m.imgBild->show();
            }))
            return false;
        if (m.imgBild->Tag == QLatin1String("Neu"))
            return false;
        int typ = 0;
        // A marked picture moves too: with its group. A hidden one activated
        // from the table moves as its control does, as a hidden text does.
        if (!reported([&] { typ = int16Of(rs.Fields("Typ").Value()); }) || doc::typKind(typ) != doc::TypBild)
            return false;
        if (!reported([&] {
                rs.setBookmark(m.Lesezeichen);
                mapview::strEintrag = textOf(rs.Fields("Eintrag").Value());
            }))
            return false;
        if (::frmMDI->FlchKord()) {
            if (mapview::Get_MapKoord(wx_, wy_))
                Save_Eckpunkt();
            return false;
        }
        return true;
    }
    if (control_ == QLatin1String("Shape")) {
        dropped_ = m.Shape;
        shape_ = true;
        if (!reported([&] {
                m.Shape->move(wx_, wy_);
                mapview::Show_Handles(1);
            }))
            return false;
        if (m.lblShape->Tag == QLatin1String("Neu"))
            return false;
        m.lblShape->Tag = QStringLiteral("Change");
        int t = 0;
        if (!reported([&] {
                rs.setBookmark(m.Lesezeichen);
                t = int16Of(rs.Fields("Typ").Value());
            }))
            return false;
        // Marked or hidden: the figure moves with its frame.
        return doc::typKind(t) >= doc::TypRechteck;
    }
    dropped_ = m.Text2;
    text_ = true;
    return reported([&] {
        m.Text2->move(wx_ - 2, wy_ - 2);
        m.Text2->show();
    });
}

// The drop point in map pixels, kept left of the map's right and above its
// bottom edge by the dropped control's own size; no lower bound. The entry
// moves from its own place by the control's travel from where the redraw
// draws it, scaled at once: converting the window point back would add what
// the zoom rounds away, and a control left off its entry would move it by
// that much.
bool Drop::convert()
{
    if (!mapview::Get_MapKoord(wx_, wy_))
        return false;
    vb::ignoreErrors([&] {
        const std::optional<mapview::ActiveRowPlace> row = mapview::activeRowPlace();
        if (!row)
            return;
        const int ownX = row->xmap;
        const int ownY = row->ymap;
        const int x = ownX + vb::nearestInt((wx_ - mapview::mapToWindow(ownX, m.SX, m.Bzf)) * double(m.Bzf));
        const int y = ownY + vb::nearestInt((wy_ - mapview::mapToWindow(ownY, m.SY, m.Bzf)) * double(m.Bzf));
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
            return;
        mapview::nMapX = x;
        mapview::nMapY = y;
    });
    return reported([&] {
        if (mapview::nMapX > doc::nMapWidth)
            mapview::nMapX = doc::nMapWidth - vb::nearestInt(dropped_->width() * m.Bzf) - 1;
        if (mapview::nMapY > doc::nMapHeight)
            mapview::nMapY = doc::nMapHeight - vb::nearestInt(dropped_->height() * m.Bzf) - 1;
    });
}

void Drop::single()
{
    const int x = mapview::nMapX, y = mapview::nMapY;
    vb::ignoreErrors([&] {
        m.XCross = x - int16Of(rs.Fields("Xmap").Value());
        m.YCross = y - int16Of(rs.Fields("Ymap").Value());
    });
    QString id;
    vb::ignoreErrors([&] { id = textOf(rs.Fields("ID").Value()); });
    QString newId = id;
    if (text_) {
        vb::ignoreErrors([&] {
            newId = idForMovedText(id, int16Of(rs.Fields("Typ").Value()), textOf(rs.Fields("Eintrag").Value()),
                                   textOf(rs.Fields("Schrift").Value()), int16Of(rs.Fields("Größe").Value()), x, y,
                                   int16Of(rs.Fields("Xline").Value()), int16Of(rs.Fields("Yline").Value()));
        });
    }
    vb::ignoreErrors([&] {
        rs.Edit();
        rs.Fields("Xmap").setValue(x);
        rs.Fields("Ymap").setValue(y);
        if (newId != id)
            rs.Fields("ID").setValue(newId);
        rs.Update();
        setTableDirty();
    });
    if (shape_)
        vb::ignoreErrors([] { mapview::Set_FigurRegion(); });
    if (!newId.contains(u'<'))
        return;
    if (vb::ignoreErrors([&] { rs.MoveNext(); }))
        followers(ignored);
}

// Every marked entry moves by the move of the group.
void Drop::marked(QPoint move)
{
    doc::CurrentRowGuard keepCurrentRow;
    if (!reported([&] { m.Text2->hide(); }))
        return;
    if (!reported([] {
            if (::Tbl.loaded())
                ::Tbl->setData1Visible(true);
        }))
        return;
    if (!reported([&] { rs.MoveFirst(); }))
        return;
    dao::Field typField = rs.Fields("Typ");
    dao::Field xField = rs.Fields("Xmap");
    dao::Field yField = rs.Fields("Ymap");
    const StepRunner step = [this](const std::function<void()>& fn) { return reported(fn); };
    const bool goesOn = walkRows(rs, step, [&] {
        const std::optional<int> marked = markedTyp(typField);
        if (!marked)
            return true;
        const int typ = *marked;
        rs.Edit();
        xField.setValue(int16Of(xField.Value()) + move.x());
        yField.setValue(int16Of(yField.Value()) + move.y());
        rs.Update();
        setTableDirty();
        // A figure's stored texture moves with it, whichever member was
        // pressed; its frame and handles only when the figure was.
        if (doc::isFigureKind(doc::typKind(typ)))
            mapview::refreshFigure(shape_);
        return true;
    });
    if (!goesOn)
        return;
    reported([&] { rs.setBookmark(m.Lesezeichen); });
}

// The rows that belong to a moved figure follow it in record order: Typ 7,
// and Typ 0 whose ID holds "> Figur"; all four coordinates move by
// Map.XCross, Map.YCross. The first other row ends the walk.
void Drop::followers(const StepRunner& step)
{
    const bool goesOn = walkRows(rs, step, [&] {
        const int typ = int16Of(rs.Fields("Typ").Value());
        if (typ != 7 && (typ != 0 || !textOf(rs.Fields("ID").Value()).contains(QLatin1String("> Figur"))))
            return false;
        rs.Edit();
        for (const char* name : {"Xmap", "Xline"})
            rs.Fields(name).setValue(int16Of(rs.Fields(name).Value()) + m.XCross);
        for (const char* name : {"Ymap", "Yline"})
            rs.Fields(name).setValue(int16Of(rs.Fields(name).Value()) + m.YCross);
        rs.Update();
        setTableDirty();
        return true;
    });
    if (goesOn)
        step([&] { rs.setBookmark(m.Lesezeichen); });
}

}  // namespace

void Drop_Eintrag(const QString& sControl, float x, float y)
{
    if (!::Map.loaded())
        return;
    Drop(sControl, x, y).run();
}

void Save_Eckpunkt()
{
    doc::WriteWithoutUndo noUndo;
    if (!::frmFlKord.loaded())
        return;
    forms::frmFlKord& editor = *::frmFlKord;
    // The editor ignores the record move that follows.
    editor.Repos = false;
    dao::Recordset vertices;
    vb::ignoreErrors([&] {
        vertices = editor.Dt->recordset();
        vertices.setBookmark(editor.Lz);
    });
    vb::ignoreErrors([&] {
        // A vertex dropped where it was (a double click) changes nothing:
        // the table stays clean and the undo record stays.
        const bool moved = int16Of(vertices.Fields("xf").Value()) != mapview::nMapX ||
                           int16Of(vertices.Fields("yf").Value()) != mapview::nMapY;
        editor.Repos = true;
        if (!moved)
            return;
        vertices.Edit();
        vertices.Fields("xf").setValue(mapview::nMapX);
        vertices.Fields("yf").setValue(mapview::nMapY);
        vertices.Update();
        setTableDirty();
        vertexCorrected();
    });
    // The written vertex is marked as a row move would mark it: the entry
    // drawn with its texture computed for the new outline, the map redrawn.
    if (editor.Repos)
        editor.Dt_Reposition();
}

}  // namespace entries
