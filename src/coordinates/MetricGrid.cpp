/*
 * Builds the metric grid's two families of straight lines in map pixels, clips them to the map,
 * draws and labels them on the map window and stores them in the arrays of the graticule model. A
 * run sets the shared clip area first, then makes the R lines, then the H lines, whose numbers go
 * on from the R count. Its steps run through a guard that turns a failure into an OK/Cancel box,
 * and Cancel ends the run. The other functions convert between map pixels and coordinates with the
 * same rotation and scale, and cross two segments.
 */
#include "coordinates/MetricGrid.h"

#include "coordinates/GeoGrid.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <functional>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace coordinates {

namespace {

// Halves to the even neighbour, as the original's rounding.
std::int32_t whole(double v)
{
    const double r = std::nearbyint(v);
    // The negated test also catches NaN, which fails both comparisons, so the cast below only sees
    // values that fit; the rest raise error 6 (overflow).
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        vb::raise(6);
    return std::int32_t(r);
}

// Limits a pixel to -32767..32767 for the 16-bit points: 40000 becomes 32767, and -32768 becomes
// -32767.
std::int16_t clamp16(std::int32_t v)
{
    return std::int16_t(std::abs(v) > 32767 ? (v < 0 ? -32767 : 32767) : v);
}

// Limits two things: the lines stored by both families together, and the line index i within each
// family's loop.
constexpr int kMaxLines = 500;

struct End {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

QString label(const char* letter, long long value)
{
    return QLatin1String(letter) + vb::Format(value, QStringLiteral("# ### ##0"));
}

// One run of the construction: its failure box, its drawing on the map
// window and the lines it stores.
class Construction {
public:
    Construction(std::int32_t xmap, std::int32_t ymap, float xline, float yline, std::int32_t rechts,
                 std::int32_t hoch)
        : xmap_(xmap), ymap_(ymap), xline_(xline), yline_(yline), rechts_(rechts), hoch_(hoch)
    {
    }

    void run()
    {
        // The clipping and the line formulas read these shared bounds, so they are set before any
        // line is built. A map of 800 by 600 pixels gives 801 and 601.
        sngGridLeft = 0;
        sngGridTop = 0;
        nGridRight = doc::nMapWidth + 1;
        nGridBottom = doc::nMapHeight + 1;
        if (!guard([this] { prepareWindow(); }))
            return;
        // Lines count from 1, so index 0 of these arrays is a filler. S starts as the plain map
        // extent and is replaced by the reference line's length once its family is complete.
        arrLParm.assign(2, GeoLineParam{});
        arrBParm.assign(2, GeoLineParam{});
        arrLParm[1].S = float(nGridBottom);
        arrBParm[1].S = float(nGridRight);
        arrLPunkte.assign(1, std::vector<GridPoint>(3));
        arrBPunkte.assign(1, std::vector<GridPoint>(3));
        arrLText.assign(1, GridLabelRecord{});
        arrBText.assign(1, GridLabelRecord{});
        // Without a spacing the lines would never leave the map; the reader
        // has reported the missing value already.
        if (!(xline_ > 0) || !(yline_ > 0))
            return;
        // The H lines need the final R count, so this order is fixed. Cancel in either family
        // returns here with the lines stored so far kept and the read-out unit unchanged.
        if (!rLines() || !hLines())
            return;
        guard([] {
            if (::Map.loaded()) {
                gdi::Surface& s = Map->surface();
                s.setFontTransparent(true);
                s.setDrawStyle(gdi::DrawStyle::Solid);
                Map->update();
            }
        });
        nPosEinheit = 3;
    }

private:
    // Runs a step; a failure asks OK/Cancel. False after Cancel.
    bool guard(const std::function<void()>& step)
    {
        // Cancel is remembered for the whole run, so no later step starts after it. After OK the
        // result is true although the step broke off, and its variables keep what they held before
        // the failure.
        if (cancelled_)
            return false;
        try {
            step();
        } catch (const vb::VbError& e) {
            report(e);
        }
        return !cancelled_;
    }

