/*
 * Clips outlines vertex by vertex and single segments in one go. VertexClipper::add compares each
 * vertex with the previous one and appends crossings, corners and inside vertices in drawing
 * order, so vertices must arrive in outline order and each outline needs its own clipper.
 * clipSegment keeps no state.
 */
#include "entries/PolyClip.h"

#include "coordinates/MetricGrid.h"

#include <algorithm>
#include <cmath>

namespace entries {

bool VertexClipper::cross(QPoint a, QPoint b, QPoint c, QPoint d)
{
    float x = 0, y = 0;
    if (!coordinates::Get_Schnittpunkt(float(a.x()), float(a.y()), float(b.x()), float(b.y()), float(c.x()),
                                       float(c.y()), float(d.x()), float(d.y()), x, y))
        return false;
    out_.emplace_back(int(std::lrint(x)), int(std::lrint(y)));
    return true;
}

// The tests are directional: a must be the end beyond the edge, so a segment leaving the window is
// passed with its ends swapped. Top and bottom are tried only when left and right gave nothing.
bool VertexClipper::crossing(QPoint a, QPoint b)
{
    const QPoint tl(-5, -5), bl(-5, h_ + 5), tr(w_ + 5, -5), br(w_ + 5, h_ + 5);
    bool found = false;
    if (a.x() < 0 && b.x() > 0)
        found = cross(a, b, tl, bl);
    else if (a.x() > w_ && b.x() < w_ + 5)
        found = cross(a, b, tr, br);
    if (!found) {
        if (a.y() < 0 && b.y() > 0)
            found = cross(a, b, tl, tr);
        else if (a.y() > h_ && b.y() < h_ + 5)
            found = cross(a, b, bl, br);
    }
    return found;
}

// Each corner is stored at most once. With w = 100 and h = 80, (-20,-30) adds (-5,-5) and (120,90)
// adds (105,85).
void VertexClipper::corners(QPoint v)
{
    auto side = [&](bool& top, bool& bottom, int x) {
        if (top)
            return;
        if (v.y() < 0) {
            out_.emplace_back(x, -5);
            top = true;
        }
        if (!bottom && v.y() > h_) {
            out_.emplace_back(x, h_ + 5);
            bottom = true;
        }
    };
    if (v.x() < 0)
        side(corner_[0], corner_[1], -5);
    else if (v.x() > w_)
        side(corner_[2], corner_[3], w_ + 5);
}

void VertexClipper::add(QPoint v)
{
    if (inside(v)) {
        // The first vertex has no predecessor; prev_ is not yet a vertex then.
        if (!prevInside_ && !first_)
            crossing(prev_, v);
        out_.push_back(v);
        prevInside_ = true;
        insideStored_ = true;
    } else {
        outside_ = true;
        if (first_) {
            prevInside_ = false;
            insideStored_ = false;
        } else if (prevInside_) {
            crossing(v, prev_);
            prevInside_ = false;
        } else if (crossing(prev_, v)) {
            // Both ends are outside but the segment passes through, so the swapped call adds the
            // exit after the entry: (-20,40) to (120,40) at w = 100, h = 80 gives (-5,40), then
            // (105,40).
            crossing(v, prev_);
        } else if (insideStored_) {
            corners(v);
        }
    }
    prev_ = v;
    first_ = false;
}

bool clipSegment(QPoint& p1, QPoint& p2, int w, int h)
{
    // Liang-Barsky on the segment's parameter; the stored texture segments
    // are horizontal, vertical or diagonal, so the ends stay whole pixels.
    const double x1 = p1.x(), y1 = p1.y(), dx = double(p2.x()) - x1, dy = double(p2.y()) - y1;
    // The visible part runs from t0 to t1. For (-10,20) to (30,20) with w = 20 and h = 40 they
    // become 0.25 and 0.75, giving (0,20) and (20,20).
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1, w - x1, y1, h - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: dividing would fail, and only the side it lies on matters.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPoint a(int(std::lrint(x1 + t0 * dx)), int(std::lrint(y1 + t0 * dy)));
    const QPoint b(int(std::lrint(x1 + t1 * dx)), int(std::lrint(y1 + t1 * dy)));
    p1 = a;
    p2 = b;
    return true;
}

}  // namespace entries
