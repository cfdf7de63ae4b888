// Completing the reference points of the axis scheme: on a true-to-scale
// map with straight graticule lines the seven missing points from P2 and P8
// (or P4 and P6); on a map with straight or concentric parallels the four
// corners from the five axis points.
#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/GeoReference.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/GraticuleMath.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace tiklon::forms {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kKmPerDegree = 1.852 * 60;  // a degree of latitude
constexpr float kMinStepPixels = 20;

bool defined(int n)
{
    return n < int(arrRefPkt.size()) && arrRefPkt[std::size_t(n)].Status;
}

// The step shrinks by one hundredth of its start at a time, rounded to the
// decrement's decimals plus two.
class Shrinking {
public:
    explicit Shrinking(float start) : start_(start) {}
    // The next step; 0 or less means no step brings the points inside.
    float next(float step)
    {
        if (!shifted_) {
            decrement_ = start_ / 100;
            char buffer[64];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, decrement_, std::chars_format::fixed);
            const QString text = QString::fromLatin1(buffer, written.ptr - buffer);
            digits_ = Count_Decimals(text) + 2;
        }
        shifted_ = true;
        const double scale = std::pow(10.0, digits_);
        return float(std::nearbyint((double(step) - double(decrement_)) * scale) / scale);
    }
    bool shifted() const { return shifted_; }

private:
    float start_;
    float decrement_ = 0;
    int digits_ = 0;
    bool shifted_ = false;
};

bool inside(double x, double y)
{
    return x > 1 && x < nMapWidth && y > 1 && y < nMapHeight;
}

// The midpoint of two stored points, their whole sums halved (a sum past
// the 32-bit range is the runtime's overflow).
double half(qint32 a, qint32 b)
{
    const qint64 sum = qint64(a) + qint64(b);
    if (sum > INT32_MAX || sum < INT32_MIN)
        vb::raise(6);
    return double(sum) / 2;
}

// One completion run: every step goes through the procedure's one failure
// handler, where OK goes on after the failed step and Cancel ends the run.
class Run {
public:
    // `lead5010`, when given, stands for the description of failure 5010.
    explicit Run(frmGrid& grid, QString lead5010 = {}) : grid_(grid), lead5010_(std::move(lead5010)) {}

    bool step(const std::function<void()>& body)
    {
        if (leave_)
            return false;
        try {
            body();
        } catch (const vb::VbError& e) {
            report(e);
        }
        return !leave_;
    }
    bool left() const { return leave_; }

    // A completed point: degrees, rounded pixel, texts, defined, marked.
    bool store(int i, double x, double y, double lat, double lon)
    {
        return step([&] {
            GeoRfptRecord& p = element(arrGeoRfPkt, i);
            p.Lat = lat;
            p.Lon = lon;
            p.xPix = vb::CLng(x);
            p.yPix = vb::CLng(y);
            grid_.Set_Geotext(std::int16_t(i));
            element(arrRefPkt, i).Status = true;
            if (tiklon::Map.loaded())
                tiklon::Map->SetRfPt(float(x - tiklon::Map->SX), float(y - tiklon::Map->SY));
        });
    }

private:
    void report(const vb::VbError& e)
    {
        grid_.strMeldung = e.description();
        if (e.number() == 5010)
            grid_.strMeldung = (lead5010_.isEmpty() ? grid_.strMeldung : lead5010_) + vb::LoadResString(1672);
        grid_.nAntwort = vb::MsgBox(grid_.strMeldung, ui::vbOKCancel + ui::vbInformation,
                                    vb::LoadResString(10) + vb::LoadResString(1676));
        if (grid_.nAntwort == ui::vbCancel)
            leave_ = true;
    }

    frmGrid& grid_;
    QString lead5010_;
    bool leave_ = false;
};

GeoRfptRecord& point(int i)
{
    return arrGeoRfPkt[std::size_t(i)];
}

}  // namespace

