/*
 * Computes the lines of a geographic grid over the map, latitudes or longitudes, from three
 * calibrated lines of the family. Teil_Breiten and Teil_Laengen run a Division, which either
 * copies the calibrated lines or works outwards from the first one in two passes. Labels and
 * points go into the shared arrays arrBText and arrBPunkte, or arrLText and arrLPunkte, while
 * marks are drawn on the map. The line parameters, the course arrays and arrGeoRfPkt must be
 * filled before a call. The global current links generate() with Search_Crossing.
 */
#include "coordinates/GeoDivision.h"

#include "coordinates/DegreeTexts.h"
#include "coordinates/GridState.h"
#include "common/GraticuleMath.h"
#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace coordinates {

namespace {

// Counts the lines of both passes together, as n_ runs on.
constexpr int kMaxLines = 500;
const GridPoint kEndMarker{kLineEnd, kLineEnd};

// Halves to the even neighbour; beyond 16 bits the runtime's overflow.
std::int16_t whole16(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= 32767))
        vb::raise(6);
    return std::int16_t(r);
}

// The division's current position: the previous point of the line being
// generated (Search_Crossing starts there).
GridPoint current;

// Thrown by report() on Cancel and caught in run(). guard() lets it through because it catches
// just VbError, so it leaves nested steps as well.
struct Cancelled {};

// One call of a division routine: the family's terms, its failure box and
// the construction marks it draws.
class Division {
public:
    explicit Division(bool latitude) : latitude_(latitude) {}

    // slope is in pixels per degree and serves the even division; with nTeilmodus 2 a circle
    // replaces it. After a Cancel the label and point arrays are brought to equal length, and what
    // they hold so far stays.
    void run(float slope)
    {
        slope_ = slope;
        try {
            if (dDiv == 0 || nTeilmodus == 0)
                calibratedLines();
            else
                divide();
        } catch (const Cancelled&) {
            keepConsistent();
        }
        flushMarks();
        if (::Map.loaded())
            vb::ignoreErrors([] {
                Map->surface().setDrawWidth(1);
                Map->update();
            });
    }

private:
    // These accessors pick the arrays of the family, so the rest is written once: latitude lines
    // run along x with y as the position across, longitude lines the other way round.
    std::vector<GeoLineParam>& parm() { return latitude_ ? arrBParm : arrLParm; }
    std::vector<std::vector<std::int16_t>>& course() { return latitude_ ? arrBVerlauf : arrLVerlauf; }
    std::vector<std::vector<GridPoint>>& points() { return latitude_ ? arrBPunkte : arrLPunkte; }
    std::vector<GridLabelRecord>& labels() { return latitude_ ? arrBText : arrLText; }

    std::int16_t c(int line, int k) { return element(element(course(), line), k); }

    // Runs a step; a failure shows its text with OK and Cancel. Cancel leaves
    // the routine; false after OK.
    bool guard(const std::function<void()>& step)
    {
        try {
            step();
            return true;
        } catch (const vb::VbError& e) {
            report(e);
            return false;
        }
    }

