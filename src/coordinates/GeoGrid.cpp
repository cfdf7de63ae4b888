#include "coordinates/GeoGrid.h"

#include "common/StandardColours.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "entries/Palette.h"
#include "mapview/Map.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <QPoint>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace coordinates {

namespace {

// The ground of opaque labels on the map window: white, the ground the
// print preview and the bitmap export print them on, so that a label is
// readable whatever background colour ("HG") the calibration file names (the
// calibration tool writes its black grid colour there).
constexpr gdi::VbColor kLabelGround = 0xFFFFFF;

struct Segment {
    float sx, sy, ex, ey;
};

// The edge-label boxes of the surfaces the running passes draw on; a
// surface's entry goes with the next clearing, so a surface gone leaves at
// most one entry.
std::map<const gdi::Surface*, std::vector<QRectF>>& strips()
{
    static std::map<const gdi::Surface*, std::vector<QRectF>> kept;
    return kept;
}


struct Stop {};  // Cancel on the drawing's failure box

// One run over the stored lines on the map window.
class GridDrawing {
public:
    explicit GridDrawing(GridPart part) : s_(Map->surface()), part_(part)
    {
        bzf_ = Map->Bzf > 0 ? Map->Bzf : 1.0f;
        sx_ = float(Map->SX);
        sy_ = float(Map->SY);
        viewBr_ = float(Map->ViewBr);
        viewHo_ = float(Map->ViewHo);
        cx_ = float(s_.CurrentX());
        cy_ = float(s_.CurrentY());
    }

    void run()
    {
        // The grid draws with the plain pen whatever the last drawing left
        // (a press's rubber band leaves Not Xor Pen, under which a label's
        // white ground vanishes); that mode is back afterwards.
        const int mode = s_.DrawMode();
        s_.setDrawMode(gdi::DrawMode::CopyPen);
        const auto restore = qScopeGuard([&] { s_.setDrawMode(mode); });
        if (arrBParm.size() > 1 && arrBParm[1].S != 0 && arrBParm[1].N > 0) {
            prepare();
            latitudePass();
        }
        // A metric grid cancelled during its H lines has no latitude header:
        // its R lines still get the grid's pen.
        if (!prepared_)
            prepare();
        longitudePass();
        s_.setCurrentX(cx_);
        s_.setCurrentY(cy_);
    }

private:
    // Runs a step; a subscript failure ends the drawing silently, any other
    // asks OK (go on) or Cancel (end).
    template <typename F>
    void step(F&& f)
    {
        try {
            f();
        } catch (const vb::VbError& e) {
            if (e.number() == 9)
                throw Stop{};
            vb::nMsgAnswer = vb::MsgBox(
                QStringLiteral("Ein Fehler ist aufgetreten beim Zeichnen der Koordinaten\r") + e.description(),
                ui::vbOKCancel + ui::vbInformation, QStringLiteral("Fehler: Koordinatennetz zeichnen"));
            if (vb::nMsgAnswer == ui::vbCancel)
                throw Stop{};
        }
    }

    void prepare()
    {
        prepared_ = true;
        step([] { Set_Geo_Ziel(gdi::target::Map); });
        step([&] { h2_ = float(s_.TextHeight(QStringLiteral("A")) / 2); });
        step([&] {
            s_.setForeColor(common::standardColour(nGridVG));
            s_.setDrawStyle(gdi::DrawStyle::Solid);
            s_.setDrawWidth(nGridLnBreite >= 1 ? nGridLnBreite : 1);
        });
    }

    void latitudePass()
    {
        long nextY = 0;
        const int lines = int(arrBText.size()) - 1;
        for (int k = 1; k <= lines; ++k) {
            std::optional<Segment> first;
            step([&] { first = drawLine(element(arrBPunkte, k), true); });
            if (!first || nLabel < 1 || part_ == GridPart::Lines)
                continue;
            const QString text = element(arrBText, k).Text.trimmed();
            if (text.isEmpty())
                continue;
            step([&] {
                const float m = Get_Steigung(first->sx, first->sy, first->ex, first->ey);
                const float y = first->sx * m + first->sy - h2_;
                if (y < nextY)
                    return;
                write(text, 2, y);
                nextY = std::lround(std::nearbyint(y + 2 * h2_));
            });
        }
    }

    void longitudePass()
    {
        long nextX = 0;
        std::optional<float> hL;
        const int lines = int(arrLText.size()) - 1;
        for (int k = 1; k <= lines; ++k) {
            std::optional<Segment> first;
            step([&] { first = drawLine(element(arrLPunkte, k), false); });
            if (!first || nLabel < 1 || part_ == GridPart::Lines)
                continue;
            const QString text = element(arrLText, k).Text.trimmed();
            if (text.isEmpty())
                continue;
            step([&] {
                if (!hL)
                    hL = float(s_.TextHeight(text));
                const float m = Get_Steigung(first->sx, first->sy, first->ex, first->ey);
                // A horizontal first segment never meets the top edge: no label.
                if (m == 0)
                    return;
                const float x = first->sy / m + first->sx - *hL;
                if (x < nextX)
                    return;
                write(text, x, 2);
                nextX = std::lround(std::nearbyint(cx_));
            });
        }
    }

    // A label along the left edge, or along the top.
    void write(const QString& text, float x, float y)
    {
        Write_GridLabel(s_, text, x, y);
        const gdi::ScaleMode mode = s_.scaleMode();
        const gdi::ScaleMode px = gdi::ScaleMode::Pixels;
        noteEdgeLabel(s_, QRectF(s_.ScaleX(x, mode, px), s_.ScaleY(y, mode, px), s_.ScaleX(s_.TextWidth(text), mode, px),
                                 s_.ScaleY(s_.TextHeight(text), mode, px)));
        cx_ = float(Next_PrintZone(s_, s_.CurrentX()));
        cy_ = y;
    }

