// The pixel courses of the fitted reference lines: one sampling step per
// family, straight lines sampled from their middle point along both halves,
// arcs from their circle. Each built course gets its check-log entry.
#include "calibration/CalibrationModel.h"
#include "calibration/GeoReference.h"
#include "calibration/MapDrawing.h"
#include "common/GraticuleMath.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"

#include <algorithm>
#include <cmath>

namespace tiklon {

namespace {


// What differs between the two families.
struct Family {
    bool latitude;
    qint32 extent;  // W or H
    std::vector<GeoLineParam>& lines;
    CourseArray& course;
    qint32& most;
    std::int16_t& lead;
};

Family family(std::int16_t nKind)
{
    if (nKind == kLatitude)
        return {true, nMapWidth, arrBParm, arrBCourse, nBCourseMax, nBCourseLead};
    return {false, nMapHeight, arrLParm, arrLCourse, nLCourseMax, nLCourseLead};
}

vb::Steps builderSteps(const QString& title, const QString& extra = {})
{
    vb::Steps step(0);
    step.withText([extra](const vb::VbError& e) { return e.description() + extra; }).withTitle(title);
    return step;
}

// The points of line i in line order: a row P(3i-2..3i) or a column P(i, i+3, i+6).
std::array<int, 3> pointsOf(bool latitude, int i)
{
    if (latitude)
        return {3 * i - 2, 3 * i - 1, 3 * i};
    return {i, i + 3, i + 6};
}

float quotient(float a, float b)
{
    if (b == 0)
        vb::raise(11);
    return a / b;
}

// A straight line of either family, sampled along its own axis u (x for a
// latitude line, y for a longitude line); v is the other coordinate.
// Returns false when it ended silently beyond the array's limit.
bool buildStraight(Family f, std::int16_t i, float u2, float v2, float s12, float s23, float step, vb::Steps& run)
{
    GeoLineParam& line = element(f.lines, i);
    const auto at = [&](float u, float v, float& x, float& y) {
        x = f.latitude ? u : v;
        y = f.latitude ? v : u;
    };
    // Feedback colours and widths of the two halves.
    const int firstColour = f.latitude ? 9 : 10;
    const int secondColour = f.latitude ? 13 : 10;
    const int firstWidth = f.latitude ? 0 : 3;
    const int secondWidth = f.latitude ? 3 : 5;

    if (!(step > 0))
        vb::raise(vb::err::InvalidCall);
    // 1-2: the lead, aligned with the lines of the family built before.
    int cnt = 0;
    for (float u = u2; u >= 1; u -= step)
        ++cnt;
    float u0 = u2 - float(cnt) * step;
    while (cnt < f.lead) {
        ++cnt;
        u0 -= step;
    }
    if (cnt > f.lead)
        f.lead = std::int16_t(cnt);
    if (f.latitude)
        line.x = u0;
    else
        line.y = u0;
    line.Lead = cnt;

    // A sample beyond the array enlarges it, up to a third of the extent.
    const qint32 limit = f.extent / 3;
    int k = 0;
    bool ended = false;
    const auto store = [&](float v) {
        ++k;
        if (k > f.course.upperBound()) {
            if (k > limit) {
                ended = true;
                return;
            }
            f.course.resize(k);
            line.N = k;
            f.most = k;
        }
        f.course.lines[std::size_t(i)][std::size_t(k)] = vb::CLng(v);
    };
    float first[2] = {};
    float x = 0, y = 0;
    if (!run([&] {
            for (int j = 1; j <= cnt + 1 && !ended; ++j) {
                const float u = u0 + float(j - 1) * step;
                // y grows downwards, a latitude line's slope upwards; a
                // longitude line's inverse slope is taken the same way.
                const float v = v2 - (u - u2) * s12;
                store(v);
                at(u, v, x, y);
                if (j == 1) {
                    first[0] = x;
                    first[1] = y;
                }
                feedback::dot(x, y, firstColour, firstWidth);
            }
        }))
        return false;
    if (ended)
        return false;
    float mid[2] = {};
    at(u2, v2, mid[0], mid[1]);
    if (!run([&] { feedback::line(first[0], first[1], mid[0], mid[1], firstColour, 1); }))
        return false;
    int m = 0;  // steps beyond the middle point
    float u = u2;
    float last[2] = {mid[0], mid[1]};
    const auto further = [&] {
        u = u2 + float(++m) * step;
        const float v = v2 - (u - u2) * s23;
        store(v);
        at(u, v, last[0], last[1]);
        feedback::dot(last[0], last[1], secondColour, secondWidth);
    };
    if (!run([&] {
            while (u2 + float(m + 1) * step <= float(f.extent) + step && !ended)
                further();
            // Extended to the family's longest course.
            while (k < f.most && !ended)
                further();
        }))
        return false;
    if (ended)
        return false;
    if (k > f.most)
        f.most = k;
    if (!run([&] { feedback::line(mid[0], mid[1], last[0], last[1], secondColour, 1); }))
        return false;
    if (!run([&] {
            const float entry1 = float(f.course.at(i, 1));
            if (f.latitude)
                line.y = entry1;
            else
                line.x = entry1;
            line.N = k;
        }))
        return false;
    run([&] { Schreib_Distanz(i, f.latitude ? kLatitude : std::int16_t('L')); });
    return true;
}

void buildArc(Family f, std::int16_t i)
{
    const QString extra = f.latitude ? QStringLiteral("\rKreisbogen des Breitengrads kann nicht berechnet werden.")
                                     : QStringLiteral("\rKreisbogen des Längengrads kann nicht berechnet werden.");
    vb::Steps step = builderSteps(vb::LoadResString(10), extra);
    GeoLineParam* line = nullptr;
    float s = 0, sg = 1;
    if (!step([&] {
            line = &element(f.lines, i);
            s = line->S;
            // A family step below one pixel: the arc's own.
            if (f.latitude ? s < 1 : s <= 1)
                s = line->R / 100;
            if (f.latitude && s > float(f.extent))
                s = float(f.extent);
            if (!f.latitude && s >= float(f.extent)) {
                s = float(f.extent);
                line->S = s;
            }
            sg = line->T < 0 ? -1.0f : 1.0f;
        }))
        return;
    if (!(s > 0))
        return;
    const float cx = line->x, cy = line->y, r = line->R;
    step([] { feedback::setWidth(3); });
    int k = 0;
    for (float u = 1; u <= float(f.extent) + s; u = 1 + float(k) * s) {
        if (++k > f.course.upperBound()) {
            --k;
            break;
        }
        const bool went = step([&] {
            float v = 0;
            if (f.latitude) {
                const float q = r * r - (cx - u) * (cx - u);
                if (q < 0)
                    vb::raise(vb::err::InvalidCall);  // beyond the circle's span
                v = cy + sg * std::sqrt(q);
                feedback::dot(u, v, 9);
            } else {
                v = cx + sg * std::sqrt(std::fabs(r * r - (cy - u) * (cy - u)));
                feedback::dot(v, u, 11);
            }
            f.course.lines[std::size_t(i)][std::size_t(k)] = vb::CLng(v);
        });
        if (!went)
            return;
    }
    if (f.latitude)
        step([] { feedback::setWidth(1); });
    if (!step([&] { line->N = k; }))
        return;
    step([&] { Schreib_Distanz(i, f.latitude ? kLatitude : std::int16_t('L')); });
}

}  // namespace

void Check_Sehne(std::int16_t nKind)
{
    Family f = family(nKind);
    vb::Steps step = builderSteps(QStringLiteral("Fehler: Check_Sehne"));
    const float extent = float(f.extent);
    float s = extent;
    if (!step([&] {
            for (int i = 1; i <= 3; ++i) {
                const GeoLineParam& line = element(f.lines, i);
                if (line.T == 0)
                    continue;
                float candidate = s;
                if (std::abs(line.T) == 1) {
                    candidate = extent / 2;
                    if (!f.latitude) {
                        // The middle row's points decide how far a longitude line reaches.
                        for (const int p : {4, 5, 6}) {
                            const float y = float(element(arrGeoRfPkt, p).yPix);
                            candidate = std::max({candidate, y, extent - y});
                        }
                    }
                } else if (std::abs(line.T) == 2) {
                    candidate = line.R / 100;
                }
                if (candidate < s)
                    s = candidate;
                if (line.N > f.most)
                    f.most = line.N;
            }
        }))
        return;
    int n = 0;
    if (!step([&] {
            n = vb::CLng(extent / s + 2);
            if (f.most > n)
                n = f.most;
            if (f.course.upperBound() != n)
                f.course.resize(n);
        }))
        return;
    f.lead = 1;
    for (std::int16_t i = 1; i <= 3; ++i) {
        GeoLineParam* line = nullptr;
        if (!step([&] { line = &element(f.lines, i); }))
            return;
        if (line->S == s || line->T == 0)
            continue;
        line->S = s;
        line->N = n;
        if (std::abs(line->T) == 1) {
            const std::array<int, 3> p = pointsOf(f.latitude, i);
            float s12 = 0, s23 = 0, x2 = 0, y2 = 0;
            bool straight = true;
            if (!step([&] {
                    const GeoRfptRecord& a = element(arrGeoRfPkt, p[0]);
                    const GeoRfptRecord& m = element(arrGeoRfPkt, p[1]);
                    const GeoRfptRecord& e = element(arrGeoRfPkt, p[2]);
                    x2 = float(m.xPix);
                    y2 = float(m.yPix);
                    s12 = graticule::Get_Steigung(float(a.xPix), float(a.yPix), x2, y2);
                    s23 = graticule::Get_Steigung(x2, y2, float(e.xPix), float(e.yPix));
                    if (!f.latitude) {
                        s12 = quotient(1, s12);
                        s23 = quotient(1, s23);
                    }
                    straight = !(std::fabs(s12 - s23) > 0.1f);
                }))
                return;
            // Halves too different for one straight line: the rebuild stops
            // here, this line keeps its old course.
            if (!straight)
                return;
            if (!step([&] {
                    if (f.latitude)
                        Set_BrGradPoints(i, x2, y2, s12, s23, s);
                    else
                        Set_LgGradPoints(i, x2, y2, s12, s23, s);
                }))
                return;
        } else if (!step([&] {
                       if (f.latitude)
                           Set_BrKreisPoints(i);
                       else
                           Set_LgKreisPoints(i);
                   })) {
            return;
        }
    }
}

void Set_BrGradPoints(std::int16_t i, float x2, float y2, float s12, float s23, float step)
{
    vb::Steps run = builderSteps(QStringLiteral("Fehler: Set_BrGradPoints"));
    buildStraight(family(kLatitude), i, x2, y2, s12, s23, step, run);
}

void Set_LgGradPoints(std::int16_t i, float x2, float y2, float s12, float s23, float step)
{
    vb::Steps run = builderSteps(QStringLiteral("Fehler: Set_LgGradPoints"));
    buildStraight(family('L'), i, y2, x2, s12, s23, step, run);
}

void Set_BrKreisPoints(std::int16_t i)
{
    buildArc(family(kLatitude), i);
}

void Set_LgKreisPoints(std::int16_t i)
{
    buildArc(family('L'), i);
}

}  // namespace tiklon