    void report(const vb::VbError& e)
    {
        QString text = e.description();
        if (e.number() == 5000)
            text = latitude_ ? QStringLiteral("fehlerhafte Teilung der Breitengrade.")
                             : QStringLiteral("fehlerhafte Teilung der Längengrade.");
        else if (e.number() == 5010)
            text = QStringLiteral("Fehler: zuviele Teillinien");
        vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation,
                                    latitude_ ? QStringLiteral("Fehler: geogr. Breitengrade unterteilen")
                                              : QStringLiteral("Fehler: geogr. Längengrade unterteilen"));
        if (vb::nMsgAnswer == ui::vbCancel)
            throw Cancelled{};
    }

    float sampleStep()
    {
        const float s = element(parm(), 1).S;
        return latitude_ ? s : float(std::nearbyint(s));
    }

    // No division: the three calibrated lines as they are.
    void calibratedLines()
    {
        guard([&] {
            const float S = sampleStep();
            const int P = int(element(course(), 1).size()) - 1;
            labels().assign(4, GridLabelRecord{});
            points().assign(4, std::vector<GridPoint>(std::size_t(std::max(P, 0)) + 1));
            for (int i = 1; i <= 3; ++i) {
                const GeoLineParam& line = element(parm(), i);
                GridLabelRecord& rec = labels()[std::size_t(i)];
                rec.fGrad = float(line.dGrad);
                rec.Text = line.Text;
                rec.x = line.x;
                rec.y = line.y;
                for (int k = 1; k <= P; ++k) {
                    // With S = 50 and a start at 10, sample 3 lies at 2 * 50 + 10 = 110 along the
                    // line.
                    const std::int16_t across = c(i, k);
                    points()[std::size_t(i)][std::size_t(k)] =
                        latitude_ ? GridPoint{whole16((k - 1) * double(S) + line.x), across}
                                  : GridPoint{across, whole16(line.y + (k - 1) * double(S))};
                }
            }
        });
    }

    // The start of calibrated line i along the running axis.
    double start(int i)
    {
        double value = 0;
        guard([&] {
            const GeoLineParam& line = element(parm(), i);
            if (line.T == 1 || line.T == -1)
                value = whole16(latitude_ ? line.x : line.y);
            else if (line.T == 2 || line.T == -2)
                value = 1;
            else
                vb::raise(5000);
        });
        return value;
    }

    void divide()
    {
        // Holds just the unused entry 0; pass() appends the lines, so that n_ is also the index of
        // the newest.
        labels().assign(1, GridLabelRecord{});
        labels().reserve(101);
        points().assign(1, {});
        n_ = 0;
        guard([&] {
            std::vector<GeoLineParam>& lines = parm();
            V1_ = float(element(lines, 1).dGrad);
            V2_ = float(element(lines, 2).dGrad);
            V3_ = float(element(lines, 3).dGrad);
            // Latitudes are measured at points 1, 4 and 7, longitudes at 4, 5 and 6, because the
            // points are numbered in rows of three.
            auto pix = [&](int p) {
                const GeoRfptRecord& r = element(arrGeoRfPkt, p);
                return float(latitude_ ? r.yPix : r.xPix);
            };
            p1_ = pix(latitude_ ? 1 : 4);
            p2_ = pix(latitude_ ? 4 : 5);
            p3_ = pix(latitude_ ? 7 : 6);
            span_ = p3_ - p1_;
        });
        if (latitude_)
            referenceDots();
        // Puts a circle through the three pairs of degree and pixel, so the spacing of the lines
        // may change across the map.
        if (nTeilmodus == 2)
            guard([&] { Kreis_3Punkte(V1_, p1_, V2_, p2_, V3_, p3_, xc_, yc_, r_); });
        r2_ = double(r_) * r_;
        guard([&] {
            S_ = sampleStep();
            const double M = latitude_ ? doc::nMapWidth : doc::nMapHeight;
            // A map 1000 pixels wide with S_ = 50 gives 22 points, with room for one beyond the
            // edge.
            P_ = whole16(M / S_ + 2);
            U_ = int(element(course(), 1).size()) - 1;
        });
        a_ = start(1);
        const double e3 = start(3);
        f_ = 0;
        if (e3 != a_)
            guard([&] {
                const int d = c(3, 1) - c(1, 1);
                if (d == 0)
                    vb::raise(11);
                f_ = (e3 - a_) / d;
            });
        mask_ = Format_Dezimal();
        float div = 0;
        // A text that is no number or is zero falls back to dDiv, which run() has found not to be
        // 0, so pass() gets a usable step.
        vb::ignoreErrors([&] { div = float(vb::CDbl(strDiv)); });
        if (div == 0)
            div = dDiv;
        if (latitude_)
            pass(V1_, 90, div);
        else
            pass(V1_, -180, -div);
        // The first pass ends at its outermost line, so the order is turned round before the
        // second appends the other side: latitudes 52, 52.5, 53 become 53, 52.5, 52, and then 51.5
        // follows.
        for (int lo = 1, hi = n_; lo < hi; ++lo, --hi) {
            std::swap(labels()[std::size_t(lo)].fGrad, labels()[std::size_t(hi)].fGrad);
            std::swap(labels()[std::size_t(lo)].Text, labels()[std::size_t(hi)].Text);
            std::swap(points()[std::size_t(lo)], points()[std::size_t(hi)]);
        }
        if (latitude_)
            pass(V1_ - div, -90, -div);
        else
            pass(V1_ + div, 180, div);
        keepConsistent();
        Thin_GeoLabels(latitude_ ? 2 : 1, std::int16_t(n_));
    }

    // The label array ends with the last line that has points.
    void keepConsistent()
    {
        const std::size_t lines = std::min(labels().size(), points().size());
        labels().resize(std::max<std::size_t>(lines, 1));
        points().resize(labels().size());
    }

    // Formats the amount without its sign and puts the sign after the kind letter, as in B-12,5°.
    // With bMetricGrid set, the decimal form starts with H or R and has neither sign nor degree
    // mark.
    QString labelText(float v)
    {
        QString number;
        guard([&] { number = Punkt_Komma(vb::Format(double(std::fabs(v)), mask_)); });
        const QString sign = v < 0 ? QStringLiteral("-") : QString();
        const QString K = latitude_ ? QStringLiteral("B") : QStringLiteral("L");
        if (bCoordDEC) {
            if (bMetricGrid)
                return (latitude_ ? QStringLiteral("H") : QStringLiteral("R")) + number;
            return K + sign + number + QStringLiteral("°");
        }
        QString g;
        guard([&] {
            g = Grad_DecToGMS((latitude_ ? QStringLiteral("y") : QStringLiteral("x")) + number.trimmed(), 0);
            g = Complete_GMSText(g);
        });
        return K + sign + g;
    }

    // Generates lines from one value towards a limit, in the direction given by the sign of step.
    // It ends at that limit, at the first line wholly outside the map, or when the line count is
    // used up.
    void pass(float from, float to, float step)
    {
        if (step == 0)
            return;
        for (float v = from; step > 0 ? v <= to : v >= to; v += step) {
            double pos = 0;
            if (nTeilmodus == 2) {
                // The circle has no position for this degree once t drops below 1, so the pass
                // ends before taking the root of a negative number.
                const double t = r2_ - double(xc_ - v) * (xc_ - v);
                if (t < 1)
                    return;
                pos = latitude_ ? yc_ - std::sqrt(t) : yc_ + std::sqrt(t);
            } else {
                // Pixel y grows downwards: with V1_ = 53 at pixel 200 and a slope of 100, latitude
                // 52 lies at 300. Longitude grows to the right, hence the swapped difference.
                pos = latitude_ ? double(V1_ - v) * slope_ + p1_ : double(v - V1_) * slope_ + p1_;
            }
            if (n_ + 1 > kMaxLines) {
                guard([] { vb::raise(5010); });
                return;
            }
            ++n_;
            GridLabelRecord rec;
            rec.fGrad = v;
            rec.Text = fixedText(labelText(v), 15);
            guard([&] {
                if (span_ == 0)
                    vb::raise(11);
                // 0 is the first calibrated line and 1 the third; values outside that range lie
                // beyond them.
                rec.fRel = float((pos - p1_) / span_);
            });
            labels().push_back(rec);
            points().emplace_back(std::size_t(std::max<int>(P_, 0)) + 1);
            if (generate(n_, rec)) {
                // A longitude wholly outside is removed again; a latitude stays as an entry whose
                // points start with the end marker.
                if (!latitude_) {
                    labels().pop_back();
                    points().pop_back();
                    --n_;
                }
                return;
            }
        }
    }

    // The points of line n; true when the line lies wholly outside the map.
    bool generate(int n, GridLabelRecord& rec)
    {
        std::vector<GridPoint>& line = points()[std::size_t(n)];
        const double q = rec.fRel;
        // Reaches one step beyond the edge, so the last segment can still cross it.
        const double runEnd = latitude_ ? std::nearbyint(S_ + doc::nMapWidth) : doc::nMapHeight + std::nearbyint(S_);
        bool outside = true;
        bool jumped = false;
        int k = 0;
        // With a step of 0 the loop would not end; such a line counts as outside.
        if (S_ > 0) {
            for (double w = a_; w <= runEnd; w += S_) {
                ++k;
                if (k > U_) {
                    jumped = true;
                    break;
                }
                const int c1 = c(1, k), c3 = c(3, k);
                // A course shorter than its header's count reads 0 beyond its
                // end: the line ends there, or it would run to 0 and cross
                // the map from outside.
                if (c1 == 0 || c3 == 0) {
                    jumped = true;
                    break;
                }
                GridPoint p;
                if (!guard([&] {
                        // With courses at 200 and 600 and q = 0.25 the point lies at 300 across;
                        // f_ then moves it along the line to match the slanted start.
                        const std::int16_t across = whole16(q * (c3 - c1) + c1);
                        const std::int16_t run = whole16(w + (across - c1) * f_);
                        p = latitude_ ? GridPoint{run, across} : GridPoint{across, run};
                    }))
                    continue;
                if (k == 1) {
                    rec.x = p.x;
                    rec.y = p.y;
                    // rec is the caller's copy, so the stored label gets the position as well.
                    labels()[std::size_t(n)].x = p.x;
                    labels()[std::size_t(n)].y = p.y;
                } else if (Pixel_In_Karte(current.x, current.y) || Pixel_In_Karte(p.x, p.y) || Search_Crossing(p)) {
                    // One segment in sight is enough: it has an end on the map or crosses it.
                    outside = false;
                    mark(current, p);
                } else {
                    flushMarks();
                }
                // Set after the test, as Search_Crossing takes current as the start of the segment
                // that ends at p.
                current = p;
                if (std::size_t(k) < line.size())
                    line[std::size_t(k)] = p;
                if (k >= P_)
                    break;
            }
        }
        flushMarks();
        // A line whose course ends early is tested as well: otherwise a course
        // shorter than the map would run every pass to the line limit.
        if (outside) {
            if (line.size() > 1)
                line[1] = kEndMarker;
            return true;
        }
        // When the loop stopped before storing a point, slot k is free and the markers start
        // there; otherwise they start behind the last point.
        for (int j = jumped ? k : k + 1; j <= P_ && std::size_t(j) < line.size(); ++j)
            line[std::size_t(j)] = kEndMarker;
        return false;
    }

    // --- construction marks on the map window, until its next redraw -----
    static QPoint window(const GridPoint& p)
    {
        const float bzf = Map->Bzf > 0 ? Map->Bzf : 1.0f;
        return QPoint(int(std::lround((p.x - Map->SX) / bzf)), int(std::lround((p.y - Map->SY) / bzf)));
    }

    // Called for latitudes only, so the points that both families share are drawn once when both
    // are divided.
    void referenceDots()
    {
        if (!::Map.loaded())
            return;
        vb::ignoreErrors([] {
            gdi::Surface& s = Map->surface();
            s.setDrawWidth(6);
            for (int i = 1; i <= 9 && i < int(arrGeoRfPkt.size()); ++i)
                s.PSet(arrGeoRfPkt[std::size_t(i)].xPix, arrGeoRfPkt[std::size_t(i)].yPix);
        });
    }

    // Consecutive visible segments are drawn as one black polyline of width 2.
    void mark(const GridPoint& from, const GridPoint& to)
    {
        if (!::Map.loaded())
            return;
        if (run_.empty())
            run_.push_back(window(from));
        run_.push_back(window(to));
    }

    void flushMarks()
    {
        // A single point makes no line. The fore colour is put back here, while the draw width is
        // reset at the end of run().
        if (run_.size() >= 2)
            vb::ignoreErrors([&] {
                gdi::Surface& s = Map->surface();
                const gdi::VbColor fore = s.ForeColor();
                s.setDrawWidth(2);
                s.setForeColor(0);
                s.Polyline(run_);
                s.setForeColor(fore);
            });
        run_.clear();
    }

    bool latitude_;
    float slope_ = 0;
    float V1_ = 0, V2_ = 0, V3_ = 0, p1_ = 0, p2_ = 0, p3_ = 0, span_ = 0;
    float xc_ = 0, yc_ = 0, r_ = 0;
    double r2_ = 0;
    float S_ = 0;
    int P_ = 0;
    int U_ = 0;
    double a_ = 0;
    double f_ = 0;
    QString mask_;
    int n_ = 0;
    std::vector<QPoint> run_;
};

}  // namespace

