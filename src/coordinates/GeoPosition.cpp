#include "coordinates/GeoPosition.h"

#include "common/DegreeTexts.h"
#include "coordinates/GeoModel.h"
#include "coordinates/GridState.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/PanelStatusBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace coordinates {

namespace {

using Course = std::vector<std::int16_t>;

// v rounded to the nearest whole number, halves to even, as a 16-bit integer.
std::int16_t whole(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= 32767))
        vb::raise(6);
    return std::int16_t(r);
}

float sample(const Course& c, int k)
{
    if (k < 0 || k >= int(c.size()))
        vb::raise(9);
    return float(c[std::size_t(k)]);
}

// A sample index taken as a double, held within the int range: a position
// far off the map (a typed or imported degree value) reaches beyond it.
int heldIndex(double index)
{
    if (!std::isfinite(index))
        return 0;
    return int(std::clamp(index, -1e9, 1e9));
}

// The meridian and the parallel of one position: the two enclosing
// calibrated lines of each family and where the position lies between them.
struct Curves {
    const Course* l0 = nullptr;
    const Course* l1 = nullptr;
    const Course* b0 = nullptr;
    const Course* b1 = nullptr;
    float tL = 0, tB = 0, startL = 0, startB = 0, sL = 0, sB = 0;
    int nL = 0, nB = 0;
    float width = 0, height = 0;

    float mx(int k) const
    {
        const float a = sample(*l0, k);
        return a + tL * (sample(*l1, k) - a);
    }
    float my(int k) const { return startL + float(k - 1) * sL; }
    float px(int m) const { return startB + float(m - 1) * sB; }
    float py(int m) const
    {
        const float a = sample(*b0, m);
        return a + tB * (sample(*b1, m) - a);
    }
    // The last meridian segment the search takes, and the last point of
    // each curve it reaches (the point that ends its walk).
    int lastSegment() const { return lastIndex(nL, startL, sL, sL + height) - 1; }
    int lastMeridianPoint() const { return std::min(nL, lastSegment() + 2); }
    int lastParallelSegment() const { return lastIndex(nB, startB, sB, sB + width) - 1; }
    int lastParallelPoint() const { return std::min(nB, lastParallelSegment() + 2); }

    // The last i of 1..n such that every point 2..i lies at or before
    // limit, the points lying at start + (i - 1) * step.
    static int lastIndex(int n, float start, float step, float limit)
    {
        auto at = [&](int i) { return start + float(i - 1) * step; };
        int i = 1;
        if (step > 0)
            i = std::clamp(heldIndex(std::floor((double(limit) - start) / step)) + 1, 1, std::max(1, n));
        while (i > 1 && at(i) > limit)
            --i;
        while (i < n && at(i + 1) <= limit)
            ++i;
        return i;
    }
};

Curves curvesOf(float lon, float lat)
{
    Curves c;
    auto enclosing = [](std::vector<GeoLineParam>& lines, auto beyond) {
        int j = 4;
        for (int i = 1; i <= 3; ++i)
            if (beyond(float(element(lines, i).dGrad))) {
                j = i;
                break;
            }
        return std::clamp(j, 2, 3);
    };
    const int jL = enclosing(arrLParm, [&](float v) { return v > lon; });
    const int jB = enclosing(arrBParm, [&](float v) { return v < lat; });
    const GeoLineParam& l0 = element(arrLParm, jL - 1);
    const GeoLineParam& l1 = element(arrLParm, jL);
    const GeoLineParam& b0 = element(arrBParm, jB - 1);
    const GeoLineParam& b1 = element(arrBParm, jB);
    c.tL = float((lon - l0.dGrad) / (l1.dGrad - l0.dGrad));
    c.tB = float((lat - b0.dGrad) / (b1.dGrad - b0.dGrad));
    if (!std::isfinite(c.tL) || !std::isfinite(c.tB))
        vb::raise(11);
    c.nL = l0.N;
    c.sL = l0.S;
    c.nB = b0.N;
    c.sB = b0.S;
    c.startL = float(l0.nStart) + c.tL * float(l1.nStart - l0.nStart);
    c.startB = float(b0.nStart) + c.tB * float(b1.nStart - b0.nStart);
    c.l0 = &element(arrLVerlauf, jL - 1);
    c.l1 = &element(arrLVerlauf, jL);
    c.b0 = &element(arrBVerlauf, jB - 1);
    c.b1 = &element(arrBVerlauf, jB);
    c.width = float(doc::nMapWidth);
    c.height = float(doc::nMapHeight);
    return c;
}

