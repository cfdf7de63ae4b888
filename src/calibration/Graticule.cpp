// The graticule's computation: every line of the interval, interpolated
// between fitted lines 1 and 3 of its family at the fraction its degree
// value gives on the anchor points, and sheared by the difference of the
// two lines' start columns. The drawing: GraticuleDrawing.cpp.
#include "calibration/Graticule.h"

#include "calibration/CalibrationDialog.h"
#include "calibration/DegreeTexts.h"
#include "calibration/GeoReference.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "common/GraticuleMath.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/Strings.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace tiklon {

namespace {

// The initialiser of this constant does the registration while the program starts; the callback
// returns the interval text and both modes to their empty state.
const bool graticuleRegistered = vb::registerSharedState([] {
    strGeoDiv.clear();
    nTeilmodus = 0;
    nGMSMode = 0;
});

using vb::CR;
constexpr int kBadDivision = 5000;
constexpr int kTooManyLines = 5010;
constexpr int kMaxLines = 500;
// Fills the unused tail of a point column; at index 1 it marks a line that has no part on the map.
const GridPoint kEnd{kNoPoint, kNoPoint};

qint32 rounded(double v)
{
    return vb::CLng(v);
}

// Leaves a family's computation at once (Cancel in its failure box).
struct Cancelled {};

// One family's computation: its arrays, anchors and failure box.
class Division {
public:
    Division(bool latitude, float ppd) : lat_(latitude), ppd_(ppd) {}

    void run()
    {
        // Cancel ends one family and goes no further: run returns normally, so after cancelled
        // latitudes Calc_GeoGrid still goes on to the longitudes. The flush below then draws the
        // segments that were collected before the exception.
        try {
            compute();
        } catch (const Cancelled&) {
            // The arrays stay as they are; no labels are thinned.
        }
        flush();
    }

private:
    std::vector<GeoGridLine>& lines() { return lat_ ? arrBGridLines : arrLGridLines; }
    std::vector<std::vector<GridPoint>>& points() { return lat_ ? arrBGridPts : arrLGridPts; }
    std::vector<GeoLineParam>& parm() { return lat_ ? arrBParm : arrLParm; }
    const CourseArray& course() { return lat_ ? arrBCourse : arrLCourse; }
    // Entry 0 of the list is a placeholder, so the highest index is also the number of lines.
    int n() { return int(lines().size()) - 1; }

    // Runs a step; a failure shows its text, OK goes on (false), Cancel
    // leaves the family.
    bool guard(const std::function<void()>& body)
    {
        // After OK the caller continues with the values its members had before the failed step, so
        // each step must leave something the later ones can work with or test for.
        const std::optional<vb::VbError> e = vb::attempt(body);
        if (!e)
            return true;
        QString text = e->description();
        if (e->number() == kBadDivision)
            text = (lat_ ? QStringLiteral("fehlerhafte Teilung der Breitengrade.")
                         : QStringLiteral("fehlerhafte Teilung der Längengrade.")) +
                   CR;
        else if (e->number() == kTooManyLines)
            text = QStringLiteral("Fehler: zuviele Teillinien");
        vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation,
                                    lat_ ? QStringLiteral("Fehler: geogr. Breitengrade unterteilen")
                                         : QStringLiteral("Fehler: geogr. Längengrade unterteilen"));
        if (vb::nMsgAnswer == ui::vbCancel)
            throw Cancelled{};
        return false;
    }

