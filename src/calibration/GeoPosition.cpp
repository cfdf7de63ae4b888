// Locating a geographic position by the fitted reference lines: the line of
// its longitude and the line of its latitude are interpolated between their
// fitted neighbours and walked sample by sample until they cross.
#include "calibration/CalibrationModel.h"
#include "calibration/GeoReference.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"

#include <algorithm>

namespace tiklon {

bool Get_GeradenSchnitt(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float& px,
                        float& py)
{
    const double den = double(ax) * (dy - cy) + double(bx) * (cy - dy) + double(dx) * (by - ay) + double(cx) * (ay - by);
    if (den == 0)
        return false;
    const double s = (double(ax) * (dy - cy) + double(cx) * (ay - dy) + double(dx) * (cy - ay)) / den;
    px = float(ax + s * (bx - ax));
    py = float(ay + s * (by - ay));
    return true;
}

bool Find_GeoPosition(float lon, float lat, float& px, float& py)
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); }).withTitle(QStringLiteral("Fehler: Grad->Pixel"));
    const auto grad = [](std::vector<GeoLineParam>& lines, int i) { return float(element(lines, i).Grad); };
    const auto fraction = [](float value, float g0, float g1) {
        if (g1 == g0)
            vb::raise(11);  // two lines of one degree value
        return (value - g0) / (g1 - g0);
    };

    // The pair of fitted lines around the position, and where it lies between them.
    int a = 1, b = 1;
    float fL = 0, fB = 0;
    if (!step([&] {
            int i = 4;
            for (int k = 1; k <= 3; ++k) {
                if (grad(arrLParm, k) > lon) {
                    i = k;
                    break;
                }
            }
            a = std::clamp(i, 2, 3) - 1;
            fL = fraction(lon, grad(arrLParm, a), grad(arrLParm, a + 1));
        }))
        return false;
    if (!step([&] {
            int j = 4;
            for (int k = 1; k <= 3; ++k) {
                if (grad(arrBParm, k) < lat) {
                    j = k;
                    break;
                }
            }
            b = std::clamp(j, 2, 3) - 1;
            fB = fraction(lat, grad(arrBParm, b), grad(arrBParm, b + 1));
        }))
        return false;
    qint32 nL = 0, nB = 0;
    float sL = 0, sB = 0, xs = 1, xe = 0, ys = 1, ye = 0;
    if (!step([&] {
            const GeoLineParam& longitude = element(arrLParm, a);
            const GeoLineParam& latitude = element(arrBParm, b);
            nL = longitude.N;
            sL = longitude.S;
            nB = latitude.N;
            sB = latitude.S;
            // Lines not yet sampled would never end the walk.
            if (!(sL > 0) || !(sB > 0))
                vb::raise(vb::err::InvalidCall);
            xs = latitude.T == 1 ? latitude.x : 1;
            xe = sB + float(nMapWidth);
            ys = longitude.T == 1 ? longitude.y : 1;
            ye = sL + float(nMapHeight);
        }))
        return false;

    // x of the interpolated longitude line at row k, y of the interpolated
    // latitude line at column j.
    const auto L = [&](int k) {
        const float c = float(arrLCourse.at(a, k));
        return c + fL * (float(arrLCourse.at(a + 1, k)) - c);
    };
    const auto B = [&](int j) {
        const float c = float(arrBCourse.at(b, j));
        return c + fB * (float(arrBCourse.at(b + 1, j)) - c);
    };

    bool found = false;
    bool crossing = false;
    int k = 0, j = 0;
    float x = 0, y = ys, xL = 0, yB = 0;
    const bool walked = step([&] {
        for (y = ys; y <= ye; y = ys + float(k) * sL) {
            if (++k > nL)
                return;
            xL = L(k);
            j = 0;
            for (x = xs; x <= xe; x = xs + float(j) * sB) {
                if (++j > nB)
                    break;
                yB = B(j);
                if (x < xL)
                    continue;
                if (x == xL && yB == y) {
                    px = x;
                    py = y;
                    found = true;
                    return;
                }
                // A column on the longitude line that misses the row counts
                // as one beyond it.
                if (yB > y)
                    break;
                crossing = true;
                return;
            }
        }
    });
    if (!walked || found)
        return found;
    if (!crossing)
        return false;
    bool crossed = false;
    step([&] {
        // The pieces from the previous samples; at the first row or column,
        // to the next one (the crossing then lies on their extension).
        const float yL2 = k > 1 ? y - sL : y + sL;
        const float xL2 = L(k > 1 ? k - 1 : k + 1);
        const float xB2 = j > 1 ? x - sB : x + sB;
        const float yB2 = B(j > 1 ? j - 1 : j + 1);
        crossed = Get_GeradenSchnitt(xL, y, xL2, yL2, x, yB, xB2, yB2, px, py);
    });
    return crossed;
}

void Mark_GeoPosition(float lon, float lat)
{
    float px = 0, py = 0;
    if (!Find_GeoPosition(lon, lat, px, py) || !Map.loaded())
        return;
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); }).withTitle(QStringLiteral("Fehler: Grad->Pixel"));
    forms::Map& map = *Map;
    float wx = 0, wy = 0;
    // At the window position of the found map pixel, scrolled or zoomed.
    if (!step([&] {
            if (!feedback::toWindow(px, py, wx, wy))
                vb::raise(11);
        }))
        return;
    gdi::Surface& s = map.surface();
    if (!step([&] { s.setForeColor(common::standardColour(12)); }) || !step([&] { s.PSet(wx, wy); }) ||
        !step([&] {
            s.setFillStyle(1);
            s.Circle(wx, wy, 6);
        }) ||
        !step([&] {
            s.setCurrentX(wx + 8);
            s.setCurrentY(wy);
        }) ||
        !step([&] { s.Print(QStringLiteral("L:") + vb::CStr(lon) + QStringLiteral("  B:") + vb::CStr(lat)); }))
        return;
    map.update();
}

}  // namespace tiklon