struct Found {
    bool crossed = false;
    bool examined = false;  // some meridian segment lay across the map's width
    float x = 0, y = 0;
};

// Meridian segments kFirst..kLast (as far as the search takes them) against
// the parallel's segments in order. `windowed` tries only the parallel
// segments whose x range can meet the meridian segment's, which finds the
// same first crossing.
Found search(const Curves& c, int kFirst, int kLast, bool windowed)
{
    Found f;
    const int kEnd = std::min(kLast, c.lastSegment());
    const int mEnd = c.lastParallelSegment();
    for (int k = std::max(1, kFirst); k <= kEnd; ++k) {
        const float ux = c.mx(k), uy = c.my(k), lx = c.mx(k + 1), ly = c.my(k + 1);
        if (!((ux >= 0 || lx >= 0) && (ux <= c.width || lx <= c.width)))
            continue;
        f.examined = true;
        int mFirst = 1, mLast = mEnd;
        if (windowed && c.sB > 0) {
            const float a = std::min(ux, lx), b = std::max(ux, lx);
            mFirst = std::max(1, heldIndex(std::floor((double(a) - c.startB) / c.sB)) - 1);
            mLast = std::min(mEnd, heldIndex(std::ceil((double(b) - c.startB) / c.sB)) + 2);
        }
        for (int m = mFirst; m <= mLast; ++m) {
            const float x0 = c.px(m), y0 = c.py(m), x1 = c.px(m + 1), y1 = c.py(m + 1);
            if (!((y0 >= 0 || y1 >= 0) && (y0 <= c.height || y1 <= c.height)))
                continue;
            if (x1 < ux && x1 < lx)
                continue;
            if (ly < y0 && ly < y1)
                continue;
            if (Get_Schnittpunkt(ux, uy, lx, ly, x0, y0, x1, y1, f.x, f.y)) {
                f.crossed = true;
                return f;
            }
        }
    }
    return f;
}

// The parallel's y at x, from its two nearest samples.
float parallelAt(const Curves& c, float x)
{
    const int m = c.sB > 0 ? std::clamp(heldIndex(std::floor((double(x) - c.startB) / c.sB)) + 1, 1,
                                        std::max(1, c.nB - 1))
                           : 1;
    const float y0 = c.py(m), y1 = c.py(std::min(m + 1, c.nB));
    return c.sB > 0 ? y0 + (x - c.px(m)) * (y1 - y0) / c.sB : y0;
}

// Near where the meridian passes from above the parallel to below it; the
// whole search when it does not.
Found fastSearch(const Curves& c)
{
    const int last = c.lastSegment();
    if (last >= 1 && c.sL > 0) {
        auto below = [&](int k) { return c.my(k) > parallelAt(c, c.mx(k)); };
        int lo = 1, hi = last + 1;
        if (!below(lo) && below(hi)) {
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (below(mid) ? hi : lo) = mid;
            }
            Found f = search(c, lo - 2, lo + 2, true);
            if (f.crossed)
                return f;
        }
    }
    return search(c, 1, std::numeric_limits<int>::max(), true);
}

std::int16_t gradToPixel(float lon, float lat, float& x, float& y, bool literal)
{
    vb::Steps step(0);
    step.withTitle(QStringLiteral("Fehler: Grad->Pixel")).withText([](const vb::VbError& e) {
        return e.description();
    });
    Curves c;
    Found f;
    if (!step([&] { c = curvesOf(lon, lat); }) ||
        !step([&] { f = literal ? search(c, 1, std::numeric_limits<int>::max(), false) : fastSearch(c); }))
        return -1;
    if (f.crossed) {
        x = f.x;
        y = f.y;
        return 1;
    }
    std::int16_t result = -1;
    step([&] {
        x = c.nL >= 1 ? c.mx(c.lastMeridianPoint()) : 0;
        y = f.examined && c.nB >= 2 ? c.py(c.lastParallelPoint()) : 0;
        if (x < 0)
            result = 800;
        if (x > c.width)
            result = 802;
        if (f.examined && c.nB >= 2) {
            if (y < 0)
                result = 804;
            if (y > c.height)
                result = 806;
        }
    });
    return step.left() ? -1 : result;
}

// The last k whose pair of samples k, k + 1 a course holds (samples 1..N).
int lastPair(const Course& c)
{
    return int(c.size()) - 2;
}

// The first sample k of 1..upper whose position along the line,
// whole(k * s + field), lies at or beyond `along`; 0 when none does.
int firstSample(float s, int field, int along, int upper)
{
    // Samples lie s apart: start just before the estimate.
    int k = s > 0 ? std::clamp(int(std::ceil((along - field) / double(s))) - 1, 1, std::max(1, upper)) : 1;
    while (k > 1 && whole(double(k - 1) * s + field) >= along)
        --k;
    for (; k <= upper; ++k)
        if (whole(double(k) * s + field) >= along)
            return k;
    return 0;
}