    void compute()
    {
        if (lat_)
            guard([] {
                // The width is set first because dot is called without one and so keeps the width
                // in effect. The marks belong to the latitude run, so the longitude run does not
                // draw them again.
                feedback::setWidth(6);
                for (int i = 1; i <= 9; ++i) {
                    const GeoRfptRecord& p = element(arrGeoRfPkt, i);
                    feedback::dot(float(p.xPix), float(p.yPix), nGridHG);
                }
            });
        // Both lists start with a placeholder at 0, so that one index, counted from 1, names a
        // line and its point column.
        lines().assign(1, GeoGridLine{});
        lines().reserve(101);
        points().assign(1, {});
        // The anchors: the degrees of the three fitted lines and their
        // pixels on the anchor column (P1, P4, P7) or row (P4, P5, P6).
        guard([&] {
            g1_ = float(element(parm(), 1).Grad);
            g2_ = float(element(parm(), 2).Grad);
            g3_ = float(element(parm(), 3).Grad);
        });
        guard([&] {
            const auto pix = [&](int k) {
                const GeoRfptRecord& r = element(arrGeoRfPkt, k);
                return float(lat_ ? r.yPix : r.xPix);
            };
            a1_ = pix(lat_ ? 1 : 4);
            a2_ = pix(lat_ ? 4 : 5);
            a3_ = pix(lat_ ? 7 : 6);
            span_ = a3_ - a1_;
        });
        if (nTeilmodus == 2) {
            // The circle lies in a plane of degrees against pixels, not on the map: cx_ is a
            // degree value, cy_ a pixel. addLine solves it for the pixel of a given degree.
            guard([&] { Kreis_3Punkte(g1_, a1_, g2_, a2_, g3_, a3_, cx_, cy_, r_); });
            r2_ = double(r_) * r_;
        }
        guard([&] {
            const float s = element(parm(), 1).S;
            S_ = lat_ ? s : float(std::nearbyint(s));
            // Raising here leaves m_ at 0. Each column then has no entry 1, and linePoints returns
            // before its loop, which could not advance with a step of 0.
            if (S_ == 0)
                vb::raise(kDivisionByZero);
            // Highest point index of a column. For latitudes, a map 1000 pixels wide with a step
            // of 10 gives 102; a longer fitted course raises it to the course's length.
            m_ = rounded(double(nMapWidth) / S_ + 2);
            const qint32 most = lat_ ? nBCourseMax : nLCourseMax;
            if (most > m_)
                m_ = most;
        });
        s1_ = startColumn(1);
        const double s3 = startColumn(3);
        f_ = 0;
        guard([&] {
            // f_ is the shift along the line for each pixel across it. If latitude 1 starts at x
            // 10, y 100 and latitude 3 at x 30, y 500, f_ is 20 / 400 = 0.05. For longitudes the
            // sign is turned here and turned back in linePoints, so the two places must change
            // together.
            const double d = lat_ ? s3 - s1_ : s1_ - s3;
            if (d != 0) {
                const double across = double(course().at(3, 1)) - course().at(1, 1);
                if (across == 0)
                    vb::raise(kDivisionByZero);
                f_ = d / across;
            }
        });
        // The pen of the feedback lines.
        lineColour_ = lat_ ? 0 : 7;
        lineWidth_ = lat_ ? 2 : 3;
        guard([&] { mask_ = Format_Dezimal(); });
        float step = 0;
        // A text that cannot be converted leaves step at 0. The test below must stay, since a pass
        // with a step of 0 would repeat the same degree.
        guard([&] { step = float(vb::CDbl(strGeoDiv)); });
        if (step <= 0)
            return;
        decimal_ = dialog::loaded() ? dialog::decimalFormatChosen() : nGeoFormat;
        // Latitudes north from line 1, then south; longitudes west, then east.
        if (lat_)
            pass(g1_, step, [](float g) { return g <= 90; });
        else
            pass(g1_, -step, [](float g) { return g >= -180; });
        for (int lo = 1, hi = n(); lo < hi; ++lo, --hi) {
            std::swap(lines()[std::size_t(lo)].Grad, lines()[std::size_t(hi)].Grad);
            std::swap(lines()[std::size_t(lo)].Label, lines()[std::size_t(hi)].Label);
            std::swap(points()[std::size_t(lo)], points()[std::size_t(hi)]);
        }
        if (lat_)
            pass(g1_ - step, -step, [](float g) { return g >= -90; });
        else
            pass(g1_ + step, step, [](float g) { return g <= 180; });
        feedback::setWidth(1);
        guard([&] { Thin_GeoLabels(lat_ ? 2 : 1, std::int16_t(n())); });
    }

    // The first sample column of fitted line k: its start for a straight
    // line, 1 for an arc; another kind is error 5000 (OK: column 0).
    double startColumn(int k)
    {
        double value = 0;
        guard([&] {
            const GeoLineParam& line = element(parm(), k);
            if (line.T == 1 || line.T == -1)
                value = rounded(lat_ ? line.x : line.y);
            else if (line.T == 2 || line.T == -2)
                value = 1;
            else
                vb::raise(kBadDivision);
        });
        return value;
    }

    template <typename Within>
    void pass(float from, float step, Within within)
    {
        // Ends at the degree limit or at the first line that addLine refuses. The sign of step
        // must lead towards the limit that within tests.
        for (float g = from; within(g); g += step) {
            if (!addLine(g))
                return;
        }
    }

