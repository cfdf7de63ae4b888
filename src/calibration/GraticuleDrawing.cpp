// The graticule over the map window at every redraw: the three fitted
// lines of each family (spacing 0) or every computed line, as polylines
// through their points clipped to the window, each labelled at the left
// (latitude) or top (longitude) window edge where the labels leave room.
#include "calibration/Graticule.h"

#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "common/GraticuleMath.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"

#include <QPointF>

#include <cmath>
#include <functional>
#include <optional>

namespace tiklon {

namespace {


// Leaves the drawing: an array index outside its bounds, or Cancel.
struct Stop {};

std::vector<WrittenGeoLabel> written;

const bool graticuleDrawingRegistered = vb::registerSharedState([] { written.clear(); });

// One object serves one redraw. The line methods and the label methods work together through
// first_: a line sets it, and the label call right after reads it. The surface's current position
// serves as the pen, so printing a label moves the pen too.
class GeoGridDrawing {
public:
    GeoGridDrawing() : m_(*Map), s_(m_.surface()) {}

    void run()
    {
        // A Stop thrown among the latitude lines skips the longitude lines as well; the window is
        // updated either way.
        try {
            latitudes();
            longitudes();
        } catch (const Stop&) {
        }
        m_.update();
    }

private:
    // Runs a step: error 9 ends the drawing silently, another failure asks
    // OK (the next step) or Cancel (the end).
    void step(const std::function<void()>& body)
    {
        const std::optional<vb::VbError> e = vb::attempt(body);
        if (!e)
            return;
        if (e->number() == vb::err::SubscriptOutOfRange)
            throw Stop{};
        vb::nMsgAnswer = vb::MsgBox(
            QStringLiteral("Ein Fehler ist aufgetreten beim Zeichnen der geografischen Koordianten\r") + e->description(),
            ui::vbOKCancel + ui::vbInformation, QStringLiteral("Fehler: Geogr. Koordinatennetz zeichnen"));
        if (vb::nMsgAnswer == ui::vbCancel)
            throw Stop{};
    }

    QPointF window(double x, double y) const
    {
        // With SX = 200 and Bzf = 2, map x 500 lands at window x 150. A Bzf of 0 becomes a
        // reported error instead of infinite coordinates.
        if (m_.Bzf == 0)
            vb::raise(kDivisionByZero);
        return {(x - m_.SX) / m_.Bzf, (y - m_.SY) / m_.Bzf};
    }

    QPointF pen() const { return {s_.CurrentX(), s_.CurrentY()}; }
    void move(const QPointF& p)
    {
        s_.setCurrentX(p.x());
        s_.setCurrentY(p.y());
    }

    // A segment from the pen to p; the line's first one is kept for its label.
    void draw(const QPointF& p)
    {
        // Must come before sMapLine, while the pen still stands at the segment's start.
        if (!first_)
            first_ = std::make_pair(pen(), p);
        m_.sMapLine(float(p.x()), float(p.y()));
    }

    void latitudes()
    {
        bool skip = false;
        step([&] {
            const GeoLineParam& l1 = element(arrBParm, 1);
            skip = l1.S == 0 || l1.N <= 0;
        });
        if (skip)
            return;
        step([] { Set_Geo_Ziel(); });
        // Measured after Set_Geo_Ziel, because both sizes depend on the label font it sets. Only
        // the longitude labels use wD_, so latitudes() has to run before longitudes().
        step([&] {
            hA_ = s_.TextHeight(QStringLiteral("A")) / 2;
            const float grad = float(element(arrBParm, 1).Grad);
            wD_ = s_.TextWidth(vb::CStr(grad));
        });
        last_ = 0;
        if (dDiv <= 0) {
            for (int k = 1; k <= 3; ++k) {
                bool shown = false;
                step([&] { shown = arrBCourse.at(k, 1) != 0; });
                if (!shown)
                    continue;
                // The line comes before its label, which needs the first_ this call leaves behind.
                step([&] { fittedLatitude(k); });
                if (nLabel > 0)
                    step([&] { latitudeLabel(element(arrBParm, k).Label.text()); });
            }
            return;
        }
        step([] { Map->surface().setForeColor(common::standardColour(nGridHG)); });
        const int lines = std::min(int(arrBGridLines.size()), int(arrBGridPts.size())) - 1;
        for (int v = 1; v <= lines; ++v) {
            step([&] { computed(arrBGridPts[std::size_t(v)], true); });
            if (nLabel >= 1)
                step([&] { latitudeLabel(arrBGridLines[std::size_t(v)].Label.text()); });
        }
    }

