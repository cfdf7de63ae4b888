#include "platform/gdi/Region.h"

#include "platform/runtime/VbError.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <optional>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace gdi {

struct Region::Node {
    enum Kind { Rect, Ellipse, Polygon, Or, Xor, Stroke };
    Kind kind = Rect;
    QRect box;  // pixels the node may cover
    // Ellipse: centre and radii.
    double cx = 0, cy = 0, rx = 0, ry = 0;
    // Polygon: its rings, filled together by the alternate rule.
    std::vector<QPolygonF> rings;
    // Or, Xor: the operands, flattened (a chain of one mode is one node).
    std::vector<std::shared_ptr<const Node>> parts;
    // Stroke: the path and half the pen width; the outline made from them
    // on the first test (empty when the stroke covers no pixel centre).
    QPainterPath strokePath;
    double half = 0;
    mutable std::optional<Region> stroked;

    bool contains(int x, int y) const;

    // A polygon asked about many pixels (a texture's walk over every pixel
    // of its lines) keeps, per row of its box, where its edges cross the
    // row's pixel centres, found as the alternate rule finds them; each
    // pixel is then a search in that row instead of a walk over all edges.
    bool polygonContains(int x, int y) const;
    mutable int asked = 0;
    mutable std::unordered_map<int, std::vector<double>> rowCrossings;  // only rows asked about
};