    // For failures found by a test instead of an exception: the same box and the same Cancel rule
    // as a guarded step.
    bool fail(int number)
    {
        report(vb::makeError(number));
        return !cancelled_;
    }

    void report(const vb::VbError& e)
    {
        vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(698) + e.description() + QLatin1Char(' ') +
                                        QString::number(e.number()),
                                    ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10) + QStringLiteral(" 698"));
        if (vb::nMsgAnswer == ui::vbCancel)
            cancelled_ = true;
    }

    void prepareWindow()
    {
        // Without a loaded map window the run still computes and stores the lines; drawing is
        // skipped and the text sizes count as 0.
        if (!::Map.loaded())
            return;
        gdi::Surface& s = Map->surface();
        s.setFontName(QStringLiteral("Arial"));
        s.setFontSize(8);
        s.setDrawWidth(Map->DrawBreite >= 2 && Map->DrawBreite <= 9 ? Map->DrawBreite : 1);
        s.setFontTransparent(false);
        s.setFontBold(false);
    }

    // Map pixels to the window's, as the redraw places the grid.
    static double wx(double x) { return (x - Map->SX) / (Map->Bzf > 0 ? Map->Bzf : 1.0f); }
    // A Bzf of 0 or less counts as 1, which keeps the division defined. With SY = 100 and Bzf = 2,
    // map row 500 lands on window row 200.
    static double wy(double y) { return (y - Map->SY) / (Map->Bzf > 0 ? Map->Bzf : 1.0f); }

    static void drawLine(const End& a, const End& b)
    {
        if (!::Map.loaded())
            return;
        gdi::Surface& s = Map->surface();
        s.Line(wx(a.x), wy(a.y), wx(b.x), wy(b.y), s.ForeColor());
    }

    static void write(const QString& text, double x, double y)
    {
        if (!::Map.loaded())
            return;
        Write_GridLabel(Map->surface(), text, wx(x), wy(y));
    }

    static double textWidth(const QString& text) { return ::Map.loaded() ? Map->surface().TextWidth(text) : 0; }
    static double textHeight(const QString& text) { return ::Map.loaded() ? Map->surface().TextHeight(text) : 0; }

    // Stores a line under the next number of the running count; a count
    // beyond the arrays is the runtime's 9 (drawn, not stored).
    void store(std::vector<std::vector<GridPoint>>& points, std::vector<GridLabelRecord>& labels, const End& a,
               const End& b, const QString& text)
    {
        guard([&] {
            if (count_ + 1 > kMaxLines)
                vb::raise(9);
            ++count_;
            // The H family counts on from the R lines: its first entries stay empty.
            points.resize(std::size_t(count_), std::vector<GridPoint>(3));
            labels.resize(std::size_t(count_));
            // After the resize the push lands exactly on index count_. With 12 R lines the first H
            // line becomes entry 13, behind the filler 0 and the empty entries 1 to 12. The points
            // are limited to 16 bits, while the label record keeps the unlimited position.
            points.push_back({GridPoint{}, GridPoint{clamp16(a.x), clamp16(a.y)}, GridPoint{clamp16(b.x), clamp16(b.y)}});
            GridLabelRecord rec;
            rec.x = float(a.x);
            rec.y = float(a.y);
            rec.Text = fixedText(text, 15);
            labels.push_back(rec);
        });
    }

