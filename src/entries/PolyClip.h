// Clipping a line's or area's vertices (window pixels) to the map window:
// inside is 0..W + 5 by 0..H + 5; a segment leaving or entering the window
// adds its crossing with a border 5 pixels outside the window, and an area
// running around a corner outside adds that corner, so that the clipped
// outline fills the window where the whole outline would.
#pragma once

#include <QPoint>

#include <array>
#include <vector>

namespace entries {

class VertexClipper {
public:
    // Points are appended to out.
    VertexClipper(int w, int h, std::vector<QPoint>& out) : w_(w), h_(h), out_(out) {}

    // The next vertex of the outline.
    void add(QPoint v);
    // Whether a vertex lay outside.
    bool outside() const { return outside_; }

private:
    bool inside(QPoint v) const { return v.x() >= 0 && v.x() <= w_ + 5 && v.y() >= 0 && v.y() <= h_ + 5; }
    // Stores the crossing of the segment from a (outside) to b with the first
    // border that gives one; returns whether it found one.
    bool crossing(QPoint a, QPoint b);
    bool cross(QPoint a, QPoint b, QPoint c, QPoint d);
    void corners(QPoint v);

    int w_, h_;
    std::vector<QPoint>& out_;
    QPoint prev_;
    bool prevInside_ = false;
    bool insideStored_ = false;
    bool first_ = true;
    bool outside_ = false;
    // Top left, bottom left, top right, bottom right added.
    std::array<bool, 4> corner_{};
};

// Clips a segment to 0..w by 0..h; false when it lies wholly outside.
bool clipSegment(QPoint& p1, QPoint& p2, int w, int h);

}  // namespace entries