    // Adds the line of degree g; false when the pass ends.
    bool addLine(float g)
    {
        double pos = 0;
        if (nTeilmodus == 2) {
            // Solves the circle for the pixel at degree g. With cx_ 50 and r_ 10, degree 60 gives
            // 100 - 100 = 0: the circle has no usable point there, so the pass ends. Latitudes
            // take the root with the smaller pixel value, longitudes the one with the larger.
            const double v = r2_ - double(cx_ - g) * (cx_ - g);
            if (v < 1)
                return false;
            pos = lat_ ? cy_ - std::sqrt(v) : cy_ + std::sqrt(v);
        } else {
            pos = lat_ ? double(g1_ - g) * ppd_ + a1_ : double(g - g1_) * ppd_ + a1_;
        }
        // The 501st line is refused and not counted.
        if (n() + 1 > kMaxLines) {
            guard([] { vb::raise(kTooManyLines); });
            return false;
        }
        GeoGridLine line;
        line.Grad = g;
        line.Label = labelText(g);
        guard([&] {
            if (span_ == 0)
                vb::raise(kDivisionByZero);
            line.t = float((pos - a1_) / span_);
        });
        // The line and its column are added together before linePoints runs, because linePoints
        // finds both by the index n().
        lines().push_back(line);
        points().emplace_back(std::size_t(std::max(m_, 0)) + 1);
        bool touched = false;
        guard([&] { touched = linePoints(n()); });
        // Draws what is left of this line, so that the next line does not join on to its end.
        flush();
        // A line that misses the map ends the pass, as those further out are not tried. A latitude
        // line stays in the list even then.
        if (touched)
            return true;
        if (!lat_) {
            // A longitude line beyond the map is dropped; its column goes too.
            lines().pop_back();
            points().pop_back();
        }
        return false;
    }

    QString labelText(float g)
    {
        QString number;
        // The number is formatted without its sign, which is put between the kind letter and the
        // number: a label for latitude -12 starts with B-.
        guard([&] { number = Punkt_Komma(vb::Format(std::fabs(g), mask_)); });
        const QString sign = g < 0 ? QStringLiteral("-") : QString();
        const QString kind = lat_ ? QStringLiteral("B") : QStringLiteral("L");
        if (decimal_)
            return kind + sign + number + QStringLiteral("°");
        QString gms;
        guard([&] {
            gms = Complete_GMSText(
                Grad_DecToGMS((lat_ ? QStringLiteral("y") : QStringLiteral("x")) + number.trimmed(), nGMSMode));
        });
        return kind + sign + gms;
    }

    // The points of line v sample by sample; true when a segment touched
    // the map.
    bool linePoints(int v)
    {
        GeoGridLine& rec = lines()[std::size_t(v)];
        std::vector<GridPoint>& col = points()[std::size_t(v)];
        const double t = rec.t;
        const qint32 extent = lat_ ? nMapWidth : nMapHeight;
        const qint32 most = lat_ ? nBCourseMax : nLCourseMax;
        // The walk covers the map and one step more, or the whole fitted course if that is longer:
        // with step 10 and width 1000 it ends at 1010, but at 1200 for a course of 120 samples.
        qint32 end = rounded(double(S_) + extent);
        if (double(most) * S_ > end)
            end = rounded(double(most) * S_);
        const CourseArray& c = course();
        const int ub = c.upperBound();
        // The last point index the column holds (m, or less for a column
        // made with an unusable sample step).
        const int last = std::min<int>(m_, int(col.size()) - 1);
        // Without an entry 1 there is no place for even the first point, and the writes below
        // would leave the column.
        if (last < 1)
            return false;
        bool touched = false;
        bool ranOut = false;
        int k = 0;
        GridPoint prev;
        // run is the position along the line and k the matching sample of the fitted courses; they
        // must advance together.
        for (float run = float(s1_); run <= float(end); run += S_) {
            ++k;
            const qint32 c1 = k <= ub ? c.at(1, k) : 0;
            const qint32 c3 = k <= ub ? c.at(3, k) : 0;
            // A course that ran out ends the line; so does a longitude
            // sample where both fitted courses hold nothing.
            if (k > ub || (!lat_ && c1 == 0 && c3 == 0)) {
                for (int j = k; j <= last; ++j)
                    col[std::size_t(j)] = kEnd;
                ranOut = true;
                break;
            }
            // Interpolates between the two fitted courses at the same sample: 100 and 500 with t
            // 0.5 give 300. The shear then moves the point along the line by its distance from
            // course 1, here 200 * f_, which is 10 pixels for an f_ of 0.05.
            const qint32 across = rounded(c1 + t * (c3 - c1));
            GridPoint p;
            if (lat_)
                p = {rounded(run + (across - c1) * f_), across};
            else
                p = {across, rounded(run - (across - c1) * f_)};
            // The first sample has no predecessor, so it gives the line's start but no segment;
            // touched can become true from the second sample on.
            if (k == 1) {
                rec.x0 = float(p.x);
                rec.y0 = float(p.y);
            } else if (Pixel_In_Karte(p.x, p.y) || Pixel_In_Karte(prev.x, prev.y) || Search_Crossing(prev, p)) {
                segment(prev, p);
                touched = true;
            } else {
                // A segment off the map breaks the polyline; otherwise the next visible piece
                // would be joined straight across the gap.
                flush();
            }
            prev = p;
            col[std::size_t(k)] = p;
            // Keeps the writes within the column even where end would allow further samples.
            if (k >= last)
                break;
        }
        // A course that ran out has already marked its tail. Otherwise k is the last sample
        // stored, and the marks start after it.
        if (!ranOut) {
            if (!touched)
                col[1] = kEnd;
            else
                for (int j = k + 1; j <= last; ++j)
                    col[std::size_t(j)] = kEnd;
        }
        return touched;
    }