void frmGrid::Ergaenz_Eck_Points()
{
    int mode = 0;
    if (defined(2) && defined(8))
        mode = 2;
    else if (defined(4) && defined(6))
        mode = 1;
    else
        return;

    Run run(*this);
    const auto step = [&run](const std::function<void()>& body) { return run.step(body); };
    const auto store = [&run](int i, double x, double y, double lat, double lon) {
        return run.store(i, x, y, lat, lon);
    };


    // A computed point: stored when inside the map, else the step must shrink.
    bool restart = false;
    bool cancelled = false;
    const auto place = [&](int n, double x, double y, double lat, double lon) {
        if (!inside(x, y)) {
            restart = true;
            return false;
        }
        if (!store(n, x, y, lat, lon)) {
            cancelled = true;
            return false;
        }
        return true;
    };

    // P4 and P6 midway between the stored corners of their side.
    const auto middleSides = [&] {
        return step([&] {
            const double x = half(point(1).xPix, point(7).xPix), y = half(point(1).yPix, point(7).yPix);
            if (!store(4, x, y, point(5).Lat, point(1).Lon))
                return;
            const double xr = half(point(3).xPix, point(9).xPix), yr = half(point(3).yPix, point(9).yPix);
            store(6, xr, yr, point(5).Lat, point(3).Lon);
        });
    };

    bool ended = false;
    std::optional<Shrinking> shrinking;
    // A position outside the map shrinks the step; false ends the loop
    // because no step can bring it inside.
    const auto shrink = [&](float& stepWidth) {
        stepWidth = shrinking->next(stepWidth);
        if (stepWidth > 0)
            return true;
        step([] { vb::raise(5010); });
        ended = true;
        return false;
    };

    if (mode == 2) {
        step([] {
            if (tiklon::Map.loaded())
                tiklon::Map->Text2->hide();
        });
        const double x2 = point(2).xPix, y2 = point(2).yPix, x8 = point(8).xPix, y8 = point(8).yPix;
        const double phi2 = point(2).Lat, phi8 = point(8).Lat, lam2 = point(2).Lon, lam8 = point(8).Lon;
        if (!store(5, (x8 - x2) / 2 + x2, (y8 - y2) / 2 + y2, (phi2 + phi8) / 2, (lam2 + lam8) / 2))
            return;
        const double dphi = std::abs(phi2 - phi8);
        if (dphi == 0)
            return;
        const float k = float(std::sqrt((x8 - x2) * (x8 - x2) + (y8 - y2) * (y8 - y2)) / (dphi * 111.12));
        float s = float(dphi);
        shrinking.emplace(s);
        const float m = graticule::Get_Steigung(float(y2), float(x2), float(y8), float(x8));
        const auto rowStep = [&](double phi) {
            const float L = float(std::cos(phi * kPi / 180) * kKmPerDegree * s * k);
            return float(std::sqrt(double(L) * L / (double(m) * m + 1)));
        };
        // The minimum width is asked once: a shrunk step would ask again on every round.
        bool narrowAsked = false;
        for (;;) {
            const float dx = rowStep(phi2);
            if (dx < kMinStepPixels && !narrowAsked) {
                narrowAsked = true;
                if (!step([] { vb::raise(5010); }))
                    return;
            }
            restart = false;
            if (place(1, x2 - dx, y2 - double(dx) * m, phi2, lam2 - s) &&
                place(3, x2 + dx, y2 + double(dx) * m, phi2, lam2 + s)) {
                const float dx8 = rowStep(phi8);
                if (place(7, x8 - dx8, y8 - double(dx8) * m, phi8, lam8 - s))
                    place(9, x8 + dx8, y8 + double(dx8) * m, phi8, lam8 + s);
            }
            if (cancelled)
                return;
            if (!restart)
                break;
            if (!shrink(s))
                return;
        }
        if (!middleSides())
            return;
        for (std::int16_t j = 1; j <= 3; ++j)
            if (!step([j] { Make_Ref_Geolines(j, j); }))
                return;
    } else {
        const double x4 = point(4).xPix, y4 = point(4).yPix, x6 = point(6).xPix, y6 = point(6).yPix;
        const double phi4 = point(4).Lat, phi6 = point(6).Lat, lam4 = point(4).Lon, lam6 = point(6).Lon;
        if (!store(5, (x6 - x4) / 2 + x4, (y6 - y4) / 2 + y4, (phi4 + phi6) / 2, (lam4 + lam6) / 2))
            return;
        const double dlam = std::abs(lam6 - lam4);
        float k = 0, p = 0;
        if (!step([&] {
                const double km = std::cos(phi4 * kPi / 180) * kKmPerDegree * dlam;
                if (km == 0)
                    vb::raise(11);
                k = float(std::sqrt((x6 - x4) * (x6 - x4) + (y6 - y4) * (y6 - y4)) / km);
                p = float(k * 111.12);
            }))
            return;
        float t = float(dlam);
        shrinking.emplace(t);
        const float m = graticule::Get_Steigung(float(x4), float(y4), float(x6), float(y6));
        const double x5 = point(5).xPix, y5 = point(5).yPix, lam5 = point(5).Lon;
        const double h = lam5 - lam4;
        for (;;) {
            const float dy = float(std::sqrt(double(t) * p * t * p / (double(m) * m + 1)));
            restart = false;
            {
                if (place(2, x5 - double(dy) * m, y5 - dy, phi4 + t, lam5) &&
                    place(8, x5 + double(dy) * m, y5 + dy, phi4 - t, lam5)) {
                    const double phi2 = point(2).Lat, phi8 = point(8).Lat;
                    const auto dxAt = [&](double phi) {
                        const float L = float(std::cos(phi * kPi / 180) * kKmPerDegree * h * k);
                        return float(std::sqrt(double(L) * L / (double(m) * m + 1)));
                    };
                    const double xa = point(2).xPix, ya = point(2).yPix;
                    const float dx = dxAt(phi2);
                    if (place(1, xa - dx, ya + double(dx) * m, phi2, lam5 - h) &&
                        place(3, xa + dx, ya - double(dx) * m, phi2, lam5 + h)) {
                        const double xb = point(8).xPix, yb = point(8).yPix;
                        const float dx8 = dxAt(phi8);
                        if (place(7, xb - dx8, yb + double(dx8) * m, phi8, lam5 - h))
                            place(9, xb + dx8, yb - double(dx8) * m, phi8, lam5 + h);
                    }
                }
            }
            if (cancelled)
                return;
            if (!restart)
                break;
            if (!shrink(t))
                return;
        }
        if (shrinking->shifted() && !middleSides())
            return;
    }
    if (ended)
        return;

    // Closing: the grey box makes the next take run the curved completion.
    if (!step([this] {
            chkGerade->setTristate(true);
            chkGerade->setCheckState(Qt::PartiallyChecked);
            chkGerade_Click();
        }))
        return;
    if (!step([&] {
            strMeldung = vb::LoadResString(1670);
            if (shrinking && shrinking->shifted())
                strMeldung += vb::LoadResString(1706);
            nAntwort = vb::MsgBox(strMeldung, ui::vbInformation + ui::vbOKOnly,
                                  QStringLiteral("geografisches Kordinatensystem"));
        }))
        return;
    step([] { Set_GridMenus(true); });
}