struct PanelText {
    int panel;
    const char* kind;  // of Grad_DecToGMS
    double limit;
    const char* decMask;
    const char* gmsMask;
    const char* metricLabel;
    const char* positive;
    const char* negative;
    double* metricOffset;
};

const PanelText kLongitude{2, "x", 180, "##0.000000", "##0.0######", "Rechtswert:  ", "Länge Ost: ",
                           "Länge West:  -", &dRefRechts};
const PanelText kLatitude{3, "y", 90, "#0.000000", "#0.0######", "Hochwert:  ", "Breite Nord: ", "Breite Süd:  -",
                          &dRefHoch};

// A value in decimal degrees with its direction, as the read-out shows it.
QString decimalText(double value, const PanelText& p)
{
    return QString::fromUtf8(value < 0 ? p.negative : p.positive) +
           vb::Format(std::fabs(value), QString::fromUtf8(p.decMask)) + QStringLiteral("°") + QLatin1Char(' ');
}

bool setPanel(int panel, const QString& text)
{
    frmMDI->InfoBar->setPanelText(panel, text);
    return true;
}

// The panel's text of a value; false for a GMS value beyond its limit.
bool showValue(double value, const PanelText& p)
{
    if (bMetricGrid != 0)
        return setPanel(p.panel, QString::fromUtf8(p.metricLabel) +
                                     vb::Format(value * 1000 + *p.metricOffset, QStringLiteral("##0 000")) +
                                     QStringLiteral("m "));
    if (bCoordDEC)
        return setPanel(p.panel, decimalText(value, p));
    const double a = std::fabs(value);
    if (a > p.limit)
        return false;
    return setPanel(p.panel, QString::fromUtf8(value < 0 ? p.negative : p.positive) +
                                 degrees::Grad_DecToGMS(QString::fromUtf8(p.kind) +
                                                        vb::Format(a, QString::fromUtf8(p.gmsMask))) +
                                 QLatin1Char(' '));
}

}  // namespace

QString Format_GradText(double value, bool latitude)
{
    return decimalText(value, latitude ? kLatitude : kLongitude);
}

std::int16_t Area2_Sign(const GridPoint& a, const GridPoint& b, const GridPoint& c)
{
    // A difference beyond 16 bits overflowed in the original, which then
    // took the area at scale 10; the sign stays the same.
    const long d[4] = {long(b.x) - a.x, long(c.y) - a.y, long(c.x) - a.x, long(b.y) - a.y};
    const bool wide = std::any_of(std::begin(d), std::end(d), [](long v) { return v < -32768 || v > 32767; });
    const double s = wide ? 10 : 1;
    const double area = std::nearbyint((d[0] / s) * d[1] / s - (d[2] / s) * d[3] / s);
    return area > 0 ? 1 : area < 0 ? -1 : 0;
}

std::int16_t Grad_To_Pixel(float& lon, float& lat, float& x, float& y)
{
    return gradToPixel(lon, lat, x, y, false);
}

std::int16_t Grad_To_Pixel_Search(float& lon, float& lat, float& x, float& y)
{
    return gradToPixel(lon, lat, x, y, true);
}

