/*
 * Draws one line of the map from the vertices in arrPunkte, as straight segments or as a smooth
 * curve. bezierLinePoints and bezierAreaPoints compute curve points, and the two Make_ functions
 * store them in the shared arrBezier and nBezier. LinePath draws an optional frame first and the
 * line over it, choosing between a plain polyline, a geometric pen and dots set one by one.
 * arrPunkte and nPunkte must be filled beforehand and left alone while a line is drawn, because
 * LinePath holds a view of them and no copy.
 */
#include "entries/LinePath.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/LinesAreas.h"
#include "mapview/Map.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace entries {

namespace {

// The midpoint of a and b, each coordinate a + (b - a) / 2 rounded.
QPoint midpoint(QPoint a, QPoint b)
{
    return {vb::nearestInt(double(b.x() - a.x()) / 2 + a.x()), vb::nearestInt(double(b.y() - a.y()) / 2 + a.y())};
}

// A view into the vector, valid until the vector is resized. A count of zero or one that reaches
// past the end gives an empty view, so callers then draw nothing.
std::span<const QPoint> shared(const std::vector<QPoint>& points, int from, int count)
{
    if (count <= 0 || from + count > int(points.size()))
        return {};
    return std::span<const QPoint>(points.data() + from, size_t(count));
}

int sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

std::vector<QPoint> bezierLinePoints(std::span<const QPoint> p)
{
    const size_t n = p.size();
    if (n < 2)
        return {};
    std::vector<QPoint> b;
    b.reserve(3 * n + 1);
    // The first piece has both control points and its end on the first midpoint, which makes it a
    // straight run from the first vertex.
    const QPoint first = midpoint(p[0], p[1]);
    b.push_back(p[0]);
    b.insert(b.end(), 3, first);
    // Each inner vertex adds one piece from the midpoint before it to the midpoint after it, bent
    // towards the vertex. In all there are 3n + 1 points, the count a chain of cubic pieces needs:
    // 10 for three vertices.
    for (size_t i = 1; i + 1 < n; ++i) {
        const QPoint m = midpoint(p[i], p[i + 1]);
        b.push_back(p[i]);
        b.push_back(m);
        b.push_back(m);
    }
    // The last piece runs straight from the last midpoint to the last vertex.
    const QPoint last = midpoint(p[n - 2], p[n - 1]);
    b.push_back(last);
    b.push_back(last);
    b.push_back(p[n - 1]);
    return b;
}

std::vector<QPoint> bezierAreaPoints(std::span<const QPoint> p)
{
    const size_t n = p.size();
    if (n < 2)
        return {};
    std::vector<QPoint> z;
    z.reserve(3 * n + 1);
    // The outline starts and ends on the midpoint between the last and the first vertex, so it
    // closes without a corner. Each vertex serves as both control points of its piece; four
    // vertices give 13 points.
    const QPoint closing = midpoint(p[0], p[n - 1]);
    z.push_back(closing);
    for (size_t i = 0; i + 1 < n; ++i) {
        z.push_back(p[i]);
        z.push_back(p[i]);
        z.push_back(midpoint(p[i], p[i + 1]));
    }
    z.push_back(p[n - 1]);
    z.push_back(p[n - 1]);
    z.push_back(closing);
    return z;
}

void Make_Bezierlinie()
{
    std::vector<QPoint> points = bezierLinePoints(shared(arrPunkte, 1, nPunkte));
    // Slot 0 is a filler, so the curve starts at 1, where stroke reads it, and nBezier does not
    // count the filler. Make_Bezierpunkte fills the same array from 0, so a reader has to know
    // which of the two ran last.
    arrBezier.assign(1, QPoint());
    arrBezier.insert(arrBezier.end(), points.begin(), points.end());
    nBezier = int(points.size());
}

void Make_Bezierpunkte()
{
    arrBezier = bezierAreaPoints(shared(arrPunkte, 1, nPunkte));
    nBezier = int(arrBezier.size());
}

namespace {

// Lives for a single line. It keeps references to the surface, the caller's style and the row,
// which must outlast it.
class LinePath {
public:
    LinePath(gdi::Surface& target, int& nStil, const LinePathRow& row)
        : t_(target), stil_(nStil), row_(row), points_(shared(arrPunkte, 1, nPunkte))
    {
    }

    int run();

private:
    // Runs one step; a failure asks whether to go on (false: stop).
    template <typename F>
    bool step(F&& body);
    void stroke(gdi::VbColor colour, int width);
    void walk(bool dashes);
    void dot(int x, int y);