    void longitudes()
    {
        last_ = 0;
        if (dDiv <= 0) {
            bool skip = false;
            step([&] {
                const GeoLineParam& l1 = element(arrLParm, 1);
                skip = l1.S == 0 || l1.N <= 0;
            });
            if (skip)
                return;
            for (int k = 1; k <= 3; ++k) {
                bool shown = false;
                step([&] { shown = element(arrLParm, k).T != 0; });
                if (!shown)
                    continue;
                step([&] { fittedLongitude(k); });
                if (nLabel > 0)
                    step([&] { longitudeLabel(element(arrLParm, k).Label.text()); });
            }
            return;
        }
        const int lines = std::min(int(arrLGridLines.size()), int(arrLGridPts.size())) - 1;
        for (int v = 1; v <= lines; ++v) {
            step([&] { computed(arrLGridPts[std::size_t(v)], false); });
            if (nLabel > 0)
                step([&] { longitudeLabel(arrLGridLines[std::size_t(v)].Label.text()); });
        }
    }

    // A computed line: segments beyond one window edge are left out; a
    // latitude line that left on the right, a longitude line that left at
    // the bottom, is not followed.
    void computed(const std::vector<GridPoint>& col, bool lat)
    {
        // Cleared first, so that a line without a drawn segment gets no label instead of one
        // placed by the line before.
        first_.reset();
        if (col.size() < 3)
            return;
        const double W = m_.ViewBr, H = m_.ViewHo;
        for (std::size_t j = 1; j < col.size(); ++j) {
            const GridPoint& q = col[j];
            if (q.x == kNoPoint && q.y == kNoPoint)
                return;
            const QPointF p = window(q.x, q.y);
            const QPointF at = pen();
            enum { Move, Draw, End } action = Draw;
            bool decided = false;
            // A segment is left out when both its ends lie beyond the same edge, while one that
            // leaves the window is drawn to its outer end. With W = 800, a latitude line going
            // from x 790 to 810 is drawn; the next point at 830 finds the pen at 810 and ends the
            // line.
            if (p.x() < 0) {
                if (at.x() <= 0) {
                    action = Move;
                    decided = true;
                }
            } else if (p.x() > W) {
                if (at.x() > W) {
                    action = lat ? End : Move;
                    decided = true;
                }
            }
            if (!decided) {
                if (p.y() < 0)
                    action = at.y() <= 0 ? Move : Draw;
                else if (p.y() > H)
                    action = at.y() > H ? (lat ? Move : End) : Draw;
                else
                    action = Draw;
            }
            if (action == End)
                return;
            // At j = 1 the pen still stands where the previous line or label left it, so no
            // segment may start there.
            if (action == Draw && j > 1)
                draw(p);
            // The pen moves on even when nothing was drawn, so that the next round tests both ends
            // of its own segment.
            move(p);
        }
    }

    void fittedLatitude(int k)
    {
        first_.reset();
        const GeoLineParam& line = element(arrBParm, k);
        const float S = element(arrBParm, 1).S;
        const double start = line.T == 1 ? line.x : 1;
        // The pen starts on the first sample, so the round j = 1 can only yield a segment of one
        // point.
        move(window(start, arrBCourse.at(k, 1)));
        const double W = m_.ViewBr, H = m_.ViewHo;
        for (int j = 1; j <= line.N; ++j) {
            const double x = start + double(j - 1) * S;
            // One step past the right edge is allowed, so that the line can reach the edge: with S
            // = 50, a start of 1 and a map 1020 wide, x = 1051 is still taken and 1101 ends the
            // loop.
            if (x > double(S) + nMapWidth)
                break;
            const QPointF p = window(x, arrBCourse.at(k, j));
            const QPointF at = pen();
            if (p.x() < 0) {
                move(p);
            } else if (p.y() < 0) {
                if (at.y() < 0)
                    move(p);
                else if (at.x() > W)
                    return;
                else
                    draw(p);
            } else if (p.y() > H) {
                if (at.x() > W)
                    return;
                move(p);
            } else {
                draw(p);
            }
        }
    }