namespace {

// The pixel's longitude and latitude; with `texts` each is shown as soon as
// it is known.
std::int16_t positionOf(int x, int y, double& lon, double& lat, bool texts)
{
    vb::Steps steps(0);
    steps.withTitle(QStringLiteral("Fehler: Pix->Grad")).withText([](const vb::VbError& e) { return e.description(); });
    // The read-out asks at a failure; a conversion of many rows gives up
    // silently, or every row would ask and a failed one would read 0.
    auto step = [&](const std::function<void()>& fn) { return texts ? steps(fn) : !vb::attempt(fn); };
    GridPoint at;
    if (!step([&] { at = {whole(x), whole(y)}; }))
        return -1;

    // Longitude lines run north to south, sampled by rows; latitude lines
    // west to east, sampled by columns. Returns 1 found, 0 beyond the
    // samples, -1 cancelled.
    auto valueOf = [&](bool latitude, double& value) -> int {
        std::vector<GeoLineParam>& lines = latitude ? arrBParm : arrLParm;
        std::vector<Course>& courses = latitude ? arrBVerlauf : arrLVerlauf;
        const int along = latitude ? x : y;
        const int across = latitude ? y : x;
        float s = 0;
        int k = 0;
        if (!step([&] {
                // No calibrated lines read: no samples, like a pixel beyond them.
                if (lines.size() < 2 || courses.size() < 2)
                    return;
                s = lines[1].S;
                k = firstSample(s, lines[1].nStart, along, lastPair(courses[1]));
            }))
            return -1;
        if (k == 0)
            return 0;
        auto field = [&](int j) { return double(element(lines, j).nStart); };
        auto c = [&](int j, int kk) { return sample(element(courses, j), kk); };
        // Each line's own samples around the pixel: the lines start at
        // different rows (columns), so line 1's sample number would put
        // another line's samples far from the pixel.
        auto kOf = [&](int line) {
            const int upper = int(element(courses, line).size()) - 1;
            int kk = firstSample(s, int(field(line)), along, lastPair(element(courses, line)));
            if (kk == 0)  // beyond this line's samples: extrapolated from its last two
                kk = std::max(1, upper - 1);
            // A course shorter than its header's count reads 0 beyond its end.
            while (kk > 1 && (c(line, kk) == 0 || (kk + 1 <= upper && c(line, kk + 1) == 0)))
                --kk;
            return kk;
        };
        // The sample pair of line j: the line's position across at samples
        // k and k + 1 with their positions along.
        int j = 3;
        bool onLine = false;
        if (!step([&] {
                for (int jj = 2; jj <= 3; ++jj) {
                    const int k = kOf(jj);
                    GridPoint a, b;
                    if (latitude) {
                        a = {whole(k * s + field(jj)), whole(c(jj, k + 1))};
                        b = {whole((k - 1) * s + field(jj)), whole(c(jj, k))};
                    } else {
                        a = {whole(c(jj, k)), whole((k - 1) * s + field(jj))};
                        b = {whole(c(jj, k + 1)), whole(k * s + field(jj))};
                    }
                    const std::int16_t va = latitude ? a.y : a.x, vb_ = latitude ? b.y : b.x;
                    if (va > across && vb_ > across) {
                        j = jj;
                        return;
                    }
                    if ((va > across) != (vb_ > across)) {
                        const std::int16_t r = Area2_Sign(b, at, a);
                        if (r > 0) {
                            j = jj;
                            return;
                        }
                        if (r == 0) {
                            value = element(lines, jj).dGrad;
                            onLine = true;
                            return;
                        }
                    }
                }
            }))
            return -1;
        if (onLine)
            return 1;
        // Each line's position across at the pixel, linear between its samples.
        auto acrossOf = [&](int line) {
            const int k = kOf(line);
            if (latitude) {
                const double xa = whole(k * s + field(line)), ya = c(line, k + 1);
                const double xb = whole(xa - s), yb = c(line, k);
                return ya + (x - xa) * (yb - ya) / (xb - xa);
            }
            const double xa = c(line, k), xb = c(line, k + 1), ya = whole((k - 1) * s + field(line));
            return xa + (y - ya) * (xb - xa) / s;
        };
        if (!step([&] {
                const double p0 = acrossOf(j - 1), p1 = acrossOf(j);
                const double t = (across - p0) / (p1 - p0);
                if (!std::isfinite(t))
                    vb::raise(11);
                const double v0 = element(lines, j - 1).dGrad;
                value = v0 + t * (element(lines, j).dGrad - v0);
            }))
            return -1;
        return 1;
    };

    auto show = [&](double value, const PanelText& p) -> int {
        if (!texts)
            return 1;
        bool shown = false;
        if (!step([&] { shown = showValue(value, p); }))
            return -1;
        return shown ? 1 : 0;
    };

    // Both values before either is shown: a pixel with no latitude shows no
    // coordinates at all, never this longitude beside the last latitude.
    auto clearShown = [&] {
        if (texts)
            step([] { setPanel(kLongitude.panel, QString()) && setPanel(kLatitude.panel, QString()); });
    };
    int r = valueOf(false, lon);
    if (r == 1)
        r = valueOf(true, lat);
    if (r == 0)
        clearShown();
    if (r != 1)
        return std::int16_t(r);
    if ((r = show(lon, kLongitude)) == 1)
        r = show(lat, kLatitude);
    if (r == 0)
        clearShown();
    return std::int16_t(r);
}

}  // namespace

std::int16_t Format_GeoPosition(int x, int y, double& lon, double& lat)
{
    return positionOf(x, y, lon, lat, true);
}

std::int16_t Pixel_To_Grad(int x, int y, double& lon, double& lat)
{
    return positionOf(x, y, lon, lat, false);
}

}  // namespace coordinates