    // The R line number i: top end and end on the line y = nGridBottom.
    std::pair<End, End> rLine(long i) const
    {
        const double step = double(float(i)) * double(xline_);
        return {End{whole(xa_ + step), 0}, End{whole(xb_ + step), nGridBottom}};
    }
    std::pair<End, End> hLine(long i) const
    {
        const double step = double(float(i)) * double(yline_);
        return {End{0, whole(ya_ + step)}, End{nGridRight, whole(yb_ + step)}};
    }
    // The end is passed by value, so the search can test a line without moving the ends it looks
    // at; the drawing loop calls the clip functions directly because it wants them moved.
    static bool onBorderX(End e) { return Clip_LineX(e.x, e.y, dInclin); }
    static bool onBorderY(End e) { return Clip_LineY(e.x, e.y, dInclin); }

    bool rLines()
    {
        long first = 0;
        bool found = false;
        if (!guard([&] {
                // The reference line is x = xmap + (ymap - y) * dInclin, taken at y = 0 and at the
                // bottom. For reference pixel (400, 300), slope 0.01 and bottom 1001 this gives
                // xa_ = 403 and xb_ = 393.
                xa_ = whole(xmap_ + ymap_ * dInclin);
                xb_ = whole(xmap_ + (double(ymap_) - nGridBottom) * dInclin);
                // If the reference line lies wholly left of the map, the search goes right to the
                // first line that touches it. Otherwise it goes left to the first line that misses
                // the map on that side, and the drawing loop skips such lines.
                if (xa_ < 0 && xb_ < 0) {
                    for (long i = 0; i <= 100 && !found; ++i) {
                        const auto [a, b] = rLine(i);
                        if (onBorderX(a) || onBorderX(b))
                            first = i, found = true;
                    }
                } else {
                    for (long i = 0; i >= -100 && !found; --i) {
                        const auto [a, b] = rLine(i);
                        // A line wholly right of the map is no start: the
                        // search goes on left to the first line left of it.
                        if (!onBorderX(a) && !onBorderX(b) && !(a.x > nGridRight && b.x > nGridRight))
                            first = i, found = true;
                    }
                }
            }))
            return false;
        if (!found) {
            const bool right = xa_ < 0 && xb_ < 0;
            if (!fail(right ? 6000 : 6010))
                return false;
            // After OK the drawing loop starts one step beyond the range just searched.
            first = right ? 101 : -101;
        }
        double wR = 0;
        if (!guard([&] { wR = whole(2 * textWidth(QStringLiteral("R ") + QString::number(rechts_))); }))
            return false;
        // Starting one gap before 0 lets the first label at x = 0 or more through. With wR = 120
        // and lines at 30, 100 and 170, the labels at 30 and 170 are written, and 100 is left out
        // because it is below 150.
        double lastX = -wR;
        for (long i = first;; ++i) {
            if (i > kMaxLines && !fail(5000))
                return false;
            std::pair<End, End> line;
            if (!guard([&] { line = rLine(i); }))
                return false;
            End a = line.first;
            End b = line.second;
            // Tested on the unclipped ends: clipping would pull an x beyond the right edge back to
            // nGridRight, and the loop would not see that it has passed the map.
            if (a.x > nGridRight && b.x > nGridRight)
                break;
            const bool b1 = Clip_LineX(a.x, a.y, dInclin);
            const bool b2 = Clip_LineX(b.x, b.y, dInclin);
            if (!b1 && !b2)
                continue;
            const QString text = label("R", rechts_ + (long long)i * nGwidth);
            if (!guard([&] { drawLine(a, b); }))
                return false;
            store(arrLPunkte, arrLText, a, b, text);
            if (cancelled_)
                return false;
            // A top end with y above 0 was moved down a side border by the clipping, so the label
            // goes to the bottom end, 15 pixels higher to stay on the map.
            const End pos = a.y > 0 ? End{b.x, b.y - 15} : a;
            if (pos.x >= lastX + wR) {
                if (!guard([&] { write(text, pos.x, pos.y); }))
                    return false;
                lastX = pos.x;
            }
        }
        arrLParm[1].T = 1;
        // Length of the unclipped reference line from top to bottom; all R lines are parallel to
        // it. With ends at 403 and 393 and a bottom of 1001 it is about 1001.05.
        arrLParm[1].S = float(std::sqrt(double(xb_ - xa_) * (xb_ - xa_) + double(nGridBottom) * nGridBottom));
        arrLParm[1].N = 1;
        return true;
    }

