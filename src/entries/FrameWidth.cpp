// The frame, outline and line width of the active entry: shown in the width
// window and written into the entry (the width digit of RA, or Xline).
#include "entries/EntryCommands.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FigureEntry.h"
#include "entries/FrameCode.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "table/Tbl.h"

#include <cmath>
#include <optional>
#include <cstdlib>

namespace entries {

namespace {

constexpr gdi::VbColor kWhite = 0xFFFFFF;

using doc::rs;

bool isText(int typ)
{
    return doc::isShownText(typ);
}

bool isPicture(int typ)
{
    return doc::isShownPicture(typ);
}

bool isLine(int typ)
{
    return typ == 4 || typ == 40;
}

bool isFigure(int typ)
{
    return (typ >= 20 && typ <= 23) || (typ >= 120 && typ <= 123);
}

// Halves go to the even neighbour, as the drawing code rounds.
int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

class WidthSteps {
public:
    WidthSteps() : steps_(0)
    {
        steps_.withTitle(QStringLiteral("Linienbreite")).withText([](const vb::VbError& e) {
            return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
        });
    }
    ~WidthSteps()
    {
        if (steps_.lastAnswer())
            vb::nMsgAnswer = steps_.lastAnswer();
    }
    bool operator()(const std::function<void()>& fn) { return steps_(fn); }
    bool left() const { return steps_.left(); }

private:
    vb::Steps steps_;
};

void showWidth(WidthSteps& step)
{
    forms::frmDrawBreite& w = *::frmDrawBreite;
    forms::Map& m = *::Map;
    step([&] {
        for (int i = 0; i < 8; ++i) {
            w.shp(i).setBorderStyle(0);
            w.shp(i).setFillColor(0);
        }
    });
    int bar = 0;
    step([&] {
        const int typ = doc::rsTyp();
        if (isText(typ) || isPicture(typ)) {
            bar = m.DrawBreite - 1;
            w.setWindowTitle(QStringLiteral("Rahmenbreite"));
        } else if (isLine(typ)) {
            m.DrawBreite = std::abs(rs().Fields("Xline").Value().toInt());
            bar = m.DrawBreite - 1;
            w.setWindowTitle(QStringLiteral("Strichbreite"));
        } else if (isFigure(typ)) {
            bar = m.DrawBreite - 1;
            w.setWindowTitle(QStringLiteral("Linienbreite"));
        }
    });
    step([&] { w.shp(bar).setBorderStyle(1); });
    step([&] { w.StrichBrPix = static_cast<short>(w.shp(bar).Width()); });
    step([&] {
        w.StrichBr = static_cast<float>(w.StrichBrPix * 25.4 / 1440.0);
        w.StrichBrTx = vb::Format(w.StrichBr, QStringLiteral("#0.0"));
        w.txtBreite->setText(w.StrichBrTx);
    });
}

// Writes Map.DrawBreite into the width digit of the active row's RA, its
// sign kept, and returns the width it had. Colour digits above 15 read as colour 0, as the
// decoder reads them, so the other digits of the code stay.
int writeWidthDigit(WidthSteps& step)
{
    const forms::Map& m = *::Map;
    int previous = 1;
    step([&] {
        const int ra = rs().Fields("RA").Value().toInt();
        const int magnitude = std::abs(ra);
        if (magnitude > 32767)
            vb::raise(6);
        previous = std::max(1, magnitude / 100 % 10);
        short code = rewriteFrameCode(static_cast<short>(magnitude), FramePart::Width, m.DrawBreite, false);
        nDrawBreite = static_cast<short>(m.DrawBreite);
        nFarbeRA = static_cast<short>(code % 100);
        if (nFarbeRA > 15) {
            code = rewriteFrameCode(code, FramePart::Colour, 0, false);
            nFarbeRA = 0;
        }
        // Shown or hidden as the row has it: bRahmen may hold the last
        // redrawn row's.
        nRA = ra >= 0 ? code : static_cast<short>(-code);
    });
    step([&] {
        rs().Edit();
        rs().Fields("RA") = nRA;
        rs().Update();
        setTableDirty();
    });
    return previous;
}

void boxAround(gdi::Surface& s, const QWidget* c, int by, gdi::VbColor colour)
{
    s.Line(c->x() - by, c->y() - by, c->x() + c->width() + by, c->y() + c->height() + by, colour, gdi::LineBox::B);
}

// Draws the frame of the in-place control anew on the map window, outside
// the redraw: the old frame is wiped white, the new one drawn in the frame
// colour. A figure is stored and redrawn instead.
void redrawFrame(WidthSteps& step, int previous)
{
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    step([&] { s.setDrawWidth(previous); });
    const int d = roundEven(previous / 2.0 + 1);
    QWidget* control = nullptr;
    if (!m.Text2->isHidden()) {
        control = m.Text2;
        step([&] { s.setDrawMode(gdi::DrawMode::CopyPen); });
    } else if (!m.imgBild->isHidden()) {
        control = m.imgBild;
    }
    if (control) {
        step([&] { boxAround(s, control, d, kWhite); });
        step([&] { s.setDrawWidth(m.DrawBreite); });
        step([&] { boxAround(s, control, roundEven(m.DrawBreite / 2.0), arrPalette(nFarbeRA)); });
        return;
    }
    if (!m.lblShape->isHidden()) {
        step([] { Set_Figur(); });
        step([] { mapview::Redraw_Map(); });
        step([] {
            nFarbeVG = static_cast<short>(rs().Fields("VG").Value().toInt());
            nFarbeHG = static_cast<short>(rs().Fields("HG").Value().toInt());
        });
    }
}

void applyWidth(WidthSteps& step)
{
    forms::Map& m = *::Map;
    if (!m.Text2->isHidden() && m.Text2->Tag == QLatin1String("Neu")) {
        // A text not stored yet has no row to write; its old frame was the
        // thinnest one.
        redrawFrame(step, 1);
        return;
    }
    int typ = -1;
    if (!step([&] { typ = doc::rsTyp(); }))
        return;
    if (isText(typ)) {
        if (m.Text2->isHidden())
            return;
        m.Text2->Tag = QStringLiteral("Change");
    } else if (isPicture(typ)) {
        m.imgBild->setVisible(true);
    } else if (isLine(typ)) {
        step([&] {
            rs().Edit();
            rs().Fields("Xline") = m.DrawBreite;
            rs().Update();
        });
        setTableDirty();
        step([] { Draw_Poly(true, 3); });
        step([] { mapview::Redraw_Map(); });
        return;
    } else if (typ == 16 || typ == 116 || typ == 216 || typ >= 20) {
        m.lblShape->setVisible(true);
    } else {
        return;
    }
    if (step.left())
        return;
    const int previous = writeWidthDigit(step);
    if (!step.left())
        redrawFrame(step, previous);
}

}  // namespace

void Set_Breite(int nMode)
{
    if (!::Map.loaded())
        return;
    // Showing writes nothing; a written width takes no undo copy of its own.
    std::optional<doc::WriteWithoutUndo> noUndo;
    if (nMode == 1 || nMode == 2)
        noUndo.emplace();
    WidthSteps step;
    if (!step([] { rs().setBookmark(::Map->Lesezeichen); }))
        return;
    switch (nMode) {
    case 0:
        showWidth(step);
        break;
    case 1:
        applyWidth(step);
        break;
    case 2: {
        const int previous = writeWidthDigit(step);
        if (!step.left())
            redrawFrame(step, previous);
        break;
    }
    default:
        break;
    }
}

}  // namespace entries