    // Feedback: consecutive drawn segments go out as one polyline.
    void segment(const GridPoint& from, const GridPoint& to)
    {
        float wx = 0, wy = 0;
        // An empty run needs both ends of the segment. Later segments add their far end alone,
        // since they start where the previous one stopped.
        if (run_.empty()) {
            if (!feedback::toWindow(float(from.x), float(from.y), wx, wy))
                return;
            run_.emplace_back(vb::CLng(wx), vb::CLng(wy));
        }
        if (feedback::toWindow(float(to.x), float(to.y), wx, wy))
            run_.emplace_back(vb::CLng(wx), vb::CLng(wy));
    }

    void flush()
    {
        // A single point makes no line. Drawing here is feedback, so its errors are ignored, and
        // the collected points are dropped whether or not they were drawn.
        if (run_.size() >= 2 && Map.loaded())
            vb::ignoreErrors([&] {
                gdi::Surface& s = Map->surface();
                s.setForeColor(common::standardColour(lineColour_));
                s.setDrawWidth(lineWidth_);
                s.Polyline(run_);
                Map->update();
            });
        run_.clear();
    }

    bool lat_;
    float ppd_;
    float g1_ = 0, g2_ = 0, g3_ = 0;
    float a1_ = 0, a2_ = 0, a3_ = 0, span_ = 0;
    float cx_ = 0, cy_ = 0, r_ = 0;
    double r2_ = 0;
    float S_ = 0;
    qint32 m_ = 0;
    double s1_ = 0;
    double f_ = 0;
    QString mask_;
    bool decimal_ = true;
    int lineColour_ = 7;
    int lineWidth_ = 3;
    // Window positions of the polyline being collected, emptied by flush.
    std::vector<QPoint> run_;
};

}  // namespace

void Set_GridLabelFont(gdi::Surface& s)
{
    // Each setting is tried by itself, so one that fails does not keep the others from being
    // applied. An empty font name becomes Courier New, and a size below 6 becomes 9.
    vb::ignoreErrors([&] { s.setFontName(strGridLabelFont.isEmpty() ? QStringLiteral("Courier New") : strGridLabelFont); });
    vb::ignoreErrors([&] { s.setFontSize(nGridLabelSize < 6 ? 9 : nGridLabelSize); });
    vb::ignoreErrors([&] { s.setFontTransparent(nGridLabelTransp != 0); });
    vb::ignoreErrors([&] { s.setFontItalic(bGridLabelItalic); });
    vb::ignoreErrors([&] { s.setFontBold(nGridLabelBold != 0); });
}

void Set_Geo_Ziel()
{
    if (!Map.loaded())
        return;
    gdi::Surface& s = Map->surface();
    Set_GridLabelFont(s);
    vb::ignoreErrors([&] { s.setForeColor(common::standardColour(nGridHG)); });
    // Width 1 is set first so that it remains in effect if nGridRA is refused.
    vb::ignoreErrors([&] { s.setDrawWidth(1); });
    vb::ignoreErrors([&] { s.setDrawWidth(nGridRA); });
    vb::ignoreErrors([&] { s.setDrawStyle(nGridLnStil); });
}