    bool hLines()
    {
        long first = 0;
        bool found = false;
        if (!guard([&] {
                // The reference line is y = ymap + (x - xmap) * dInclin, taken at the left and
                // right edges. For reference pixel (400, 300), slope 0.01 and right edge 801 this
                // gives ya_ = 296 and yb_ = 304.
                ya_ = whole(ymap_ - xmap_ * dInclin);
                yb_ = whole(ymap_ - (double(xmap_) - nGridRight) * dInclin);
                if (ya_ < 0 && yb_ < 0) {
                    for (long i = 0; i <= 100 && !found; ++i) {
                        const auto [a, b] = hLine(i);
                        if (onBorderY(a) || onBorderY(b))
                            first = i, found = true;
                    }
                } else {
                    for (long i = 0; i >= -100 && !found; --i) {
                        const auto [a, b] = hLine(i);
                        // Lines that reach below the bottom at either end are no start, so the
                        // upward search passes over them.
                        if (a.y > nGridBottom || b.y > nGridBottom)
                            continue;
                        if (!(onBorderY(a) && onBorderY(b)))
                            first = i, found = true;
                    }
                }
            }))
            return false;
        if (!found) {
            if (!fail(6020))
                return false;
            first = (ya_ < 0 && yb_ < 0) ? 101 : -101;
        }
        double wH = 0;
        if (!guard([&] {
                const QString reference = label("H", hoch_);
                // The reference label stands for all H labels: its width moves labels at the right
                // edge inwards, and its height is the least distance between two labels.
                wH = whole(textWidth(reference));
                sngGridLabelH = float(textHeight(reference));
            }))
            return false;
        double lastY = ya_;
        // Entries 1..nR of the H arrays stay empty.
        arrBPunkte.assign(std::size_t(count_) + 1, std::vector<GridPoint>(3));
        arrBText.assign(std::size_t(count_) + 1, GridLabelRecord{});
        for (long i = first;; ++i) {
            if (i > kMaxLines && !fail(5000))
                return false;
            std::pair<End, End> line;
            if (!guard([&] { line = hLine(i); }))
                return false;
            End a = line.first;
            End b = line.second;
            if (a.y > nGridBottom && b.y > nGridBottom)
                break;
            const QString text = label("H", hoch_ - (long long)i * nGwidth);
            const bool b1 = Clip_LineY(a.x, a.y, dInclin);
            const bool b2 = Clip_LineY(b.x, b.y, dInclin);
            if (b1 || b2) {
                if (!guard([&] { drawLine(a, b); }))
                    return false;
                // A left end moved off x = 0 by the clipping met the top or bottom border, so the
                // label goes to the right end, shifted left by its own width.
                End pos = a.x > 0 ? End{std::int32_t(b.x - wH), b.y} : a;
                if (pos.y >= nGridBottom - 15)
                    pos.y = nGridBottom - 15;
                if (pos.y > 0 && pos.y >= lastY + sngGridLabelH) {
                    if (!guard([&] { write(text, pos.x, pos.y); }))
                        return false;
                    lastY = pos.y;
                }
            }
            // This stands outside the border test, so a line that misses the map is stored as
            // well, takes a number and counts towards the limit.
            store(arrBPunkte, arrBText, a, b, text);
            if (cancelled_)
                return false;
        }
        arrBParm[1].T = 1;
        arrBParm[1].S = float(std::sqrt(double(nGridRight) * nGridRight + double(yb_ - ya_) * (yb_ - ya_)));
        arrBParm[1].N = 1;
        return true;
    }

