// Regions with the pixel rules of GDI regions: a pixel belongs to a region
// when its centre lies inside the shape, so rectangles and ellipses leave out
// their right and bottom edges, and polygons fill by the alternate rule.
// Regions are values; combining never changes its operands.
#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRect>

#include <memory>
#include <span>
#include <vector>

namespace gdi {

// CombineRgn modes the system uses.
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;

class Region {
public:
    Region() = default;  // the empty region

    // CreateRectRgn: pixels left <= x < right, top <= y < bottom.
    static Region rect(int left, int top, int right, int bottom);
    // CreateEllipticRgn: the ellipse inscribed in the same box.
    static Region ellipse(int left, int top, int right, int bottom);
    // CreatePolygonRgn in alternate fill mode; fewer than three points give
    // the empty region.
    static Region polygon(std::span<const QPoint> points);
    // PathToRegion: the path's figures, flattened, in alternate fill mode.
    static Region path(const QPainterPath& path);
    // The pixels within `half` of the path (its stroke of width 2 * half,
    // round caps and joins), as PathToRegion of the simplified stroke. The
    // stroke is made when the region is first asked about a pixel inside its
    // box: a redraw registers thousands of them and tests few.
    static Region stroke(const QPainterPath& path, double half);
    // CombineRgn with RGN_OR or RGN_XOR.
    static Region combine(const Region& a, const Region& b, int mode);

    // PtInRegion.
    bool contains(int x, int y) const;
    bool contains(QPoint p) const { return contains(p.x(), p.y()); }
    bool isEmpty() const { return !node_ && rect_.isEmpty(); }
    // The pixels the region may cover (empty for the empty region).
    QRect boundingRect() const;

    struct Node;

private:
    explicit Region(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    explicit Region(const QRect& r) : rect_(r) {}
    // The region as a node (a rectangle gets one only here, when combined).
    std::shared_ptr<const Node> node() const;
    std::shared_ptr<const Node> node_;
    // A rectangle is held without a node: a redraw makes thousands of them.
    QRect rect_;
};

// The GDI names, for code that follows the original's calls.
inline Region CreateRectRgn(int l, int t, int r, int b) { return Region::rect(l, t, r, b); }
inline Region CreateEllipticRgn(int l, int t, int r, int b) { return Region::ellipse(l, t, r, b); }
inline Region CreatePolygonRgn(std::span<const QPoint> pts) { return Region::polygon(pts); }
inline Region CombineRgn(const Region& a, const Region& b, int mode) { return Region::combine(a, b, mode); }
inline bool PtInRegion(const Region& r, int x, int y) { return r.contains(x, y); }

}  // namespace gdi