    void fittedLongitude(int k)
    {
        first_.reset();
        const GeoLineParam& line = element(arrLParm, k);
        const GeoLineParam& l1 = element(arrLParm, 1);
        const double start = line.T == 1 ? line.y : 1;
        // This bound limits x, so it takes the step of the latitude family; l1.S counts along y.
        // It is in map pixels and is therefore compared with mx, not with the window position.
        const double rightBound = double(element(arrBParm, 1).S) + nMapWidth;
        move(window(arrLCourse.at(k, 1), start));
        for (int j = 1; j <= l1.N; ++j) {
            const double y = start + double(j - 1) * l1.S;
            if (y > double(l1.S) + nMapHeight)
                break;
            const double mx = arrLCourse.at(k, j);
            const QPointF p = window(mx, y);
            if (p.y() < 0) {
                move(p);
            } else if (p.x() < 0) {
                if (pen().x() < 0)
                    move(p);
                else
                    draw(p);
            } else if (mx > rightBound) {
                break;
            } else {
                draw(p);
            }
        }
    }

    // --- labels --------------------------------------------------------------------------
    double slope() const
    {
        const auto& [a, b] = *first_;
        return graticule::Get_Steigung(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
    }

    void latitudeLabel(const QString& label)
    {
        if (!first_)
            return;
        const QPointF a = first_->first;
        // A first segment of one point (a fitted line's first sample) is level.
        const double t = a == first_->second ? 0 : slope();
        // The line is extended from its first drawn segment to the left window edge, and hA_
        // centres the label on it. With a = (10, 200), t = 0.1 and hA_ = 6 the label's top is 200
        // + 1 - 6 = 195.
        const double y = a.y() + t * a.x() - hA_;
        // After a label at 195 with hA_ = 6, last_ is 207: a next label at 203 is dropped, though
        // its line stays drawn.
        if (y < last_)
            return;
        write(label.trimmed(), 2, y);
        last_ = vb::CLng(y + 2 * hA_);
    }

    void longitudeLabel(const QString& label)
    {
        if (!first_)
            return;
        const QPointF a = first_->first;
        const double t = slope();
        // A level segment never meets the top edge, and the position below divides by t; step()
        // shows the error to the user.
        if (t == 0)
            vb::raise(kDivisionByZero);
        // Where the extended line meets the top edge, moved left by wD_: a = (300, 20), t = 4 and
        // wD_ = 30 give 300 + 5 - 30 = 275.
        const double x = a.x() + a.y() / t - wD_;
        if (x < last_)
            return;
        // The next label must not start left of the print zone write() returns. A label blanked by
        // thinning reserves its room too.
        last_ = vb::CLng(write(label.trimmed(), x, 2));
    }

    // Writes a label at (x, y) and moves the writing position on to the next
    // print zone, which it returns.
    double write(const QString& text, double x, double y)
    {
        written.push_back({text, x, y});
        s_.setCurrentX(x);
        s_.setCurrentY(y);
        s_.Print(text, false);
        const double zone = graticule::Next_PrintZone(s_, s_.CurrentX());
        s_.setCurrentX(zone);
        return zone;
    }

    forms::Map& m_;
    gdi::Surface& s_;
    double hA_ = 0;
    double wD_ = 0;
    // The first free position for the next label: a window y during the latitude lines, an x
    // during the longitude lines. Its start at 0 drops labels that would begin outside the window.
    double last_ = 0;
    std::optional<std::pair<QPointF, QPointF>> first_;
};

}  // namespace

void Draw_GeoGrid()
{
    // Emptied before the test for a map, so that no labels of an earlier drawing remain when none
    // is loaded.
    written.clear();
    if (!Map.loaded())
        return;
    GeoGridDrawing().run();
}

// Hands out the list itself, not a copy: the next Draw_GeoGrid changes it under a caller that
// keeps the reference.
const std::vector<WrittenGeoLabel>& writtenGeoLabels()
{
    return written;
}

}  // namespace tiklon
