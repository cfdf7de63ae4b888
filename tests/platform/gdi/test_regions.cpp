// Regions with GDI's edge rules, and the hit-region store.
#include "platform/gdi/RegionStore.h"
#include "platform/runtime/VbError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace gdi;

TEST(Regions, RectangleLeavesOutRightAndBottomEdges)
{
    const Region r = CreateRectRgn(10, 10, 20, 20);
    struct Case {
        int x, y;
        bool in;
    };
    const Case cases[] = {{10, 10, true}, {19, 19, true}, {15, 15, true}, {20, 15, false},
                          {15, 20, false}, {9, 15, false}, {15, 9, false}, {20, 20, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PtInRegion(r, c.x, c.y), c.in) << c.x << "," << c.y;
    EXPECT_EQ(r.boundingRect(), QRect(10, 10, 10, 10));
    // Corners given the other way round make the same region.
    EXPECT_TRUE(CreateRectRgn(20, 20, 10, 10).contains(10, 10));
    // The empty start region of a redraw holds nothing.
    EXPECT_FALSE(CreateRectRgn(-10, -10, -10, -10).contains(-10, -10));
    EXPECT_TRUE(CreateRectRgn(-10, -10, -10, -10).isEmpty());
}

TEST(Regions, EllipseInItsBox)
{
    const Region e = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_TRUE(e.contains(5, 5));
    EXPECT_TRUE(e.contains(0, 4));
    EXPECT_TRUE(e.contains(9, 5));
    EXPECT_FALSE(e.contains(10, 5));
    EXPECT_FALSE(e.contains(0, 0));
    EXPECT_FALSE(e.contains(9, 9));
    // The foot region of radius 5 around (40, 40).
    const Region foot = CreateEllipticRgn(35, 35, 45, 45);
    EXPECT_TRUE(foot.contains(40, 40));
    EXPECT_TRUE(foot.contains(35, 40));
    EXPECT_FALSE(foot.contains(45, 40));
}

TEST(Regions, PolygonFillsAlternately)
{
    // A five-pointed star drawn in one stroke: its centre is crossed twice.
    const QPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const Region r = CreatePolygonRgn(star);
    EXPECT_FALSE(r.contains(50, 50));
    EXPECT_TRUE(r.contains(50, 10));
    EXPECT_TRUE(r.contains(10, 38));
    EXPECT_FALSE(r.contains(2, 80));
    // A square polygon covers what the rectangle region covers.
    const QPoint square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    const Region sq = CreatePolygonRgn(square);
    const Region rect = CreateRectRgn(10, 10, 20, 20);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 25; ++x)
            EXPECT_EQ(sq.contains(x, y), rect.contains(x, y)) << x << "," << y;
    const QPoint two[] = {{0, 0}, {5, 5}};
    EXPECT_TRUE(CreatePolygonRgn(two).isEmpty());
}

TEST(Regions, XorLeavesOutTheOverlapOrGivesItBackForThree)
{
    const Region a = CreateRectRgn(0, 0, 10, 10);
    const Region b = CreateRectRgn(6, 6, 16, 16);
    const Region x = CombineRgn(a, b, RGN_XOR);
    EXPECT_TRUE(x.contains(2, 2));
    EXPECT_TRUE(x.contains(12, 12));
    EXPECT_FALSE(x.contains(7, 7));
    const Region o = CombineRgn(a, b, RGN_OR);
    EXPECT_TRUE(o.contains(7, 7));
    EXPECT_FALSE(o.contains(12, 2));
    const Region three = CombineRgn(x, CreateRectRgn(5, 5, 9, 9), RGN_XOR);
    EXPECT_TRUE(three.contains(7, 7));
    EXPECT_FALSE(three.contains(5, 5) == x.contains(5, 5));
    // Combining leaves its operands as they were.
    EXPECT_FALSE(x.contains(7, 7));
    EXPECT_THROW(CombineRgn(a, b, 1), vb::VbError);
}

TEST(Regions, BezierPathRegion)
{
    QPainterPath p(QPointF(0, 50));
    p.cubicTo(QPointF(0, 0), QPointF(100, 0), QPointF(100, 50));
    p.closeSubpath();
    const Region r = Region::path(p);
    EXPECT_TRUE(r.contains(50, 30));
    EXPECT_FALSE(r.contains(50, 60));
    EXPECT_FALSE(r.contains(3, 10));
}