void Teil_Breiten(float slope)
{
    Division(true).run(slope);
}

void Teil_Laengen(float slope)
{
    Division(false).run(slope);
}

bool Pixel_In_Karte(std::int16_t x, std::int16_t y)
{
    return graticule::Pixel_In_Karte(x, y, doc::nMapWidth, doc::nMapHeight);
}

// Meaningful while a line is being generated, because the segment starts at the global current.
// The map size is cut to 32767, the largest 16-bit coordinate.
bool Search_Crossing(const GridPoint& p)
{
    return graticule::Search_Crossing(QPoint(current.x, current.y), QPoint(p.x, p.y), std::min(doc::nMapWidth, 32767),
                                      std::min(doc::nMapHeight, 32767));
}

bool Lines_Cross(const GridPoint& p1, const GridPoint& p2, const GridPoint& p3, const GridPoint& p4)
{
    return graticule::Lines_Cross(QPoint(p1.x, p1.y), QPoint(p2.x, p2.y), QPoint(p3.x, p3.y), QPoint(p4.x, p4.y));
}

bool Area2(const GridPoint& a, const GridPoint& b, const GridPoint& c)
{
    return graticule::Area2(QPoint(a.x, a.y), QPoint(b.x, b.y), QPoint(c.x, c.y));
}

}  // namespace coordinates
