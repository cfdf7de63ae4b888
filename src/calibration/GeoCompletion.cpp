// Completing the reference points of the axis scheme on a true-to-scale
// map with straight graticule lines: the seven missing points from P2 and
// P8, or from P4 and P6.
#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/GraticuleMath.h"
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

    bool leave = false;
    const auto report = [&](const vb::VbError& e) {
        strMeldung = e.description();
        if (e.number() == 5010)
            strMeldung += vb::LoadResString(1672);
        nAntwort = vb::MsgBox(strMeldung, ui::vbOKCancel + ui::vbInformation,
                              vb::LoadResString(10) + vb::LoadResString(1676));
        if (nAntwort == ui::vbCancel)
            leave = true;
    };
    // One step of the procedure: OK at a failure goes on after it, Cancel ends.
    const auto step = [&](const std::function<void()>& body) {
        if (leave)
            return false;
        try {
            body();
        } catch (const vb::VbError& e) {
            report(e);
        }
        return !leave;
    };
    const auto store = [&](int i, double x, double y, double lat, double lon) {
        return step([&] {
            GeoRfptRecord& p = element(arrGeoRfPkt, i);
            p.Lat = lat;
            p.Lon = lon;
            p.xPix = vb::CLng(x);
            p.yPix = vb::CLng(y);
            Set_Geotext(std::int16_t(i));
            element(arrRefPkt, i).Status = true;
            if (tiklon::Map.loaded())
                tiklon::Map->SetRfPt(float(x - tiklon::Map->SX), float(y - tiklon::Map->SY));
        });
    };
    const auto point = [](int i) -> GeoRfptRecord& { return arrGeoRfPkt[std::size_t(i)]; };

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

}  // namespace tiklon::forms