    std::int32_t xmap_, ymap_;
    float xline_, yline_;
    std::int32_t rechts_, hoch_;
    std::int32_t xa_ = 0, xb_ = 0, ya_ = 0, yb_ = 0;
    int count_ = 0;
    bool cancelled_ = false;
};

}  // namespace

// Each call makes a new run, so the line count starts at 0 and an earlier Cancel has no effect.
void Draw_GridLabels(const QString& target, std::int32_t Xmap, std::int32_t Ymap, float Xline, float Yline,
                     std::int32_t Rechts, std::int32_t Hoch)
{
    (void)target;  // the construction always writes on the map window
    Construction(Xmap, Ymap, Xline, Yline, Rechts, Hoch).run();
}

bool Clip_LineX(std::int32_t& x, std::int32_t& y, double slope)
{
    if (x < sngGridLeft) {
        if (slope == 0)
            return false;
        // An R line moves by -1/slope rows for each column, so the row follows from the distance
        // to the border. An end at (-5, 0) with slope -0.01 moves to (0, 500).
        y = whole(y + (x - sngGridLeft) / slope);
        x = std::int32_t(sngGridLeft);
    } else if (x > nGridRight) {
        if (slope == 0)
            return false;
        y = whole(y + (double(x) - nGridRight) / slope);
        x = nGridRight;
    }
    // The row is tested even when x needed no move; an end pushed above the top or below the
    // bottom means that the line misses this side border within the map.
    return whole(sngGridTop) <= y && y <= nGridBottom;
}

bool Clip_LineY(std::int32_t& x, std::int32_t& y, double slope)
{
    if (y < sngGridTop) {
        if (slope == 0)
            return false;
        // Along an H line x changes by 1/slope for each row. An end at (0, -8) with slope 0.02
        // moves to (400, 0).
        x = whole(x - (y - sngGridTop) / slope);
        y = std::int32_t(sngGridTop);
    } else if (y > nGridBottom) {
        if (slope == 0)
            return false;
        x = whole(x - (double(y) - nGridBottom) / slope);
        y = nGridBottom;
    } else {
        // An end whose row is already inside is accepted without a test of x.
        return true;
    }
    return sngGridLeft <= x && x <= nGridRight;
}

// Worked out anew at each call, so it follows the calibration values as they stand at that moment.
metric::MapForm mapForm()
{
    return metric::formOf(nGridRechts, nGridZone);
}

metric::Reading readRechtswert(const QString& text, const QString& where)
{
    const metric::MapForm form = mapForm();
    const metric::Reading r = metric::readRechtswert(text, form);
    if (!r.ok())
        vb::raise(13, metric::refusalText(r, QStringLiteral("Rechtswert"), text, form, where));
    return r;
}

metric::Reading readHochwert(const QString& text, const QString& where)
{
    const metric::Reading r = metric::readHochwert(text);
    // The Hochwert is read without the map's form; the form only goes into the refusal text.
    if (!r.ok())
        vb::raise(13, metric::refusalText(r, QStringLiteral("Hochwert"), text, mapForm(), where));
    return r;
}