    // Draws line k segment by segment, leaving out segments beyond a window
    // edge; consecutive drawn segments go out as one polyline. Returns the
    // first drawn segment.
    std::optional<Segment> drawLine(const std::vector<GridPoint>& line, bool latitude)
    {
        std::optional<Segment> first;
        const int upper = int(line.size()) - 1;
        if (upper <= 1)
            return first;
        run_.clear();
        for (int j = 1; j <= upper; ++j) {
            const GridPoint p = line[std::size_t(j)];
            if (p.x == kLineEnd && p.y == kLineEnd)
                break;
            const float wx = (p.x - sx_) / bzf_;
            const float wy = (p.y - sy_) / bzf_;
            bool segment = true;
            if (wx < 0) {
                segment = cx_ > 0;
            } else if (wx > viewBr_ && cx_ > viewBr_) {
                if (latitude)
                    break;
                segment = false;
            }
            if (segment) {
                if (wy < 0) {
                    segment = cy_ > 0;
                } else if (wy > viewHo_ && cy_ > viewHo_) {
                    if (!latitude)
                        break;
                    segment = false;
                }
            }
            if (segment && j > 1 && !(!first && wx == cx_ && wy == cy_)) {
                if (!first)
                    first = Segment{cx_, cy_, wx, wy};
                if (run_.empty())
                    run_.push_back(QPoint(int(std::lround(cx_)), int(std::lround(cy_))));
                const QPoint next(int(std::lround(wx)), int(std::lround(wy)));
                if (next != run_.back() || run_.size() == 1)
                    run_.push_back(next);
            } else {
                flush();
            }
            cx_ = wx;
            cy_ = wy;
        }
        flush();
        return first;
    }

    void flush()
    {
        if (run_.size() >= 2 && part_ != GridPart::Labels)
            s_.Polyline(run_);
        run_.clear();
    }

    gdi::Surface& s_;
    GridPart part_;
    float bzf_, sx_, sy_, viewBr_, viewHo_;
    float cx_, cy_;
    float h2_ = 0;
    bool prepared_ = false;
    std::vector<QPoint> run_;
};

}  // namespace

bool coordinateGridShown()
{
    if (!doc::bGridShow || !::Map.loaded())
        return false;
    const int grid = ::Map->Grid;
    return grid == 18 || grid == 20 || grid == 22;
}

void Draw_GeoGrid(GridPart part)
{
    if (!::Map.loaded())
        return;
    try {
        GridDrawing(part).run();
    } catch (const Stop&) {
    }
    vb::ignoreErrors([] { Map->update(); });
}

void Set_Geo_Ziel(const QString& strZiel)
{
    gdi::Surface* target = gdi::drawTarget(strZiel);
    if (!target && strZiel == gdi::target::Map && ::Map.loaded())
        target = &Map->surface();
    if (!target)
        return;
    gdi::Surface& s = *target;
    // The labels take the font the calibration file names, as the bitmap
    // export, the print and the grid's first drawing write them; otherwise
    // (or when it is refused) "Courier New", as the original's font object
    // gave for the empty name.
    const QString fileFont = strGridFont.trimmed();
    bool fileFontTaken = false;
    if (!fileFont.isEmpty())
        fileFontTaken = !vb::attempt([&] { s.setFontName(fileFont); });
    vb::ignoreErrors([&] {
        if (fileFontTaken)
            return;
        if (strGeoFont.trimmed().isEmpty()) {
            s.setFontName(QStringLiteral("Courier New"));
            strGeoFont = s.FontName();
        } else {
            s.setFontName(strGeoFont);
        }
    });
    vb::ignoreErrors([&] {
        if (fileFontTaken && dGridFontSize > 0)
            s.setFontSize(dGridFontSize);
        else
            s.setFontSize(nGeoFontSize >= 6 && nGeoFontSize <= 24 ? nGeoFontSize : 8);
    });
    vb::ignoreErrors([&] {
        s.setFontTransparent(bGridTransparent);
        s.setFontItalic(bGeoItalic);
        s.setFontBold(bGeoBold);
        s.setFontUnderline(false);
    });
    vb::ignoreErrors([&] {
        s.setForeColor(entries::arrPalette(nGridVG));
    });
    vb::ignoreErrors([&] { s.setDrawWidth(nGridRA >= 1 && nGridRA <= 19 ? nGridRA : 1); });
    vb::ignoreErrors([&] { s.setDrawStyle(nGeoLnStil); });
}

void Write_GridLabel(gdi::Surface& s, const QString& text, double x, double y)
{
    if (!s.FontTransparent()) {
        const double w = s.TextWidth(text), h = s.TextHeight(text);
        if (w > 0 && h > 0)
            s.Line(x, y, x + w - 1, y + h - 1, kLabelGround, gdi::LineBox::BF);
    }
    const bool transparent = s.FontTransparent();
    s.setFontTransparent(true);
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text, false);
    s.setFontTransparent(transparent);
}

const std::vector<QRectF>& edgeLabelBoxes(const gdi::Surface& s)
{
    static const std::vector<QRectF> none;
    const auto it = strips().find(&s);
    return it == strips().end() ? none : it->second;
}

void clearEdgeLabelBoxes(const gdi::Surface& s)
{
    strips().erase(&s);
}

void noteEdgeLabel(const gdi::Surface& s, const QRectF& box)
{
    if (box.width() > 0 && box.height() > 0)
        strips()[&s].push_back(box);
}

}  // namespace coordinates