    gdi::Surface& t_;
    int& stil_;
    const LinePathRow& row_;
    std::span<const QPoint> points_;
    int drawBreite_ = 0;
    gdi::VbColor pattern_ = 0;
};

template <typename F>
bool LinePath::step(F&& body)
{
    // Only vb::VbError leads to the question; another exception leaves run altogether.
    try {
        body();
        return true;
    } catch (const vb::VbError& e) {
        const QString text = e.description() + QChar(10) + QStringLiteral("Fehler beim Zeichnen einer Linie") +
                             QChar(10) + QChar(10) + row_.eintrag;
        return vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation, QStringLiteral("Fehler")) != ui::vbCancel;
    }
}

void LinePath::stroke(gdi::VbColor colour, int width)
{
    // Noted before the pen is made, so the width is reported even when no pen comes back and
    // nothing is drawn.
    drawBreite_ = width;
    const std::optional<gdi::GeometricPen> pen = gdi::ExtCreatePen(gdi::PS::Geometric | stil_, width, colour);
    if (!pen)
        return;
    // The surface's former pen is kept and put back at the end. Between the two, a row type other
    // than 4 and 40 draws nothing.
    const std::optional<gdi::GeometricPen> kept = t_.SelectPen(pen);
    if (row_.typ == 4) {
        t_.Polyline(points_);
    } else if (row_.typ == 40) {
        Make_Bezierlinie();
        t_.BeginPath();
        t_.PolyBezier(shared(arrBezier, 1, nBezier));
        t_.EndPath();
        t_.StrokePath();
    }
    t_.SelectPen(kept);
}

void LinePath::dot(int x, int y)
{
    t_.PSet(x, y, pattern_);
}

// Round dots along the straight line every L pixels, each segment going on
// with the spacing the one before left (the carry r).
void LinePath::walk(bool dashes)
{
    const int w = t_.DrawWidth();
    // The dots' colour and mode go with the walk (their width stays, as the
    // map window's line ends take it): what is drawn after the line takes
    // the line's colour, not the background's of the dots.
    const int keptStyle = t_.DrawStyle();
    const int keptMode = t_.DrawMode();
    const gdi::VbColor keptFore = t_.ForeColor();
    // With a draw width of 3 and a mapPixel of 1 a dot is 5 wide. Dots then follow every 10
    // pixels; for dashes, background dots every 15 leave pieces of about 10.
    const int dotSize = w + std::max(1, vb::nearestInt(2 * row_.mapPixel));
    int pitch;
    if (dashes) {
        // A solid base line that background-coloured dots cut into dashes.
        t_.setDrawStyle(gdi::DrawStyle::Solid);
        // Drawn before the width is raised, so the dots are wider than this line and cut right
        // through it.
        t_.Polyline(points_);
        t_.setDrawWidth(dotSize);
        pattern_ = nRgbHG;
        if (nHG == 15)
            t_.setDrawMode(gdi::DrawMode::CopyPen);
        pitch = 3 * dotSize;
    } else {
        t_.setDrawWidth(dotSize);
        pattern_ = nRgbVG;
        pitch = 2 * dotSize;
    }
    t_.setForeColor(pattern_);
    const double L = pitch;
    // Negative means that nothing is carried over, so the first segment begins with a dot on its
    // first vertex.
    double r = -1;
    int s = 0;
    QPoint D = points_.empty() ? QPoint() : points_[0];
    for (size_t i = 1; i < points_.size(); ++i) {
        const QPoint S = points_[i - 1], E = points_[i];
        D = S;
        const int dx = E.x() - S.x(), dy = E.y() - S.y();
        bool majorX;
        double m = 0;
        if (dx == 0) {
            majorX = false;
            s = vb::nearestInt(L * sign(dy));
        } else if (dy == 0) {
            majorX = true;
            s = vb::nearestInt(L * sign(dx));
        } else if (std::abs(dx) > std::abs(dy)) {
            majorX = true;
            m = float(dy) / float(dx);
            // s is the step along the longer axis that gives a distance of L on the slanted line.
            // For dx 40, dy 30 and L 10, m is 0.75 and s is 8; y then moves by 6, which makes 10
            // in all.
            s = vb::nearestInt(std::sqrt(L * L / (m * m + 1)) * sign(dx));
        } else {
            majorX = false;
            m = float(dx) / float(dy);
            s = vb::nearestInt(std::sqrt(L * L / (m * m + 1)) * sign(dy));
        }
        // a is the coordinate along the longer axis, b the other one, and at puts them back in x,
        // y order, so one loop serves both directions.
        auto a = [&](QPoint p) { return majorX ? p.x() : p.y(); };
        auto b = [&](QPoint p) { return majorX ? p.y() : p.x(); };
        auto at = [&](int aa, int bb) { return majorX ? QPoint(aa, bb) : QPoint(bb, aa); };
        int aS = a(S), bS = b(S);
        const int aE = a(E);
        if (r > 0) {
            r = r * sign(s);
            // r equals s when the last dot fell on the shared vertex and the steps match. D is
            // that vertex then, so no second dot is set on it and the walk goes on one step
            // further.
            if (r != s) {
                D = at(vb::nearestInt(aS + r), vb::nearestInt(bS + r * m));
                dot(D.x(), D.y());
            }
            aS = a(D) + s;
            bS = vb::nearestInt(b(D) + s * m);
        }
        // Two equal vertices give a step of 0, with which the loop would never end.
        if (s != 0) {
            for (int aa = aS; s > 0 ? aa <= aE : aa >= aE; aa += s) {
                // Computed from the segment's start each time, so rounding errors do not add up
                // along the way.
                D = at(aa, vb::nearestInt(bS - (aS - aa) * m));
                dot(D.x(), D.y());
            }
        }
        // With steps of 10, a segment from 0 to 25 has its last dot at 20, so 5 is left over and r
        // becomes 5; the next segment sets its first dot 5 after the vertex.
        const int d = std::abs(aE - a(D));
        r = d < std::abs(s) ? std::abs(s) - d : s;
    }
    if (!dashes && !points_.empty()) {
        const int h = vb::nearestInt(std::abs(s) / 2.0);
        const QPoint last = points_.back();
        // Marks the end of a dotted line when the last dot lies more than half a step away in x or
        // y; with steps of 10, a gap of 5 stays empty.
        if (std::abs(last.x() - D.x()) > h || std::abs(last.y() - D.y()) > h)
            t_.PSet(last.x(), last.y(), nRgbVG);
    }
    t_.setDrawStyle(keptStyle);
    t_.setDrawMode(keptMode);
    t_.setForeColor(keptFore);
}

int LinePath::run()
{
    int lineStyle = row_.yline;
    bool stop = !step([&] {
        t_.setDrawMode(lineStyle < 0 ? gdi::DrawMode::NotXorPen : gdi::DrawMode::CopyPen);
    });
    if (!stop && bRahmen && nRgbRA != nRgbVG) {
        const int kept = stil_;
        // stroke takes its style from stil_, which refers to the caller's variable, so the value
        // is put back below even after Cancel.
        stil_ = gdi::DrawStyle::Solid;
        const int w = t_.DrawWidth();
        // Copying, the inner stroke in the frame colour lies wholly under the
        // background stroke of the same width that follows: it would change
        // no pixel, and wide strokes are the dearest part of a redraw.
        const bool innerHidden = t_.DrawMode() == gdi::DrawMode::CopyPen;
        // A width of 4 gives an outer stroke of 4 + 2 + 2 = 8, leaving 2 pixels of frame on each
        // side of the background stroke. Cancel in one stroke skips the rest.
        stop = !step([&] { stroke(nRgbRA, vb::nearestInt(w + 2 + w / 2.0)); }) ||
               (!innerHidden && !step([&] { stroke(nRgbRA, w); })) || !step([&] { stroke(nRgbHG, w); });
        stil_ = kept;
    }
    if (!stop) {
        // Set again because the frame strokes have changed it, and neither walk nor the plain
        // polyline sets it.
        drawBreite_ = t_.DrawWidth();
        step([&] {
            if (row_.typ == 4 && stil_ == gdi::DrawStyle::Dash)
                walk(true);
            else if (row_.typ == 4 && stil_ == gdi::DrawStyle::Dot)
                walk(false);
            else if (row_.typ == 4 && stil_ <= 0)
                t_.Polyline(points_);
            else
                stroke(nRgbVG, drawBreite_);
        });
    }
    if (::Map.loaded())
        ::Map->DrawBreite = drawBreite_;
    return drawBreite_;
}

}  // namespace

int Draw_LinienPfad(gdi::Surface& target, int& nStil, const LinePathRow& row)
{
    return LinePath(target, nStil, row).run();
}

int Draw_LinienPfad(gdi::Surface& target, int& nStil)
{
    LinePathRow row;
    // The first field that fails skips those after it, and they keep the defaults of LinePathRow;
    // mapPixel keeps its default in either case.
    vb::ignoreErrors([&] {
        row.typ = int16Of(doc::rsMapData.Fields("Typ").Value());
        row.yline = int16Of(doc::rsMapData.Fields("Yline").Value());
        row.eintrag = textOf(doc::rsMapData.Fields("Eintrag").Value());
    });
    return Draw_LinienPfad(target, nStil, row);
}

}  // namespace entries
