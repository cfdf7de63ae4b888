// Paints the example map in the colours of a topographic map: pale meadows
// with grass tufts, arable fields, a beech wood, contour lines, a pond with
// its brook, a road with a bridge, footpaths and a few buildings.
#include "ExampleMap.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace examples {

namespace {

// Colours of the map.
const QColor kMeadow(243, 246, 226);
const QColor kGrass(125, 179, 90);
const QColor kField(245, 237, 190);
const QColor kFurrow(228, 214, 156);
const QColor kForest(190, 224, 166);
const QColor kTree(76, 143, 60);
const QColor kForestEdge(62, 125, 46);
const QColor kContour(185, 122, 62);
const QColor kWater(169, 211, 243);
const QColor kWaterLine(44, 124, 203);
const QColor kRoadFill(255, 211, 92);
const QColor kRoadCasing(59, 59, 59);
const QColor kPath(40, 40, 40);
const QColor kBuilding(91, 91, 91);
const QColor kBuildingEdge(30, 30, 30);

// The raw output of mt19937 is fixed by the standard; the distributions of
// <random> are not, so the numbers are made from it here.
class Rng {
public:
    double uniform(double lo, double hi) { return lo + (hi - lo) * (double(engine_()) / 4294967296.0); }
    bool chance(double p) { return uniform(0, 1) < p; }

private:
    std::mt19937 engine_{20240615u};
};

using Points = std::vector<QPointF>;

// A smooth curve through the points (Catmull-Rom turned into cubic Béziers).
QPainterPath smooth(const Points& p, bool closed)
{
    QPainterPath path;
    const int n = int(p.size());
    if (n < 2)
        return path;
    auto at = [&](int i) {
        if (closed)
            return p[size_t((i % n + n) % n)];
        return p[size_t(std::clamp(i, 0, n - 1))];
    };
    path.moveTo(p[0]);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// Adds a point between each pair and shifts every inner point a little, so
// that drawn edges do not look ruled.
Points roughen(const Points& p, double amount, Rng& rng)
{
    Points out;
    for (size_t i = 0; i < p.size(); ++i) {
        out.push_back(p[i]);
        if (i + 1 < p.size())
            out.push_back((p[i] + p[i + 1]) / 2.0);
    }
    for (size_t i = 1; i + 1 < out.size(); ++i)
        out[i] += QPointF(rng.uniform(-amount, amount), rng.uniform(-amount, amount));
    return out;
}

// An area bounded by the picture's edge and one smooth edge line; the corner
// points close it outside the picture.
QPainterPath areaBehindEdge(const QPainterPath& edge, const Points& outside)
{
    QPainterPath area = edge;
    for (const QPointF& q : outside)
        area.lineTo(q);
    area.closeSubpath();
    return area;
}

QPainterPath polygon(const Points& p)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(p.begin(), p.end())));
    path.closeSubpath();
    return path;
}

// A closed outline around a centre whose radius wanders, for ponds and
// contour lines.
QPainterPath wobblyLoop(QPointF centre, double rx, double ry, double phase, double amount, int points = 48)
{
    Points p;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * std::numbers::pi * i / points;
        const double k = 1 + amount * (std::sin(3 * t + phase) * 0.6 + std::sin(5 * t + 2 * phase) * 0.4);
        p.emplace_back(centre.x() + rx * k * std::cos(t), centre.y() + ry * k * std::sin(t));
    }
    return smooth(p, true);
}

// Where a line crosses a band (the road, a path): the middle of the stretch
// of the line that lies inside it.
QPointF crossing(const QPainterPath& line, const QPainterPath& band)
{
    QPointF sum;
    int count = 0;
    for (int i = 0; i <= 2000; ++i) {
        const QPointF q = line.pointAtPercent(i / 2000.0);
        if (band.contains(q)) {
            sum += q;
            ++count;
        }
    }
    return count ? sum / count : QPointF();
}

// The direction in degrees of a path at its point nearest to q.
qreal angleNear(const QPainterPath& path, QPointF q)
{
    qreal best = 1e18, bestT = 0;
    for (int i = 0; i <= 2000; ++i) {
        const qreal t = i / 2000.0;
        const QPointF d = path.pointAtPercent(t) - q;
        const qreal dist = QPointF::dotProduct(d, d);
        if (dist < best) {
            best = dist;
            bestT = t;
        }
    }
    return path.angleAtPercent(bestT);
}

