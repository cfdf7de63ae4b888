// The frame and the hatched band around the in-place text box: the entry's
// own frame in its frame colour, and outside it a band four pixels wide that
// shows which entry is being edited. Drawn onto the window's stored picture,
// where it stays until the next redraw.
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/Palette.h"
#include "entries/ReferencePoint.h"
#include "mainwindow/frmMDI.h"
#include "mapview/KindSteps.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "platform/dao/DaoError.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <cmath>

namespace mapview {

namespace {

// "No current record" goes on silently; any other failure asks, and Cancel
// ends the drawing while OK goes on with the next step.
class FrameSteps {
public:
    bool operator()(const std::function<void()>& fn)
    {
        if (ended_)
            return false;
        const std::optional<vb::VbError> e = vb::attempt(fn);
        if (!e || e->number() == dao::err::NoCurrentRecord)
            return true;
        if (entries::nRA == 99) {
            // A frame code the decode stopped at is written back as a whole number.
            vb::ignoreErrors([] {
                dao::Recordset rs = doc::rsMapData;
                const short ra = entries::int16Of(rs.Fields("RA").Value());
                rs.Edit();
                rs.Fields("RA").setValue(ra);
                rs.Update();
                if (::Tbl.loaded())
                    ::Tbl->Tag = QStringLiteral("Dirty");
            });
        }
        // A row that cannot be drawn is reported once, here or by the
        // redraw: seen again unchanged, its frame is left out without a word.
        const QString key = failureKey(*e, recordsetRow(doc::rsMapData));
        if (answeredBefore(key)) {
            ended_ = true;
            return false;
        }
        const QString text =
            QStringLiteral("Error: ") + QString::number(e->number()) + QChar(13) + e->description();
        if (vb::MsgBox(text, ui::vbOKCancel, QStringLiteral("Fehler: AktFrame")) == ui::vbCancel)
            ended_ = true;
        rememberAnswered(key);
        return !ended_;
    }

private:
    bool ended_ = false;
};

}  // namespace

void Draw_TextRahmen()
{
    forms::Map& m = *::Map;
    if (m.Text2->isHidden())
        return;
    int typ = -1;
    FrameSteps step;
    step([&] { typ = entries::int16Of(doc::rsMapData.Fields("Typ").Value()); });
    if (typ != 0 && typ != 1 && typ != 5)
        return;
    gdi::Surface& s = m.surface();
    const int L = m.Text2->x();
    const int T = m.Text2->y();
    const int W = m.Text2->width();
    const int H = m.Text2->height();
    step([] { entries::Decode_RA(); });
    step([] {
        entries::nVG = entries::int16Of(doc::rsMapData.Fields("VG").Value());
        entries::nHG = entries::int16Of(doc::rsMapData.Fields("HG").Value());
    });
    if (entries::bRahmen) {
        step([&] { s.setFillColor(entries::arrPalette(entries::nHG)); });
        step([&] {
            const int k = static_cast<int>(std::nearbyint(s.DrawWidth() / 2.0));
            s.Line(L - k, T - k, L + W + k - 1, T + H + k - 1, entries::arrPalette(entries::nRA), gdi::LineBox::B);
        });
        step([&] {
            s.setForeColor(entries::arrPalette(entries::nVG));
            s.setCurrentX(L + 3);
            s.setCurrentY(T + 3);
        });
    }
    // The brush is made at the program's start; without it there is no band.
    step([&] {
        if (!hHatchBrush)
            return;
        const gdi::Brush& hatch = *hHatchBrush;
        const int w = s.DrawWidth();
        for (int i = w + 6; i <= w + 9; ++i)
            s.FrameRect(L - i, T - i, L + W + i, T + H + i, hatch);
    });
    m.update();
}

}  // namespace mapview