// ------------------------------------------------------------ the store

TEST(RegionStore, TopmostWinsAndTheFootKindIsKept)
{
    RegionStore store;
    store.resetUnion();
    EXPECT_EQ(store.add(CreateRectRgn(0, 0, 50, 50), QStringLiteral("1")), 1);
    EXPECT_EQ(store.add(CreateEllipticRgn(35, 35, 45, 45), QStringLiteral("2"), 500), 2);
    EXPECT_EQ(store.add(CreateRectRgn(20, 20, 60, 60), QStringLiteral("2")), 3);
    EXPECT_EQ(store.count(), 3);
    EXPECT_EQ(store.hit(5, 5), 1);
    EXPECT_EQ(store.hit(40, 40), 3);  // the box lies over its own foot
    EXPECT_EQ(store.hit(60, 30), 0);  // right edge
    EXPECT_EQ(store.hit(-1, 5), 0);
    EXPECT_EQ(store.at(2).Kind, 500);
    EXPECT_EQ(store.at(3).Bookmark, QStringLiteral("2"));
    EXPECT_TRUE(store.overEntries(55, 55));
    EXPECT_FALSE(store.overEntries(55, 5));
    store.clear();
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.hit(5, 5), 0);
    EXPECT_FALSE(store.overEntries(5, 5));
    EXPECT_THROW(store.at(1), vb::VbError);
}

TEST(RegionStore, AReplacedUnionAnswersThePointerAlone)
{
    RegionStore store;
    store.add(CreateRectRgn(0, 0, 30, 30), QStringLiteral("7"));
    // The vertex region of a line: squares joined by exclusive or.
    Region vertices;
    for (QPoint v : {QPoint(50, 50), QPoint(54, 50)})
        vertices = CombineRgn(vertices, CreateRectRgn(v.x() - 5, v.y() - 5, v.x() + 5, v.y() + 5),
                              RGN_XOR);
    store.resetUnion(vertices);
    EXPECT_FALSE(store.overEntries(10, 10));  // no longer in the union
    EXPECT_EQ(store.hit(10, 10), 1);          // but still found by a press
    EXPECT_TRUE(store.overEntries(46, 50));
    EXPECT_FALSE(store.overEntries(51, 50));  // the overlap of the two squares
    EXPECT_TRUE(store.overEntries(58, 50));
    store.add(CreateRectRgn(100, 100, 110, 110), QStringLiteral("8"));
    EXPECT_TRUE(store.overEntries(105, 105));
}

TEST(RegionStore, IndexAnswersAsAWalkFromTheTop)
{
    QRandomGenerator rng(12345);
    RegionStore store;
    std::vector<Region> all;
    for (int i = 0; i < 3000; ++i) {
        const int x = rng.bounded(-200, 1400), y = rng.bounded(-200, 1000);
        // Mostly small boxes, some ellipses, and now and then a huge one.
        const int w = i % 97 == 0 ? rng.bounded(500, 1500) : rng.bounded(1, 80);
        const int h = i % 97 == 0 ? rng.bounded(500, 1500) : rng.bounded(1, 40);
        Region r = i % 3 == 0 ? CreateEllipticRgn(x, y, x + w, y + h) : CreateRectRgn(x, y, x + w, y + h);
        all.push_back(r);
        store.add(r, QString::number(i));
        if (i == 1500) {
            EXPECT_GE(store.hit(x, y), 1);  // a query between additions
        }
    }
    for (int k = 0; k < 4000; ++k) {
        const int x = rng.bounded(-300, 1600), y = rng.bounded(-300, 1200);
        int expected = 0;
        for (int i = static_cast<int>(all.size()) - 1; i >= 0; --i)
            if (all[static_cast<size_t>(i)].contains(x, y)) {
                expected = i + 1;
                break;
            }
        ASSERT_EQ(store.hit(x, y), expected) << x << "," << y;
    }
}

