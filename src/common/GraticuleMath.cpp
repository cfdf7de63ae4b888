#include "common/GraticuleMath.h"

#include "platform/runtime/VbError.h"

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
    if (nLabel <= 1 || n < 1)
        return;
    int c = 0;
    for (int m = 1; m <= n && m < int(labels.size()); ++m) {
        if (++c == nLabel)
            c = 0;
        else
            labels[std::size_t(m)].Text = QString(15, QLatin1Char(' '));
    }
}

}  // namespace graticule