// A bridge: two short lines along the way, either side of it, with flared
// ends.
void drawBridge(QPainter& p, QPointF at, qreal wayAngle, qreal halfWidth, qreal length, qreal pen)
{
    p.save();
    p.translate(at);
    p.rotate(-wayAngle);
    p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const qreal l = length / 2, f = 4;
    for (int side : {-1, 1}) {
        const qreal y = side * halfWidth;
        QPainterPath arm;
        arm.moveTo(-l - f, y + side * f);
        arm.lineTo(-l, y);
        arm.lineTo(l, y);
        arm.lineTo(l + f, y + side * f);
        p.drawPath(arm);
    }
    p.restore();
}

void drawBuilding(QPainter& p, QPointF centre, qreal w, qreal h, qreal angle)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(QPen(kBuildingEdge, 1.2));
    p.setBrush(kBuilding);
    p.drawRect(QRectF(-w / 2, -h / 2, w, h));
    p.restore();
}

void drawTuft(QPainter& p, QPointF at)
{
    p.drawLine(at + QPointF(-4, 0), at + QPointF(-5.5, -5));
    p.drawLine(at, at + QPointF(0, -7));
    p.drawLine(at + QPointF(4, 0), at + QPointF(5.5, -5));
}

}  // namespace

QImage paintExampleMap(Landmarks* landmarks)
{
    Rng rng;
    QImage image(kMapWidth, kMapHeight, QImage::Format_RGB32);
    const int dpm = int(std::lround(kMapDpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(kMeadow);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Areas.
    const QPainterPath forestEdge = smooth(
        roughen({{870, -20}, {850, 70}, {800, 140}, {715, 185}, {650, 250}, {610, 335}, {530, 390}, {445, 455},
                 {395, 540}, {310, 600}, {200, 645}, {95, 700}, {-20, 728}},
                9, rng),
        false);
    const QPainterPath forest = areaBehindEdge(forestEdge, {{-20, -20}});
    const QPainterPath copseEdge = smooth(
        roughen({{1372, 1220}, {1385, 1120}, {1430, 1050}, {1500, 1010}, {1570, 990}, {1620, 972}}, 7, rng), false);
    const QPainterPath copse = areaBehindEdge(copseEdge, {{1620, 1220}});
    const QPainterPath woods = forest.united(copse);

    const std::vector<QPainterPath> fields = {
        polygon({{-10, 1010}, {340, 965}, {385, 1060}, {380, 1120}, {310, 1210}, {-10, 1210}}),
        polygon({{760, 1210}, {790, 1090}, {880, 1000}, {1170, 962}, {1215, 1210}}),
        polygon({{1330, -10}, {1610, -10}, {1610, 560}, {1390, 615}, {1310, 390}, {1345, 170}}),
    };
    const std::vector<qreal> furrowAngles = {-8, 5, 78};

    const QPainterPath pond = wobblyLoop(place::pond, 165, 105, 0.7, 0.08);

    // Ways and water, needed early to keep the grass off them.
    const QPainterPath road = smooth(
        {{-10, 982}, {350, 932}, {700, 902}, {880, 905}, {1150, 858}, {1350, 800}, {1610, 698}}, false);
    const QPainterPath streamUpper = smooth(
        roughen({{1240, -10}, {1210, 120}, {1260, 250}, {1190, 380}, {1140, 480}, {1120, 560}, {1108, 610}}, 6,
                rng),
        false);
    const QPainterPath streamLower = smooth(
        roughen({{972, 748}, {905, 840}, {860, 930}, {740, 1000}, {580, 1055}, {440, 1130}, {345, 1215}}, 6, rng),
        false);
    const QPainterPath path1 = smooth({{625, 904}, {640, 790}, {650, 640}, {600, 520}, {520, 430}, {420, 362},
                                       {318, 338}, {250, 262}, {300, 120}, {330, -10}},
                                      false);
    const QPainterPath path2 = smooth({{1180, 858}, {1245, 745}, {1275, 640}, {1240, 535}, {1165, 480}, {1050, 470},
                                       {900, 500}, {760, 560}, {650, 640}},
                                      false);
    const QPainterPath path3 = smooth({{1330, 1000}, {1300, 1100}, {1262, 1215}}, false);
    const QPainterPath drive = smooth({{120, 905}, {130, 940}, {128, 975}}, false);

    // Arable fields with their furrows.
    for (size_t i = 0; i < fields.size(); ++i) {
        p.fillPath(fields[i], kField);
        p.save();
        p.setClipPath(fields[i]);
        p.setPen(QPen(kFurrow, 1.0));
        const QPointF c = fields[i].boundingRect().center();
        p.translate(c);
        p.rotate(furrowAngles[i]);
        for (int d = -900; d <= 900; d += 10)
            p.drawLine(QPointF(-900, d), QPointF(900, d));
        p.restore();
    }

    // Grass tufts on the open meadows.
    QPainterPath notMeadow = woods.united(pond);
    for (const QPainterPath& f : fields)
        notMeadow = notMeadow.united(f);
    QPainterPathStroker wide;
    wide.setWidth(26);
    const QPainterPath waysBand = wide.createStroke(road)
                                      .united(wide.createStroke(streamUpper))
                                      .united(wide.createStroke(streamLower));
    p.setPen(QPen(kGrass, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int y = 20; y < kMapHeight; y += 38) {
        for (int x = (y / 38) % 2 ? 10 : 30; x < kMapWidth; x += 42) {
            const QPointF at(x + rng.uniform(-10, 10), y + rng.uniform(-8, 8));
            if (rng.chance(0.25) || notMeadow.contains(at) || waysBand.contains(at))
                continue;
            drawTuft(p, at);
        }
    }

    // Woods: green with tree rings, a dotted edge.
    p.fillPath(woods, kForest);
    p.setPen(QPen(kTree, 1.3));
    p.setBrush(Qt::NoBrush);
    for (int y = 8; y < kMapHeight; y += 26) {
        for (int x = (y / 26) % 2 ? 8 : 21; x < kMapWidth; x += 26) {
            const QPointF at(x + rng.uniform(-6, 6), y + rng.uniform(-6, 6));
            const qreal r = rng.uniform(3.8, 5.8);
            const qreal m = r + 3;
            if (!woods.contains(at + QPointF(-m, -m)) || !woods.contains(at + QPointF(m, -m)) ||
                !woods.contains(at + QPointF(-m, m)) || !woods.contains(at + QPointF(m, m)))
                continue;
            p.drawEllipse(at, r, r);
        }
    }
    QPen edgePen(kForestEdge, 1.6, Qt::CustomDashLine, Qt::RoundCap);
    edgePen.setDashPattern({0.5, 2.5});
    p.strokePath(forestEdge, edgePen);
    p.strokePath(copseEdge, edgePen);

    // Contour lines: a hill under the wood, one beyond the fields to the
    // north-east and one in the south-east; every fifth line thicker.
    struct Hill {
        QPointF top;
        double first, step, squash;
        int count;
    };
    for (const Hill& h : {Hill{place::surveyPoint, 150, 105, 0.78, 7}, Hill{{1700, -80}, 260, 95, 0.9, 6},
                          Hill{{1680, 1290}, 240, 100, 0.8, 5}}) {
        for (int k = 0; k < h.count; ++k) {
            const double r = h.first + k * h.step;
            p.strokePath(wobblyLoop(h.top, r, r * h.squash, 0.9 * k, 0.06, 72),
                         QPen(kContour, k % 5 == 4 ? 2.2 : 1.1));
        }
    }

    // Hedges along two field edges: rows of small bushes.
    p.setPen(Qt::NoPen);
    p.setBrush(kForestEdge);
    for (const QPainterPath& hedge : {smooth({{0, 1000}, {340, 955}}, false),
                                      smooth({{890, 990}, {1170, 952}}, false)}) {
        const qreal step = 9.0 / hedge.length();
        for (qreal t = 0; t <= 1; t += step)
            p.drawEllipse(hedge.pointAtPercent(t), 3.0, 3.0);
    }

    // The brook, whose ends the pond covers, and the pond with reeds along
    // its western shore.
    p.strokePath(streamUpper, QPen(kWaterLine, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(streamLower, QPen(kWaterLine, 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(pond, kWater);
    p.strokePath(pond, QPen(kWaterLine, 2.4));
    p.setPen(QPen(kWaterLine, 1.1, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 9; ++i) {
        const double t = (150 + i * 11) * std::numbers::pi / 180;
        drawTuft(p, place::pond + QPointF(190 * std::cos(t), 128 * std::sin(t) + 4));
    }

    // Footpaths, dashed.
    QPen pathPen(kPath, 2.0, Qt::CustomDashLine, Qt::FlatCap);
    pathPen.setDashPattern({4.0, 2.5});
    for (const QPainterPath& way : {path1, path2, path3, drive})
        p.strokePath(way, pathPen);

    // The road: yellow with a dark casing, and its bridge over the brook.
    p.strokePath(road, QPen(kRoadCasing, 17, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.strokePath(road, QPen(kRoadFill, 12.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    QPainterPathStroker roadBand;
    roadBand.setWidth(17);
    const QPointF bridgeAt = crossing(streamLower, roadBand.createStroke(road));
    drawBridge(p, bridgeAt, angleNear(road, bridgeAt), 12, 22, 1.8);
    QPainterPathStroker pathBand;
    pathBand.setWidth(3);
    const QPointF footbridgeAt = crossing(streamUpper, pathBand.createStroke(path2));
    drawBridge(p, footbridgeAt, angleNear(path2, footbridgeAt), 5, 14, 1.2);
    if (landmarks)
        *landmarks = {bridgeAt.toPoint(), footbridgeAt.toPoint()};

    // Buildings: the farmstead, a house by the drive, the chapel with its
    // cross and the forest hut.
    drawBuilding(p, {1285, 900}, 100, 52, -12);
    drawBuilding(p, {1412, 872}, 130, 62, -16);
    drawBuilding(p, {1322, 985}, 56, 36, -12);
    drawBuilding(p, {1442, 962}, 40, 30, -16);
    drawBuilding(p, {118, 885}, 66, 42, -7);
    drawBuilding(p, place::chapel, 42, 22, -5);
    drawBuilding(p, place::hut, 30, 22, 8);
    p.setPen(QPen(Qt::black, 2.0));
    const QPointF cross = place::chapel + QPointF(0, -26);
    p.drawLine(cross + QPointF(0, -7), cross + QPointF(0, 7));
    p.drawLine(cross + QPointF(-5, -2), cross + QPointF(5, -2));

    // A survey point on the hill top.
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(Qt::NoBrush);
    const QPointF top = place::surveyPoint;
    p.drawPolygon(QPolygonF({top + QPointF(0, -9), top + QPointF(8, 6), top + QPointF(-8, 6)}));
    p.setBrush(Qt::black);
    p.drawEllipse(top + QPointF(0, 1.5), 1.6, 1.6);

    p.end();
    return image;
}

QImage paintPondPicture()
{
    const QSize size = kPondPictureSize;
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    // Sky, the wood on the far shore, the meadow.
    QLinearGradient sky(0, 0, 0, h * 0.45);
    sky.setColorAt(0, QColor(150, 196, 236));
    sky.setColorAt(1, QColor(226, 238, 248));
    p.fillRect(QRectF(0, 0, w, h * 0.45), sky);
    p.fillRect(QRectF(0, h * 0.45, w, h * 0.55), QColor(150, 196, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(kForestEdge);
    for (int i = 0; i < 9; ++i) {
        const qreal x = -8 + i * 20.0, r = 13 + (i % 3) * 3;
        p.drawEllipse(QPointF(x, h * 0.42 - r * 0.4), r, r * 0.9);
    }
    // The water with the reflection of the sky, and reeds at its edge.
    QLinearGradient water(0, h * 0.5, 0, h);
    water.setColorAt(0, kWater.darker(110));
    water.setColorAt(1, kWaterLine);
    p.setBrush(water);
    p.drawEllipse(QRectF(w * 0.08, h * 0.52, w * 0.84, h * 0.42));
    p.setPen(QPen(QColor(230, 242, 250), 1.2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(w * (0.3 + 0.08 * i), h * (0.64 + 0.06 * i)),
                   QPointF(w * (0.5 + 0.08 * i), h * (0.64 + 0.06 * i)));
    p.setPen(QPen(kTree, 1.5));
    for (const qreal x : {0.1, 0.14, 0.18, 0.8, 0.84, 0.88, 0.92}) {
        const QPointF foot(w * x, h * 0.8);
        p.drawLine(foot, foot + QPointF(-3, -22));
        p.drawLine(foot, foot + QPointF(0, -28));
        p.drawLine(foot, foot + QPointF(3, -20));
    }
    p.end();
    return image;
}

}  // namespace examples
