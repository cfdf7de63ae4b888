// Make_Figur: stores the figure the frame label lblShape shows over Shape,
// as a new figure row with its point table ("Neu") or as the active
// figure's new geometry ("Change").
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FigureEntry.h"
#include "entries/FontCode.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawState.h"
#include "mapview/ShapeCode.h"
#include "common/ViewMapping.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QLabel>

#include <cmath>

namespace mapview {

namespace {

// The steps of Make_Figur. "No current record" moves to the last row and
// repeats the step, three times per call; any other failure asks
// "Error: n" CR description (OK goes on, Cancel goes to the final steps).
class CommitSteps {
public:
    bool operator()(const std::function<void()>& step)
    {
        if (left_)
            return false;
        for (;;) {
            try {
                step();
                return true;
            } catch (const vb::VbError& e) {
                if (e.number() == 3021 && retries_ < 3) {
                    ++retries_;
                    vb::ignoreErrors([] {
                        doc::rsMapData.MoveLast();
                        ::Map->Lesezeichen = doc::rsMapData.Bookmark();
                    });
                    continue;
                }
                const int answer = vb::MsgBox(QStringLiteral("Error: ") + vb::Str(double(e.number())) + QChar(13) +
                                                  e.description(),
                                              ui::vbOKCancel, QStringLiteral("Fehler"));
                if (answer == ui::vbCancel) {
                    left_ = true;
                    return false;
                }
                return true;
            }
        }
    }
    bool left() const { return left_; }

private:
    int retries_ = 0;
    bool left_ = false;
};

// A frame size in map pixels: window size × Bzf; beyond the stored fields
// it is an overflow.
int windowToMapSize(int size)
{
    const std::optional<int> v = windowToMap(size, ::Map->Bzf, 0);
    if (!v)
        vb::raise(vb::err::Overflow);
    return *v;
}

}  // namespace

void Make_Figur()
{
    doc::WriteWithoutUndo noUndo;
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    QLabel& frame = *m.lblShape;
    CommitSteps step;
    const QString tag = m.lblShape->Tag;
    auto body = [&] {
        if (!step([&] { rs.setBookmark(m.Lesezeichen); }))
            return;
        if (tag != QLatin1String("Neu") && tag != QLatin1String("Change"))
            return;  // "Old": nothing pending
        if (!step([] {
                if (entries::nSchriftGroesse == 0)
                    entries::nSchriftGroesse = 10;
            }))
            return;
        // The corner as the redraw places it, at any zoom and scroll position.
        if (!step([&] {
                if (!Get_MapKoord(frame.x(), frame.y()))
                    vb::raise(vb::err::Overflow);
                nBoxX = nMapX;
                nBoxY = nMapY;
            }))
            return;
        int kind = -1;
        if (!step([&] {
                kind = shapeCode(*m.Shape);
                if (kind < 0 || kind > 3)
                    return;
                strEintrag = entries::figureKindWord(kind);
                if (kind == 1 || kind == 3) {
                    // The longer side wins here.
                    const int side = std::max(frame.width(), frame.height());
                    frame.resize(side, side);
                }
                entries::Show_FigurGroesse();
            }))
            return;
        if (tag == QLatin1String("Neu")) {
            if (!step([&] { entries::strNeueTabelle = Get_FigurName(); }))
                return;
            if (!step([&] {
                    rs.MoveLast();
                    rs.AddNew();
                    rs.Fields("ID").setValue(entries::strNeueTabelle);
                    const int style = std::abs(int(entries::nLinienStil));
                    m.Shape->setProperty("fillStyle", style == 8 ? 1 : style);
                    m.Shape->update();
                    rs.Fields("Schrift").setValue(QStringLiteral("F 1"));
                    rs.Fields("VG").setValue(entries::nVG);
                    rs.Fields("HG").setValue(entries::nHG);
                    rs.Fields("RA").setValue(entries::nRA);
                }))
                return;
            if (!step([] { Make_Punkttabelle(entries::strNeueTabelle); }))
                return;
            vb::ignoreErrors([] { entries::rsPunkte.Close(); });
            if (!step([] { seedFigureTable(entries::strNeueTabelle); }))
                return;
        } else {
            bool figure = false;
            if (!step([&] { figure = rs.Fields("ID").Value().toString().contains(QStringLiteral("Figur")); }) ||
                !figure)
                return;
            if (!step([&] { rs.Edit(); }))
                return;
            // A changed frame keeps the figure's label.
            if (kind >= 0 && kind <= 3 &&
                !step([&] { strEintrag = entries::figureEintrag(rs.Fields("Eintrag").Value().toString(), kind); }))
                return;
        }
        if (kind < 0 || kind > 3) {
            vb::ignoreErrors([&] { rs.CancelUpdate(); });
            return;
        }
        if (!step([&] {
                auto w = windowToMapSize(frame.width());
                auto h = windowToMapSize(frame.height());
                if (tag == QLatin1String("Change")) {
                    // A frame still where the redraw draws its row changes no
                    // place or size: converting back would add the zoom's rounding.
                    const int xmap = entries::int16Of(rs.Fields("Xmap").Value());
                    const int ymap = entries::int16Of(rs.Fields("Ymap").Value());
                    const int xline = entries::int16Of(rs.Fields("Xline").Value());
                    const int yline = entries::int16Of(rs.Fields("Yline").Value());
                    if (frame.geometry() == entryFrameRect(xmap, ymap, xline, yline)) {
                        nBoxX = xmap;
                        nBoxY = ymap;
                        w = xline;
                        h = yline;
                    }
                }
                rs.Fields("Eintrag").setValue(strEintrag);
                rs.Fields("Xmap").setValue(nBoxX);
                rs.Fields("Ymap").setValue(nBoxY);
                rs.Fields("Xline").setValue(w);
                rs.Fields("Yline").setValue(h);
                rs.Fields("Typ").setValue(20 + kind);
                rs.Update();
                entries::setTableDirty();
                ::frmMDI->mnuSavePic->setEnabled(true);
            }))
            return;
        if (!step([&] {
                if (tag == QLatin1String("Neu"))
                    rs.MoveLast();
                m.Lesezeichen = rs.Bookmark();
                m.lblShape->Tag = QStringLiteral("Old");
            }))
            return;
        step([] { Set_FigurRegion(); });
    };
    body();
    // The final steps run in every case.
    vb::ignoreErrors([&] { m.imgRfLine->hide(); });
    vb::ignoreErrors([] { Show_Handles(0); });
    vb::ignoreErrors([] { Redraw_Map(); });
    vb::ignoreErrors([&] { rs.setBookmark(m.Lesezeichen); });
    entries::strSchrift = QStringLiteral("Arial");
}

}  // namespace mapview