std::int16_t Koord_To_Pixel(std::int32_t Rechts, std::int32_t Hoch, std::int16_t& x, std::int16_t& y)
{
    std::int16_t result = 1;
    std::int32_t px = 0, py = 0;
    try {
        if (dMeterPerPix == 0)
            vb::raise(11);
        // On a map whose reference has no zone digits, a Rechtswert with its
        // own zone's digits in front (3472000 in zone 3) is the place of its
        // last six: the one reading takes them off. On a map whose reference
        // carries them the value is taken as given: the values of an import
        // from another map come in that map's form, and six digits there
        // name no zone (the other map's may differ), so they stay off the map.
        if (const metric::MapForm form = mapForm(); !form.zoneInFront) {
            const metric::Reading r = metric::readRechtswert(QString::number(Rechts), form);
            if (r.ok())
                Rechts = vb::CLng(r.value);
        }
        // The inverse of the read-out: R = (dy·t + dx)·m + R0, H = (dx·t − dy)·m + H0.
        const double a = double(std::int64_t(Rechts) - nGridRechts) / dMeterPerPix;
        const double b = double(std::int64_t(Hoch) - nGridHoch) / dMeterPerPix;
        const double t = dInclin;
        const double n = 1 + t * t;
        px = whole(nGridXmap0 + (a + t * b) / n);
        py = whole(nGridYmap0 + (t * a - b) / n);
    } catch (const vb::VbError& e) {
        const QString text = QStringLiteral("Rechtswert = ") + vb::Str((long long)Rechts) + QLatin1Char('\r') +
                             QStringLiteral("Hochwert = ") + vb::Str((long long)Hoch) + QLatin1Char('\r') +
                             vb::LoadResString(702) + QLatin1Char('\r') + e.description() + QLatin1Char('\r') +
                             vb::LoadResString(1070);
        vb::nMsgAnswer = vb::MsgBox(text, ui::vbYesNo + ui::vbInformation,
                                    vb::LoadResString(10) + QStringLiteral("Koordinaten->Pixel"));
        // Without a pixel the remaining tests have nothing to place.
        return -1;
    }
    // Off the map on both axes, the axis it overshoots further is named: on a
    // turned grid a Rechtswert far off carries the pixel row a little off the
    // map too, and the Hochwert would be blamed for the Rechtswert's fault.
    const std::int64_t overX = px < 0 ? -std::int64_t(px) : std::int64_t(px) - doc::nMapWidth;
    // An overshoot of 0 or less is inside, so a pixel equal to the map's width or height still
    // counts as on the map. Each output is written when its own axis fits, even if the other does
    // not.
    const std::int64_t overY = py < 0 ? -std::int64_t(py) : std::int64_t(py) - doc::nMapHeight;
    if (overX <= 0)
        x = clamp16(px);
    if (overY <= 0)
        y = clamp16(py);
    // On a map of 800 by 600, pixel (1300, -20) overshoots by 500 and 20 and gives 802. Equal
    // overshoots go to the Hochwert.
    if (overX > 0 && overX > overY)
        result = px < 0 ? 800 : 802;
    else if (overY > 0)
        result = py < 0 ? 804 : 806;
    else if (overX > 0)
        result = px < 0 ? 800 : 802;
    return result;
}

void Pixel_To_Koord(std::int32_t x, std::int32_t y, double& Rechts, double& Hoch)
{
    const std::int32_t dx = x - nGridXmap;
    const std::int32_t dy = y - nGridYmap;
    // With no rotation and 5 metres per pixel, a pixel 100 to the right of and 50 below the
    // reference is 500 m east and 250 m south of it. The results are not rounded.
    Rechts = (dy * dInclin + dx) * dMeterPerPix + nGridRechts;
    Hoch = (dx * dInclin - dy) * dMeterPerPix + nGridHoch;
}

bool Get_Schnittpunkt(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& xs,
                      float& ys)
{
    const float dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
    const float p = dx2 * dy1, q = dy2 * dx1;
    const float denominator = p - q;
    // The denominator is 0 for parallel segments and for one of zero length; the finite test also
    // refuses products that overflowed.
    if (denominator == 0.0f || !std::isfinite(denominator))
        return false;
    // t runs along the second segment and s along the first, and both must lie in 0..1. For (0,
    // 0)-(10, 10) and (0, 10)-(10, 0) both are 0.5, and the crossing is (5, 5).
    const float t = ((y3 - y1) * dx1 + (x1 - x3) * dy1) / denominator;
    const float s = ((y1 - y3) * dx2 + (x3 - x1) * dy2) / (q - p);
    if (!(t >= 0 && t <= 1 && s >= 0 && s <= 1))
        return false;
    xs = x1 + s * dx1;
    ys = y1 + s * dy1;
    return true;
}

}  // namespace coordinates