TEST(RegionStore, MoreThan32767RegionsOverflow)
{
    RegionStore store;
    for (int i = 0; i < 32767; ++i)
        store.add(CreateRectRgn(i % 100, 0, i % 100 + 3, 3), QString());
    try {
        store.add(CreateRectRgn(0, 0, 1, 1), QString());
        FAIL() << "no overflow";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(store.count(), 32767);
}

// Rectangles are held without a shape of their own: combined with each other
// and with other shapes they cover the same pixels as each shape tested alone.
TEST(Regions, CombinedRectanglesCoverWhatTheirPartsCover)
{
    const Region a = CreateRectRgn(0, 0, 10, 10);
    const Region b = CreateRectRgn(6, 6, 16, 16);
    const Region e = CreateEllipticRgn(4, 0, 14, 10);
    const Region none = CreateRectRgn(3, 3, 3, 9);
    struct Case {
        const char* what;
        Region combined;
        std::function<bool(int, int)> expected;
    };
    const Case cases[] = {
        {"rect or rect", CombineRgn(a, b, RGN_OR), [&](int x, int y) { return a.contains(x, y) || b.contains(x, y); }},
        {"rect xor ellipse", CombineRgn(a, e, RGN_XOR),
         [&](int x, int y) { return a.contains(x, y) != e.contains(x, y); }},
        {"ellipse or rect", CombineRgn(e, b, RGN_OR), [&](int x, int y) { return e.contains(x, y) || b.contains(x, y); }},
        {"empty or rect", CombineRgn(none, b, RGN_OR), [&](int x, int y) { return b.contains(x, y); }},
        {"rect xor empty", CombineRgn(a, none, RGN_XOR), [&](int x, int y) { return a.contains(x, y); }},
        {"three rects xor", CombineRgn(CombineRgn(a, b, RGN_XOR), CreateRectRgn(5, 5, 9, 9), RGN_XOR),
         [&](int x, int y) {
             return (a.contains(x, y) != b.contains(x, y)) != (x >= 5 && x < 9 && y >= 5 && y < 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRect covered;
        for (int y = -2; y < 20; ++y)
            for (int x = -2; x < 20; ++x) {
                ASSERT_EQ(c.combined.contains(x, y), c.expected(x, y)) << x << "," << y;
                if (c.expected(x, y))
                    covered |= QRect(x, y, 1, 1);
            }
        EXPECT_TRUE(c.combined.boundingRect().contains(covered));
    }
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.boundingRect(), QRect());
    EXPECT_FALSE(a.isEmpty());
}

// A polygon asked about many pixels answers from its rows' edge crossings:
// every pixel of the box (and a frame around it) as a polygon asked once,
// for a star that crosses itself, a ring with a hole from a path, a thin
// sliver, and a polygon combined with an ellipse.
TEST(Regions, PolygonsAskedManyTimesAnswerAsWhenAskedOnce)
{
    QRandomGenerator rng(74);
    std::vector<QPoint> star;
    for (int k = 0; k < 11; ++k) {
        const double a = k * 4 * M_PI / 11;
        star.emplace_back(60 + int(50 * std::cos(a)) + rng.bounded(3), 60 + int(45 * std::sin(a)) + rng.bounded(3));
    }
    std::vector<QPoint> blob;
    for (int k = 0; k < 100; ++k) {
        const double a = k * 2 * M_PI / 100, r = 30 + rng.bounded(25);
        blob.emplace_back(70 + int(r * std::cos(a)), 50 + int(r * 0.7 * std::sin(a)));
    }
    const std::vector<QPoint> sliver{{5, 5}, {120, 7}, {6, 8}};
    QPainterPath ring;
    ring.addEllipse(QRectF(10, 10, 90, 70));
    ring.addRect(QRectF(35, 30, 30, 25));
    const std::vector<std::function<Region()>> shapes{
        [&] { return CreatePolygonRgn(star); },
        [&] { return CreatePolygonRgn(blob); },
        [&] { return CreatePolygonRgn(sliver); },
        [&] { return Region::path(ring); },
        [&] { return CombineRgn(CreatePolygonRgn(blob), CreateEllipticRgn(40, 20, 110, 90), RGN_XOR); },
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const Region many = shapes[i]();
        const QRect box = many.boundingRect().adjusted(-3, -3, 3, 3);
        int inside = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const bool once = shapes[i]().contains(x, y);
                ASSERT_EQ(many.contains(x, y), once) << x << ", " << y;
                inside += once;
            }
        EXPECT_GT(inside, 20);
    }
}
