#include "mapview/ReferenceLines.h"

#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawState.h"
#include "mapview/TextEintrag.h"
#include "mapview/TextRender.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/KeptPen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>
#include <span>

namespace mapview {

namespace {

// Rounds to the nearest whole number, halves to even.
int R(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// A sum of window coordinates; beyond 16 bits it is an overflow (error 6),
// as the original's integer arithmetic was.
int add16(int a, int b)
{
    const int v = a + b;
    if (v < -32768 || v > 32767)
        throw vb::makeError(vb::err::Overflow);
    return v;
}

bool isCornerDigit(QChar c)
{
    return c >= u'1' && c <= u'4';
}

// A digit counts as a corner only when a letter follows it: an ID that an
// exchange made "12" holds no corner.
bool hasCorner(const QString& id, qsizetype at)
{
    return id.size() > at + 1 && isCornerDigit(id[at]) && id[at + 1].isLetter();
}

// The painted area as a hit region of the entry on the map window, below
// its foot (a press there still takes the foot) and its box.
void registerPaintedArea(const PaintedArea& area, const QString& id, const QString& bookmark)
{
    if (id.startsWith(u'-') || bookmark.isEmpty() || area.region().isEmpty())
        return;
    Add_EntryRegion(area.region(), bookmark, RegionKindEntry);
}

}  // namespace

// --- the corner of a rotated text ----------------------------------------------

int storedCorner(const QString& id)
{
    const qsizetype at = id.startsWith(u'-') ? 1 : 0;
    if (hasCorner(id, at))
        return id[at].unicode() - u'0';
    return 0;
}

int nearestCorner(const std::array<QPoint, 4>& box, int footX, int footY)
{
    int best = 1;
    int bestDistance = std::abs(box[0].x() - footX) + std::abs(box[0].y() - footY);
    for (int n = 2; n <= 4; ++n) {
        const QPoint& p = box[size_t(n - 1)];
        const int d = std::abs(p.x() - footX) + std::abs(p.y() - footY);
        if (d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

int referenceCorner(const QString& id, const std::array<QPoint, 4>& box, int footX, int footY)
{
    const int stored = storedCorner(id);
    return stored ? stored : nearestCorner(box, footX, footY);
}

QString idWithCorner(const QString& id, int corner)
{
    QString kept = id;
    while (kept.endsWith(u' '))
        kept.chop(1);
    const qsizetype at = kept.startsWith(u'-') ? 1 : 0;
    if (hasCorner(kept, at))
        kept.remove(at, 1);
    // None in front of an ID that does not begin with a letter: its line then
    // takes the nearest corner.
    if (corner < 1 || corner > 4 || kept.size() <= at || !kept[at].isLetter())
        return kept;
    return kept.insert(at, QChar(u'0' + corner));
}

void Store_ReferenceCorner(dao::Recordset& rs, int corner)
{
    const QString id = rs.Fields("ID").Value().toString();
    const QString stored = idWithCorner(id, corner);
    if (stored == id)
        return;
    rs.Edit();
    rs.Fields("ID").setValue(stored);
    rs.Update();
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

// --- the reference line of a rotated text ---------------------------------------

std::array<QPoint, 6> bubblePoints(const std::array<QPoint, 4>& box, int corner, int angle, float h, QPoint foot)
{
    const float a = static_cast<float>(angle) * static_cast<float>(3.14159265358979 / 180.0);
    const float s = std::sin(a), c = std::cos(a);
    auto plus = [&](const QPoint& b, float dx, float dy) {
        return QPoint(R(static_cast<float>(b.x()) + h * dx), R(static_cast<float>(b.y()) + h * dy));
    };
    const QPoint& F = foot;
    const QPoint &B1 = box[0], &B2 = box[1], &B3 = box[2], &B4 = box[3];
    switch (corner) {
    case 1:
        return {F, plus(B1, c, -s), B2, B3, B4, plus(B1, s, c)};
    case 2:
        return {B1, plus(B2, -c, s), F, plus(B2, s, c), B3, B4};
    case 3:
        // The first base point is measured from corner 2, not from corner 3.
        return {B1, B2, plus(B2, s, c), F, plus(B3, -c, s), B4};
    default:
        return {B1, B2, B3, plus(B4, c, -s), F, plus(B4, -s, -c)};
    }
}

RotatedLineForm rotatedLineForm(int typ)
{
    const doc::TypCode t = doc::readTyp(typ);
    if (t.hidden || !doc::isTextKind(t.kind))
        return RotatedLineForm::None;
    switch (t.kind) {
    case 2:
        return RotatedLineForm::Bubble;
    case 3:
        return RotatedLineForm::Angled;
    default:
        return RotatedLineForm::Straight;
    }
}

bool Draw_RotatedReferenceLine(gdi::Surface& target, const TextEintragRow& row, int angle, int footX, int footY)
{
    const RotatedLineForm form = rotatedLineForm(row.typ);
    if (form == RotatedLineForm::None || footX == 0)
        return false;
    // Drawing failures of the line are passed over: the text still follows.
    auto quietly = [](const std::function<void()>& fn) { (void)vb::attempt(fn); };
    // The text and the entries after it find the pen as the caller left it.
    const gdi::KeptPen keptPen(&target);

    int r = 0;
    quietly([&] { r = std::min(R(target.TextHeight(QStringLiteral("A")) / 2.0), 10); });
    const std::array<QPoint, 4> box{arrPunkte[1], arrPunkte[2], arrPunkte[3], arrPunkte[4]};
    const int n = referenceCorner(row.id, box, footX, footY);
    const float cx = static_cast<float>(box[size_t(n - 1)].x());
    const float cy = static_cast<float>(box[size_t(n - 1)].y());
    const double fx = footX, fy = footY;

    PaintedArea painted;
    auto footRegion = [&] {
        if (!keepsHitRegions(target) || row.id.startsWith(u'-'))
            return;
        registerPaintedArea(painted, row.id, row.bookmark);
        Add_EntryRegion(gdi::CreateEllipticRgn(footX - r, footY - r, footX + r, footY + r), row.bookmark,
                        RegionKindFoot);
    };
    // The foot mark: a circle filled in the halo colour, a dot at the foot.
    auto footMark = [&](std::optional<gdi::VbColor> dot) {
        painted.circle(footX, footY, r, target.DrawWidth());
        quietly([&] { target.setFillColor(row.rgbHG); });
        quietly([&] { target.Circle(fx, fy, r); });
        quietly([&] { target.PSet(fx, fy, dot); });
    };

    if (form == RotatedLineForm::Bubble) {
        const std::array<QPoint, 6> p =
            bubblePoints(box, n, angle, static_cast<float>(nBoxHoehe) / 2.0f, QPoint(footX, footY));
        arrPunkte = {};
        for (size_t i = 0; i < 6; ++i)
            arrPunkte[i + 1] = p[i];
        nPunkte = 6;
        painted.polygon(std::span<const QPoint>(arrPunkte.data() + 1, 6), target.DrawWidth());
        quietly([&] {
            target.setForeColor(row.rahmen ? row.rgbRA : row.rgbHG);
            target.setFillColor(row.rgbHG);
            target.setFillStyle(gdi::FillStyle::Solid);
            target.Polygon(std::span<const QPoint>(arrPunkte.data() + 1, 6));
            target.Print();
            target.setForeColor(row.rgbVG);
        });
        quietly(footRegion);
        return true;
    }

    quietly([&] { target.setDrawWidth(row.drawBreite + 2); });
    if (form == RotatedLineForm::Straight) {
        painted.line(cx, cy, fx, fy, row.drawBreite + 2);
        quietly([&] { target.PSet(cx, cy, row.rgbHG); });
        quietly([&] { target.Line(cx, cy, fx, fy, row.rgbHG); });
        quietly([&] { target.setDrawWidth(1); });
        quietly([&] { target.Line(cx, cy, fx, fy, row.rgbHG); });
        quietly([&] { target.Line(cx, cy, fx, fy, row.rgbVG); });
        footMark(std::nullopt);
    } else {
        // From the foot vertically to the corner's height, then across to it.
        painted.line(fx, fy, fx, cy, row.drawBreite + 2);
        painted.line(fx, cy, cx, cy, row.drawBreite + 2);
        auto legs = [&](gdi::VbColor colour) {
            target.Line(fx, fy, fx, cy, colour);
            target.LineFromCurrent(cx, cy, colour);
        };
        quietly([&] { legs(row.rgbHG); });
        quietly([&] { target.setDrawWidth(1); });
        quietly([&] { legs(row.rgbHG); });
        quietly([&] { legs(row.rgbVG); });
        footMark(row.rgbVG);
    }
    quietly([&] { target.setDrawWidth(row.drawBreite); });
    quietly(footRegion);
    return false;
}

// --- the reference line of an upright box ----------------------------------------

int footZone(int fx, int fy, int l, int t, int r, int b)
{
    const int column = fx <= l ? 0 : (fx >= r ? 2 : 1);
    const int line = fy < t ? 0 : (fy > b ? 2 : 1);
    static constexpr int zones[3][3] = {{1, 2, 3}, {8, 0, 4}, {7, 6, 5}};
    return zones[line][column];
}

namespace {

// The map window's values the drawing reads, and its DrawBreite, which it
// may change.
struct MapValues {
    int rfIcpt = 1;
    int rfRadius = 0;
    float bzf = 1;
    int drawBreite = 1;  // the map window's, copied
};

MapValues mapValues()
{
    MapValues v;
    if (::Map.loaded()) {
        forms::Map& m = *::Map;
        v.rfIcpt = m.RfIcpt;
        v.rfRadius = m.RfRadius;
        v.bzf = m.Bzf;
        // A copy: the line's width steps must not change the user's width.
        v.drawBreite = m.DrawBreite;
    }
    return v;
}

// One call of Draw_Bezugslinie: its steps, each of which may fail. A failure
// is reported with OK and Cancel (OK goes on with the next step, Cancel
// ends the drawing), or queued for after the redraw.
class ReferenceLine {
public:
    ReferenceLine(const QString& targetName, const ReferenceRow& row) : row_(row)
    {
        if (targetName == gdi::target::Map || targetName == gdi::target::Printer ||
            targetName == gdi::target::Picture)
            target_ = gdi::drawTarget(targetName);
        name_ = targetName;
    }

    // Runs one step; false when the drawing ends here (Cancel).
    bool step(const std::function<void()>& body)
    {
        if (cancelled_)
            return false;
        if (auto error = vb::attempt(body))
            cancelled_ = !report(*error);
        return !cancelled_;
    }

    gdi::Surface& s() const
    {
        if (!target_)
            throw vb::makeError(vb::err::ObjectNotSet);
        return *target_;
    }
    const QString& name() const { return name_; }
    const ReferenceRow& row() const { return row_; }
    MapValues& map() { return map_; }
    // What the drawing painted (on any target; the map window's redraw
    // makes it the entry's hit region).
    PaintedArea& painted() { return painted_; }

private:
    bool report(const vb::VbError& error)
    {
        const QString text = vb::Str(error.number()) + QChar(13) + error.description();
        const QString title = vb::LoadResString(10);
        if (row_.deferErrors) {
            redrawQuestions().add(RedrawQuestion{row_.bookmark, 0, [text, title] {
                                                     vb::nMsgAnswer = vb::MsgBox(
                                                         text, ui::vbOKCancel + ui::vbInformation, title);
                                                     return QuestionOutcome{vb::nMsgAnswer == ui::vbCancel, false};
                                                 }});
            return true;
        }
        vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation, title);
        return vb::nMsgAnswer != ui::vbCancel;
    }

    gdi::Surface* target_ = nullptr;
    QString name_;
    ReferenceRow row_;
    MapValues map_ = mapValues();
    bool cancelled_ = false;
    PaintedArea painted_;
};

// The arrow: the box drawn as a callout whose wedge points at the foot.
void drawArrow(ReferenceLine& line, int fx, int fy, int L, int T, int Rt, int B, int zone, int& boxWidth,
               int& boxHeight)
{
    int W = 0, H = 0, hW = 0, hH = 0, dW = 0, dH = 0;
    std::array<QPoint, 8> pts{};
    int count = 0;
    if (!line.step([&] {
            W = add16(Rt, -L);
            H = add16(B, -T);
            boxWidth = W;
            boxHeight = H;
            hW = vb::CInt(W / 2.0);
            hH = vb::CInt(H / 2.0);
            const int k = line.map().rfIcpt * line.map().rfIcpt + 1;
            dW = vb::CInt(W / 100.0 * k);
            dH = vb::CInt(H / 100.0 * k);
        }))
        return;
    if (!line.step([&] {
            if (entries::bRahmen)
                line.s().setForeColor(entries::nRgbRA);
        }))
        return;
    if (!line.step([&] {
            const QPoint F(fx, fy);
            auto P = [](int x, int y) { return QPoint(x, y); };
            std::vector<QPoint> v;
            switch (zone) {
            case 1:
                v = {F, P(add16(L, dW), T), P(Rt, T), P(Rt, B), P(L, B), P(L, add16(T, dH))};
                break;
            case 2:
                v = {F, P(add16(add16(L, hW), dW), T), P(Rt, T), P(Rt, B), P(L, B), P(L, T),
                     P(add16(add16(L, hW), -dW), T)};
                break;
            case 3:
                v = {F, P(Rt, add16(T, dH)), P(Rt, B), P(L, B), P(L, T), P(add16(Rt, -dW), T)};
                break;
            case 4:
                v = {F, P(Rt, add16(add16(T, hH), -dH)), P(Rt, B), P(L, B), P(L, T), P(Rt, T),
                     P(Rt, add16(add16(T, hH), dH))};
                break;
            case 5:
                v = {F, P(add16(Rt, -dW), B), P(L, B), P(L, T), P(Rt, T), P(Rt, add16(B, -dH))};
                break;
            case 6:
                v = {F, P(add16(add16(L, hW), -dW), B), P(L, B), P(L, T), P(Rt, T), P(Rt, B),
                     P(add16(add16(Rt, -hW), dW), B)};
                break;
            case 7:
                v = {F, P(L, add16(B, -dH)), P(L, T), P(Rt, T), P(Rt, B), P(add16(L, dW), B)};
                break;
            default:
                v = {F, P(L, add16(add16(T, hH), -dH)), P(L, T), P(Rt, T), P(Rt, B), P(L, B),
                     P(L, add16(add16(T, hH), dH))};
                break;
            }
            count = int(v.size());
            for (int i = 0; i < count; ++i)
                pts[size_t(i + 1)] = v[size_t(i)];
        }))
        return;
    // The shared vertex array holds the callout afterwards.
    arrPunkte = {};
    for (int i = 1; i <= count && i < int(arrPunkte.size()); ++i)
        arrPunkte[size_t(i)] = pts[size_t(i)];
    nPunkte = count;
    if (!line.step([&] {
            if (::Map.loaded()) {
                forms::Map& m = *::Map;
                if (m.imgRfLine)
                    m.imgRfLine->hide();
                m.surface().setDrawWidth(3);
            }
        }))
        return;
    if (!line.step([&] {
            gdi::Surface& s = line.s();
            s.setForeColor(entries::bRahmen ? entries::nRgbRA : entries::nRgbHG);
            s.setDrawMode(entries::nDrawModus);
            s.setFillStyle(gdi::FillStyle::Solid);
        }))
        return;
    if (!line.step([&] {
            line.painted().polygon(std::span<const QPoint>(pts.data() + 1, size_t(count)), line.s().DrawWidth());
            line.s().Polygon(std::span<const QPoint>(pts.data() + 1, size_t(count)));
        }))
        return;
    if (!line.step([&] { line.s().Print(); }))
        return;
    line.step([&] { line.s().setForeColor(entries::nRgbVG); });
}

}  // namespace

namespace {

void drawUpright(ReferenceLine& line, int& footX, int& footY, int& boxLeft, int& boxTop, int& boxWidth,
                 int& boxHeight, const ReferenceRow& row)
{
    MapValues& mv = line.map();
    int r = 0;
    // 1. The target and the foot circle's radius in its units.
    if (!line.step([&] {
            gdi::Surface& s = line.s();
            if (line.name() == gdi::target::Map) {
                r = vb::CInt(static_cast<float>(vb::CInt(2 * mv.rfIcpt)) / mv.bzf);
            } else {
                if (line.name() == gdi::target::Printer)
                    mv.drawBreite = s.DrawWidth();
                r = vb::CInt(2 * mv.rfRadius);
            }
        }))
        return;

    // 2. The box widened by the frame margin, and where the foot lies.
    int L = boxLeft, T = boxTop, Rt = 0, B = 0, zone = 0;
    if (!line.step([&] {
            L = boxLeft;
            T = boxTop;
            Rt = add16(add16(L, boxWidth), 2 * nLineCount);
            B = add16(add16(T, boxHeight), 2 * nLineCount);
            zone = footZone(footX, footY, L, T, Rt, B);
        }))
        return;

    enum class Kind { Simple, Arrow, Angled, None };
    Kind kind = Kind::Simple;
    int k = 0;
    if (zone != 0) {
        // 3., 4. The kind of line by the row's Typ (a picture's by its Größe).
        if (!line.step([&] {
                line.s().setForeColor(entries::nRgbHG);
                line.s().setFillColor(entries::nRgbHG);
            }))
            return;
        if (!line.step([&] {
                const int typ = vb::CInt(row.typ);
                switch (typ) {
                case 0:
                case 1:
                case 7:
                case 100:
                case 101:
                case 200:
                case 201:
                    kind = Kind::Simple;
                    k = typ;
                    break;
                case 2:
                case 102:
                case 202:
                    kind = Kind::Arrow;
                    break;
                case 3:
                case 18:
                case 103:
                case 203:
                    kind = Kind::Angled;
                    k = typ;
                    break;
                case 5:
                case 105:
                case 205:
                    k = vb::CInt(row.groesse);
                    line.s().setFillColor(gdi::vbRGB(255, 255, 255));
                    kind = k == 0 || k == 1 ? Kind::Simple
                           : k == 2        ? Kind::Arrow
                           : k == 3        ? Kind::Angled
                                           : Kind::None;
                    break;
                default:
                    kind = Kind::None;
                    break;
                }
            }))
            return;
    }
    if (kind == Kind::None)
        return;
    if (kind == Kind::Arrow) {
        drawArrow(line, footX, footY, L, T, Rt, B, zone, boxWidth, boxHeight);
        return;
    }

    // 6. The foot mark: a circle filled in the fill colour, a dot in the
    // line colour at the foot.
    auto footMark = [&] {
        if (!line.step([&] {
                if (k == 7)
                    r = 1;
                if (r < 1)
                    r = 1;
            }))
            return false;
        if (!line.step([&] {
                line.painted().circle(footX, footY, r, line.s().DrawWidth());
                line.s().setFillStyle(gdi::FillStyle::Solid);
                line.s().Circle(footX, footY, r);
            }))
            return false;
        if (!line.step([&] {
                line.s().setForeColor(entries::nRgbVG);
                line.s().PSet(footX, footY);
            }))
            return false;
        return line.step([&] {
            if (mv.drawBreite < 1)
                mv.drawBreite = 1;
            line.s().setDrawWidth(mv.drawBreite);
        });
    };
    // A stroke in the frame colour (when asked for), the halo and the line.
    auto stroke = [&](int x1, int y1, int x2, int y2, int wide, bool frame) {
        line.painted().line(x1, y1, x2, y2, frame ? std::max(wide, 3) : 3);
        if (frame && !line.step([&] {
                line.s().setDrawWidth(wide);
                line.s().Line(x1, y1, x2, y2, entries::nRgbRA);
            }))
            return false;
        if (!line.step([&] {
                line.s().setDrawWidth(3);
                line.s().Line(x1, y1, x2, y2, entries::nRgbHG);
            }))
            return false;
        return line.step([&] {
            line.s().setDrawWidth(1);
            line.s().Line(x1, y1, x2, y2, entries::nRgbVG);
        });
    };
    auto drawBox = [&] {
        line.painted().box(L, T, Rt, B, line.s().DrawWidth());
        line.s().Line(L, T, Rt, B, std::nullopt, gdi::LineBox::B);
    };

    if (kind == Kind::Simple) {
        // 5. From the side or corner of the box that faces the foot.
        int sx = L, sy = T;
        switch (zone) {
        case 1:
            break;
        case 2:
            sx = footX;
            break;
        case 3:
            sx = Rt;
            break;
        case 4:
            sx = Rt;
            sy = footY;
            break;
        case 5:
            sx = Rt;
            sy = B;
            break;
        case 6:
            sx = footX;
            sy = B;
            break;
        case 7:
            sy = B;
            break;
        case 8:
            sy = footY;
            break;
        default:
            break;
        }
        if (!line.step([&] {
                gdi::Surface& s = line.s();
                s.setFillStyle(gdi::FillStyle::Solid);
                s.setFillColor(entries::nRgbHG);
                s.setForeColor(entries::bRahmen ? entries::nRgbRA : entries::nRgbHG);
            }))
            return;
        if (k != 7 && !line.step(drawBox))
            return;
        int w1 = 3;
        if (!line.step([&] {
                line.s().setDrawMode(entries::nDrawModus);
                const int db = mv.drawBreite;
                w1 = db <= 3 ? 3 : (db % 2 ? db : db + 1);
            }))
            return;
        if (zone == 0)
            return;
        if (!stroke(sx, sy, footX, footY, w1, entries::bRahmen))
            return;
        footMark();
        return;
    }

    // 7. The angled line: from the foot to a knee on the extension of a box
    // side, then along it to the box's corner (zones 1, 3, 5, 7).
    int kx = 0, ky = 0, cx = 0, cy = 0;
    bool corner = zone % 2 == 1;
    switch (zone) {
    case 1:
        cx = L, cy = T;
        if (L - footX < T - footY)
            kx = footX, ky = T;
        else
            kx = L, ky = footY;
        break;
    case 2:
        kx = footX, ky = T;
        break;
    case 3:
        cx = Rt, cy = T;
        if (footX - Rt < T - footY)
            kx = footX, ky = T;
        else
            kx = Rt, ky = footY;
        break;
    case 4:
        kx = Rt, ky = footY;
        break;
    case 5:
        cx = Rt, cy = B;
        if (footX - Rt < footY - B)
            kx = footX, ky = B;
        else
            kx = Rt, ky = footY;
        break;
    case 6:
        kx = footX, ky = B;
        break;
    case 7:
        cx = L, cy = B;
        if (Rt - footX < footY - B)
            kx = L, ky = footY;
        else
            kx = footX, ky = B;
        break;
    default:
        kx = L, ky = footY;
        break;
    }
    if (!line.step([&] {
            line.s().setFillStyle(gdi::FillStyle::Solid);
            if (entries::bRahmen)
                line.s().setForeColor(entries::nRgbRA);
        }))
        return;
    if (!line.step(drawBox))
        return;
    entries::bRahmen = false;
    bool mark = true;
    if (!line.step([&] { line.s().setDrawMode(entries::nDrawModus); }))
        return;
    int W = 0, H = 0;
    if (!line.step([&] {
            W = vb::CInt(line.s().ScaleWidth());
            H = vb::CInt(line.s().ScaleHeight());
        }))
        return;
    // Clip the foot to the target: a foot outside moves to the edge and
    // loses its mark; a knee outside too leaves out the first leg.
    bool firstLeg = true;
    if (footX < 0) {
        if (kx < 0)
            kx = 0, firstLeg = false;
        else
            footX = 0, mark = false;
    } else if (footX > W) {
        if (kx > W)
            kx = W, firstLeg = false;
        else
            footX = W, mark = false;
    }
    if (firstLeg) {
        if (footY < 0) {
            if (ky < 0)
                ky = 0, firstLeg = false;
            else
                footY = 0, mark = false;
        } else if (footY > H) {
            if (ky > H)
                ky = H, firstLeg = false;
            else
                footY = H, mark = false;
        }
    }
    if (firstLeg) {
        if (!line.step([&] { line.s().setDrawMode(entries::nDrawModus); }))
            return;
        if (!stroke(footX, footY, kx, ky, mv.drawBreite + 2, true))
            return;
        if (mark && !footMark())
            return;
    }
    // The second leg, its corner clipped to the target.
    if (!corner)
        return;
    if (cx < 0) {
        if (kx < 1)
            return;
        cx = 0;
    } else if (cx > W) {
        if (kx > W)
            return;
        cx = W;
    }
    if (cy < 0) {
        if (ky < 1)
            return;
        cy = 0;
    } else if (cy > H) {
        if (ky > H)
            return;
        cy = H;
    }
    if (!stroke(kx, ky, cx, cy, mv.drawBreite + 2, true))
        return;
    line.step([&] { line.s().setDrawWidth(mv.drawBreite); });
}

}  // namespace

void Draw_Bezugslinie(const QString& targetName, int& footX, int& footY, int& boxLeft, int& boxTop, int& boxWidth,
                      int& boxHeight, const ReferenceRow& row, gdi::Region* painted)
{
    ReferenceLine line(targetName, row);
    // The line's widths, modes and colours stay with the line, on its target
    // and on the map window (whose width the callout sets on every target).
    gdi::Surface* target = gdi::drawTarget(targetName);
    gdi::Surface* mapSurface = ::Map.loaded() ? &::Map->surface() : nullptr;
    const gdi::KeptPen keptTarget(target);
    const gdi::KeptPen keptMap(mapSurface != target ? mapSurface : nullptr);
    drawUpright(line, footX, footY, boxLeft, boxTop, boxWidth, boxHeight, row);
    if (painted)
        *painted = line.painted().region();
}

// --- the full redraw's step -------------------------------------------------------

void Draw_ReferenceLineStep(gdi::Surface& map, int rowTyp, int xline, int yline, const ReferenceRow& row,
                            const MapZoom& zoom)
{
    if (rowTyp == 4 || rowTyp == 40)
        return;
    if (rowTyp == 7) {
        // A straight line from the box's corner to the foot, in the pen the
        // text left; its region is the band along it, made by the region step.
        const int fx = vb::CInt((double(xline) - zoom.sx) / double(zoom.bzf));
        const int fy = vb::CInt((double(yline) - zoom.sy) / double(zoom.bzf));
        map.Line(nBoxX, nBoxY, fx, fy);
        setFootPoint(fx, fy);
        return;
    }
    int fx = vb::CInt(static_cast<float>(xline - zoom.sx) / zoom.bzf);
    int fy = vb::CInt((double(yline) - zoom.sy) / double(zoom.bzf));
    gdi::Region painted;
    Draw_Bezugslinie(gdi::target::Map, fx, fy, nBoxX, nBoxY, nBoxBreite, nBoxHoehe, row, &painted);
    setFootPoint(fx, fy);
    if (!row.id.startsWith(u'-') && !row.bookmark.isEmpty() && !painted.isEmpty())
        Add_EntryRegion(painted, row.bookmark, RegionKindEntry);
    Make_FootRegion(row.id, row.bookmark);
}

}  // namespace mapview
