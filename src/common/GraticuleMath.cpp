/*
 * Geometry and label helpers for drawing a graticule over a map image: circles and slopes, label
 * thinning, and tests of points and lines against the map's edges. The functions keep no state;
 * Search_Crossing builds on Lines_Cross, and that on Area2.
 */
#include "common/GraticuleMath.h"

#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"

#include <algorithm>
#include <cmath>

namespace graticule {

void Kreis_3Punkte(float x1, float y1, float x2, float y2, float x3, float y3, float& xc, float& yc, float& r)
{
    float a = -(y2 - y1);
    if (a == 0)
        a = 0.1f;
    float b = -(y3 - y2);
    if (b == 0)
        b = 0.1f;
    const float dx1 = x2 - x1;
    const float dx2 = x3 - x2;
    const float m1x = (x1 + x2) / 2;
    const float m1y = (y1 + y2) / 2;
    const float m2x = (x2 + x3) / 2;
    const float m2y = (y2 + y3) / 2;
    float d = a * dx2 - dx1 * b;
    if (d == 0)
        d = 0.1f;
    xc = (m1y * a * b + m2x * a * dx2 - m1x * dx1 * b - m2y * a * b) / d;
    yc = (xc - m1x) * dx1 / a + m1y;
    r = std::sqrt((xc - x1) * (xc - x1) + (yc - y1) * (yc - y1));
}

// Pixel rows grow downwards, so dy is negated and a rising line has a positive slope. 10000 stands
// for vertical, and also for two equal points.
float Get_Steigung(float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0;
    if (dx == 0)
        return 10000;
    const float dy = -(y1 - y0);
    if (dy == 0)
        return 0;
    return dy / dx;
}

// Writes slope only when it returns 1. Slopes 0.5 and 0.505 differ by 1 percent and share the mean
// 0.5025.
std::int16_t Teilmodus(float g1, float g2, double division, float& slope)
{
    if (division == 0)
        return 0;
    if (g1 == 0)
        vb::raise(11);
    const float q = std::fabs(g1 - g2) / g1 * 100;
    if (q == 0) {
        slope = g1;
        return 1;
    }
    if (q <= 2) {
        slope = (g1 + g2) / 2;
        return 1;
    }
    return 2;
}

void Thin_GeoLabels(std::vector<GridLabelRecord>& labels, int n, int nLabel)
{
    Thin_GeoLabels(std::min(n, int(labels.size()) - 1), nLabel,
                   [&](int i) { labels[std::size_t(i)].Text = QString(15, QLatin1Char(' ')); });
}

// Keeps each nLabel-th label: with 3, labels 3, 6 and 9 stay. Index 0 is not touched.
void Thin_GeoLabels(int n, int nLabel, const std::function<void(int)>& blank)
{
    if (nLabel <= 1 || n < 1)
        return;
    int c = 0;
    for (int i = 1; i <= n; ++i) {
        if (++c >= nLabel)
            c = 0;
        else
            blank(i);
    }
}

QString Format_Dezimal(const QString& divisionText)
{
    QString number;
    vb::ignoreErrors([&] { number = vb::Str(vb::CDbl(divisionText)); });
    qsizetype sep = number.indexOf(QLatin1Char('.'));
    if (sep < 0)
        sep = number.indexOf(QLatin1Char(','));
    if (sep < 0)
        return QStringLiteral("###");
    // The mask shows as many decimals as the spacing has, up to 8: 0.25 gives "###.0#".
    const qsizetype n = number.size() - sep - 1;
    return QStringLiteral("###.") + QStringLiteral("0#######").left(n);
}

bool Pixel_In_Karte(qint64 x, qint64 y, qint64 W, qint64 H)
{
    return x >= 0 && x <= W && y >= 0 && y <= H;
}

bool Area2(const QPoint& a, const QPoint& b, const QPoint& c)
{
    // 32-bit coordinates: differences fit 33 bits, their products 66; the
    // 128-bit products decide the side exactly.
    const __int128 d = __int128(qint64(b.x()) - a.x()) * (qint64(c.y()) - a.y()) -
                       __int128(qint64(c.x()) - a.x()) * (qint64(b.y()) - a.y());
    return d >= 0;
}

// They cross when each segment's ends lie on different sides of the other; a point exactly on the
// line counts with the non-negative side.
bool Lines_Cross(const QPoint& p1, const QPoint& p2, const QPoint& p3, const QPoint& p4)
{
    return Area2(p1, p2, p3) != Area2(p1, p2, p4) && Area2(p3, p4, p1) != Area2(p3, p4, p2);
}

bool Search_Crossing(const QPoint& from, const QPoint& p, int W, int H)
{
    const QPoint edges[4][2] = {{{0, 0}, {W, 0}}, {{0, 0}, {0, H}}, {{0, H}, {W, H}}, {{W, 0}, {W, H}}};
    for (const auto& edge : edges)
        if (Lines_Cross(from, p, edge[0], edge[1]))
            return true;
    return false;
}

double Next_PrintZone(gdi::Surface& s, double x)
{
    // A position already on a zone boundary moves on a full zone: with an "x" 6 wide, 84 gives
    // 168.
    const double zone = 14 * s.TextWidth(QStringLiteral("x"));
    return zone > 0 ? (std::floor(x / zone) + 1) * zone : x;
}

}  // namespace graticule