namespace {

// Pixels whose centre can lie inside [x0, x1) × [y0, y1) in real coordinates.
QRect pixelBox(double x0, double y0, double x1, double y1)
{
    const int l = static_cast<int>(std::floor(x0));
    const int t = static_cast<int>(std::floor(y0));
    const int r = static_cast<int>(std::ceil(x1));
    const int b = static_cast<int>(std::ceil(y1));
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

bool evenOdd(const std::vector<QPolygonF>& rings, double px, double py)
{
    bool inside = false;
    for (const QPolygonF& ring : rings) {
        const qsizetype n = ring.size();
        for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
            const QPointF& a = ring[i];
            const QPointF& b = ring[j];
            if ((a.y() > py) != (b.y() > py)) {
                const double x = a.x() + (py - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
                if (px < x)
                    inside = !inside;
            }
        }
    }
    return inside;
}

// Where the rings' edges cross the row through py, by evenOdd's arithmetic,
// in ascending order.
std::vector<double> crossings(const std::vector<QPolygonF>& rings, double py)
{
    std::vector<double> xs;
    for (const QPolygonF& ring : rings) {
        const qsizetype n = ring.size();
        for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
            const QPointF& a = ring[i];
            const QPointF& b = ring[j];
            if ((a.y() > py) != (b.y() > py))
                xs.push_back(a.x() + (py - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Polygons asked about fewer pixels walk their edges for each.
constexpr int kRowsAfter = 64;

}  // namespace

bool Region::Node::polygonContains(int x, int y) const
{
    const double px = x + 0.5, py = y + 0.5;
    if (++asked <= kRowsAfter)
        return evenOdd(rings, px, py);
    auto row = rowCrossings.find(y);
    if (row == rowCrossings.end())
        row = rowCrossings.emplace(y, crossings(rings, py)).first;
    // evenOdd turns at every crossing right of the centre.
    const std::vector<double>& xs = row->second;
    return (xs.end() - std::upper_bound(xs.begin(), xs.end(), px)) % 2 == 1;
}

bool Region::Node::contains(int x, int y) const
{
    if (!box.contains(x, y))
        return false;
    switch (kind) {
    case Rect:
        return true;
    case Ellipse: {
        const double dx = (x + 0.5 - cx) / rx;
        const double dy = (y + 0.5 - cy) / ry;
        return dx * dx + dy * dy < 1.0;
    }
    case Polygon:
        return polygonContains(x, y);
    case Or:
        for (const auto& p : parts)
            if (p->contains(x, y))
                return true;
        return false;
    case Xor: {
        bool in = false;
        for (const auto& p : parts)
            if (p->contains(x, y))
                in = !in;
        return in;
    }
    case Stroke:
        if (!stroked) {
            QPainterPathStroker stroker;
            stroker.setWidth(2 * half);
            stroker.setCapStyle(Qt::RoundCap);
            stroker.setJoinStyle(Qt::RoundJoin);
            stroked = Region::path(stroker.createStroke(strokePath).simplified());
        }
        return stroked->contains(x, y);
    }
    return false;
}

namespace {
// GDI's box of a rectangle or ellipse: corners in any order, right and
// bottom edges outside; an empty box makes an empty region.
std::optional<QRect> gdiBox(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return std::nullopt;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
}  // namespace

Region Region::rect(int left, int top, int right, int bottom)
{
    const auto box = gdiBox(left, top, right, bottom);
    if (!box)
        return {};
    return Region(*box);
}

std::shared_ptr<const Region::Node> Region::node() const
{
    if (node_ || rect_.isEmpty())
        return node_;
    auto n = std::make_shared<Node>();
    n->kind = Node::Rect;
    n->box = rect_;
    return n;
}

Region Region::ellipse(int left, int top, int right, int bottom)
{
    const auto box = gdiBox(left, top, right, bottom);
    if (!box)
        return {};
    auto n = std::make_shared<Node>();
    n->kind = Node::Ellipse;
    n->cx = (box->left() + box->right() + 1) / 2.0;
    n->cy = (box->top() + box->bottom() + 1) / 2.0;
    n->rx = box->width() / 2.0;
    n->ry = box->height() / 2.0;
    n->box = *box;
    return Region(std::move(n));
}

Region Region::polygon(std::span<const QPoint> points)
{
    if (points.size() < 3)
        return {};
    QPolygonF ring;
    ring.reserve(static_cast<qsizetype>(points.size()));
    for (const QPoint& p : points)
        ring.append(QPointF(p));
    const QRectF r = ring.boundingRect();
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    auto n = std::make_shared<Node>();
    n->kind = Node::Polygon;
    n->rings.push_back(std::move(ring));
    n->box = pixelBox(r.left(), r.top(), r.right(), r.bottom());
    return Region(std::move(n));
}

Region Region::path(const QPainterPath& path)
{
    std::vector<QPolygonF> rings;
    QRectF bounds;
    for (const QPolygonF& ring : path.toSubpathPolygons()) {
        if (ring.size() < 3)
            continue;
        bounds = bounds.isNull() ? ring.boundingRect() : bounds.united(ring.boundingRect());
        rings.push_back(ring);
    }
    if (rings.empty() || bounds.width() <= 0 || bounds.height() <= 0)
        return {};
    auto n = std::make_shared<Node>();
    n->kind = Node::Polygon;
    n->rings = std::move(rings);
    n->box = pixelBox(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
    return Region(std::move(n));
}

Region Region::stroke(const QPainterPath& path, double half)
{
    if (path.isEmpty() || !(half > 0))
        return {};
    // The outline bulges a little beyond `half` where it approximates a
    // round cap by curves; a pixel more on each side holds it.
    const double reach = half + 1;
    const QRectF r = path.controlPointRect().adjusted(-reach, -reach, reach, reach);
    auto n = std::make_shared<Node>();
    n->kind = Node::Stroke;
    n->strokePath = path;
    n->half = half;
    n->box = pixelBox(r.left(), r.top(), r.right(), r.bottom());
    return Region(std::move(n));
}

Region Region::combine(const Region& a, const Region& b, int mode)
{
    if (mode != RGN_OR && mode != RGN_XOR)
        throw vb::VbError(vb::err::InvalidCall,
                          QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const Node::Kind kind = mode == RGN_OR ? Node::Or : Node::Xor;
    auto n = std::make_shared<Node>();
    n->kind = kind;
    // Long chains of one mode (a vertex region of many squares) stay one flat
    // node, so a test walks a list instead of a deep tree.
    for (const Region* r : {&a, &b}) {
        std::shared_ptr<const Node> part = r->node();
        if (part->kind == kind)
            n->parts.insert(n->parts.end(), part->parts.begin(), part->parts.end());
        else
            n->parts.push_back(std::move(part));
    }
    n->box = a.boundingRect().united(b.boundingRect());
    return Region(std::move(n));
}

bool Region::contains(int x, int y) const
{
    if (node_)
        return node_->contains(x, y);
    return !rect_.isEmpty() && rect_.contains(x, y);
}

QRect Region::boundingRect() const
{
    return node_ ? node_->box : rect_;
}

}  // namespace gdi