namespace {

float pixelDistance(double xa, double ya, double xb, double yb)
{
    return float(std::sqrt((xa - xb) * (xa - xb) + (ya - yb) * (ya - yb)));
}

// Walks along a latitude circle from (x0, y0) in one-pixel steps of x
// (sigma +1 right, -1 left) until the straight distance from the start
// reaches `length`. The vertical offset is taken from the circle's point
// below its centre, which is where the axis points lie. A step past the
// circle's width is a failure of its own; false when the user cancelled.
bool walk(Run& run, const GeoLineParam& line, float x0, float y0, int sigma, float length, float& xr, float& yr)
{
    const float e = std::abs(x0 - line.x);
    const double r2 = double(line.R) * line.R;
    float u = 0, v = 0, c = 0;
    while (c < length) {
        u += float(sigma);
        if (!run.step([&] {
                const double rest = r2 - double(e + u) * double(e + u);
                if (rest < 0)
                    vb::raise(5);  // square root of a negative number
                v = float(std::sqrt(rest) - line.R);
            }))
            return false;
        c = float(std::sqrt(double(u) * u + double(v) * v));
    }
    xr = x0 + u;
    yr = y0 + v;
    return true;
}

}  // namespace

void frmGrid::Ergaenz_Curved_Eck_Points()
{
    Run run(*this, QStringLiteral("Ist die Karte maßstabsgerecht?"));
    // 1. Nothing until all five axis points are taken and both middle
    //    lines pass their distance checks.
    std::int16_t b = 0, l = 0;
    if (defined(2) && defined(5) && defined(8)) {
        if (!run.step([&] { b = Check_BreitenDistanz(2); }))
            return;
        if (b < 1)
            return;
    }
    if (defined(4) && defined(5) && defined(6)) {
        if (!run.step([&] { l = Check_LaengenDistanz(2); }))
            return;
        if (l < 1)
            return;
    }
    if (b == 0 || l == 0)
        return;

    const GeoRfptRecord p2 = point(2), p4 = point(4), p5 = point(5), p6 = point(6), p8 = point(8);
    // 2. Pixels per degree of latitude along the middle meridian.
    float p = 0;
    if (!run.step([&] {
            const double dphi = p2.Lat - p8.Lat;
            if (dphi == 0)
                vb::raise(11);
            p = float(pixelDistance(p2.xPix, p2.yPix, p8.xPix, p8.yPix) / dphi);
        }))
        return;
    const auto chord = [&p](double phi, double dlam) { return float(std::cos(phi * kPi / 180) * p * dlam); };
    const double west = p5.Lon - p4.Lon, east = p6.Lon - p5.Lon;

    // 3. The kind of the middle parallel.
    std::int16_t kind = 0;
    if (!run.step([&] {
            kind = std::int16_t(std::abs(element(arrBParm, 2).T));
            if (kind != 1 && kind != 2)
                vb::raise(5010);
        }))
        return;
    if (kind != 1 && kind != 2)
        return;

    if (kind == 1) {
        // 4. Straight parallels, perpendicular to the middle meridian.
        const float m = graticule::Get_Steigung(float(p2.yPix), float(p2.xPix), float(p8.yPix), float(p8.xPix));
        struct Corner {
            int n;
            const GeoRfptRecord& base;
            double dlam;
            int sigma;
            double lon;
        };
        const Corner corners[] = {{1, p2, west, -1, p4.Lon}, {3, p2, east, 1, p6.Lon},
                                  {7, p8, west, -1, p4.Lon}, {9, p8, east, 1, p6.Lon}};
        for (const Corner& c : corners) {
            float x = 0, y = 0;
            if (!run.step([&] {
                    const float len = chord(c.base.Lat, c.dlam);
                    const float d = float(std::sqrt(double(len) * len / (double(m) * m + 1)));
                    x = float(c.base.xPix) + float(c.sigma) * d;
                    y = float(c.base.yPix) + float(c.sigma) * d * m;
                }))
                return;
            if (!run.store(c.n, x, y, c.base.Lat, c.lon))
                return;
        }
        return;
    }

    // 5. Concentric arcs around the middle parallel's centre.
    GeoLineParam& middle = element(arrBParm, 2);
    if (middle.x == 0 && middle.y == 0) {
        run.step([] { vb::raise(5010); });
        return;
    }
    if (!run.step([&] {
            GeoLineParam& north = element(arrBParm, 1);
            GeoLineParam& south = element(arrBParm, 3);
            north.x = south.x = middle.x;
            north.y = south.y = middle.y;
            north.R = middle.R - pixelDistance(p2.xPix, p2.yPix, p5.xPix, p5.yPix);
            south.R = pixelDistance(p8.xPix, p8.yPix, p5.xPix, p5.yPix) + middle.R;
        }))
        return;

    // Where P4 should lie by the degrees; a deviation of 5 per cent or
    // more in its distance from P5 is offered for correction.
    float xe = float(p5.xPix), ye = float(p5.yPix);
    if (!walk(run, middle, float(p5.xPix), float(p5.yPix), -1, chord(p5.Lat, west), xe, ye))
        return;
    strMeldung = QStringLiteral("Längengrad P4 - P5\r");
    float deviation = 0;
    if (!run.step([&] {
            const float expected = pixelDistance(xe, ye, p5.xPix, p5.yPix);
            if (expected == 0)
                vb::raise(11);
            deviation = std::abs(pixelDistance(p4.xPix, p4.yPix, p5.xPix, p5.yPix) - expected) / expected * 100;
        }))
        return;
    if (deviation >= 5) {
        if (!run.step([&] {
                if (!tiklon::Map.loaded())
                    return;
                gdi::Surface& s = tiklon::Map->surface();
                s.setForeColor(common::standardColour(12));
                s.setScaleMode(gdi::ScaleMode::Pixels);
                tiklon::Map->SetRfPt(xe - tiklon::Map->SX, ye - tiklon::Map->SY);
            }))
            return;
        strMeldung += QStringLiteral("Die Distanz dieser beiden Referenzpunkte passt nicht zur Distanz der "
                                     "Breitengrade.\r") +
                      QStringLiteral("P4: Möchten Sie die korrigierte Position übernehmen?\r");
        if (!run.step([this] {
                nAntwort = vb::MsgBox(strMeldung, ui::vbYesNo + ui::vbQuestion + ui::vbMsgBoxHelpButton,
                                      QStringLiteral("Fehlerhafte Referenzpunkte"));
            }))
            return;
        if (nAntwort == ui::vbYes) {
            GeoRfptRecord& moved = point(4);
            moved.xPix = vb::CLng(xe);
            moved.yPix = vb::CLng(ye);
        }
    }

    // The corners along the northern and southern arcs.
    struct Corner {
        int n;
        int line;
        const GeoRfptRecord& base;
        double dlam;
        int sigma;
        double lon;
    };
    const Corner corners[] = {{1, 1, p2, west, -1, p4.Lon}, {3, 1, p2, east, 1, p6.Lon},
                              {7, 3, p8, west, -1, p4.Lon}, {9, 3, p8, east, 1, p6.Lon}};
    for (const Corner& c : corners) {
        float x = float(c.base.xPix), y = float(c.base.yPix);
        if (!walk(run, element(arrBParm, c.line), x, y, c.sigma, chord(c.base.Lat, c.dlam), x, y))
            return;
        if (!run.store(c.n, x, y, c.base.Lat, c.lon))
            return;
    }
}

}  // namespace tiklon::forms