// Compares the pixels per degree of the two intervals between the fitted lines and lets the shared
// arithmetic choose the mode and set ppd. Latitudes 51, 50, 49 at y 100, 300, 500 give 200 for
// both. An interval that is zero or unreadable returns 0, which means no lines for the family.
std::int16_t Teilmodus(std::int16_t nKind, float& ppd)
{
    std::int16_t mode = 0;
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); }).withTitle(QStringLiteral("Teilmodus_Fehler"));
    double division = 0;
    if (!step([&] { division = vb::CDbl(strGeoDiv); }) || division == 0)
        return 0;
    float q1 = 0, q2 = 0;
    const auto quotient = [](double a, double b) {
        if (b == 0)
            vb::raise(kDivisionByZero);
        return float(a / b);
    };
    if (!step([&] {
            const auto pix = [](int k, bool y) {
                const GeoRfptRecord& r = element(arrGeoRfPkt, k);
                return double(y ? r.yPix : r.xPix);
            };
            if (nKind == 'B') {
                const double b1 = float(element(arrBParm, 1).Grad), b2 = float(element(arrBParm, 2).Grad),
                             b3 = float(element(arrBParm, 3).Grad);
                q1 = quotient(pix(4, true) - pix(1, true), b1 - b2);
                q2 = quotient(pix(7, true) - pix(4, true), b2 - b3);
            } else {
                const double l1 = float(element(arrLParm, 1).Grad), l2 = float(element(arrLParm, 2).Grad),
                             l3 = float(element(arrLParm, 3).Grad);
                q1 = quotient(pix(5, false) - pix(4, false), l2 - l1);
                q2 = quotient(pix(6, false) - pix(5, false), l3 - l2);
            }
        }))
        return mode;
    // Anchors at one pixel give no scale: no graticule rather than lines
    // piled on one another.
    step([&] { mode = graticule::Teilmodus(q1, q2, division, ppd); });
    if (step.failures() > 0)
        vb::nMsgAnswer = step.lastAnswer();
    return mode;
}

QString Format_Dezimal()
{
    return graticule::Format_Dezimal(strGeoDiv);
}

void Thin_GeoLabels(std::int16_t nKind, std::int16_t nLines)
{
    std::vector<GeoGridLine>& lines = nKind == 1 ? arrLGridLines : arrBGridLines;
    // The count is limited to the list, so a larger nLines cannot reach past its end. A thinned
    // label is overwritten with blanks; its line stays.
    graticule::Thin_GeoLabels(std::min<int>(nLines, int(lines.size()) - 1), nLabel,
                              [&](int i) { lines[std::size_t(i)].Label = QString(15, QLatin1Char(' ')); });
}

bool Pixel_In_Karte(qint32 x, qint32 y)
{
    return graticule::Pixel_In_Karte(x, y, nMapWidth, nMapHeight);
}

bool Search_Crossing(const GridPoint& from, const GridPoint& p)
{
    return graticule::Search_Crossing(QPoint(from.x, from.y), QPoint(p.x, p.y), nMapWidth, nMapHeight);
}

void Teil_Breiten(float ppd)
{
    Division(true, ppd).run();
}

void Teil_Laengen(float ppd)
{
    Division(false, ppd).run();
}

// The interval text must be stored first, because Teilmodus, the label mask and both families read
// it back from strGeoDiv. nTeilmodus is set anew before each family, as Division takes its choice
// between straight scale and circle from it. Latitudes with mode 0 are passed over and the
// longitudes are still tried.
void Calc_GeoGrid(float div)
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) {
            return e.number() == kBadDivision
                       ? QStringLiteral("ungültiges Eingabeformat der geografischen Koordinatenwerte.") + CR
                       : e.description();
        })
        .withTitle(QStringLiteral("Fehler: geografische Koordinaten unterteilen"));
    // Copies an answer only after a failed step here, so that an answer given in a family's own
    // failure box is not overwritten.
    const auto done = [&] {
        if (step.failures() > 0)
            vb::nMsgAnswer = step.lastAnswer();
    };
    step([&] { strGeoDiv = vb::CStr(div); });
    step([] {
        if (strGeoText3.contains(QLatin1Char('\'')))
            nGMSMode = 2;
    });
    step([] { Set_Geo_Ziel(); });
    float ppd = 0;
    step([&] {
        nTeilmodus = Teilmodus('B', ppd);
        if (nTeilmodus == 1)
            Teil_Breiten(ppd);
        else if (nTeilmodus == 2)
            Teil_Breiten(0);
    });
    if (step.left())
        return done();
    step([&] { nTeilmodus = Teilmodus('L', ppd); });
    if (nTeilmodus == 0 || step.left())
        return done();
    step([&] {
        if (nTeilmodus == 1)
            Teil_Laengen(ppd);
        else
            Teil_Laengen(0);
    });
    // Reset after the longitudes, because the labels of both families read the mode.
    step([] { nGMSMode = 0; });
    done();
}

}  // namespace tiklon
