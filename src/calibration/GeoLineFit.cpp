// The geographic line fit: the six reference lines of a graticule through
// their points, straight or as circular arcs, and the completion that
// brings the lines' sample counts together before a graticule is computed
// or saved. The pixel courses of the fitted lines: GeoCourses.cpp.
#include "calibration/CalibrationDialog.h"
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
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"

#include <cmath>

namespace tiklon {

namespace {

const bool geoLineFitRegistered = vb::registerSharedState([] {
    nBCourseLead = 0;
    nLCourseLead = 0;
    bGeoTestEnabled = false;
});

constexpr int kCheckFailed = 5000;  // a line that cannot be straight
constexpr int kNoCompletion = 5010;  // a middle point without its ends

// -1, 0 or 1.
int sign(float v)
{
    return (v > 0) - (v < 0);
}

// Completes middle point m of a line from its first point a and last point
// e: pixels halfway (halves to even), degrees averaged.
void completeMiddle(std::int16_t a, std::int16_t m, std::int16_t e)
{
    GeoRfptRecord& pa = element(arrGeoRfPkt, a);
    GeoRfptRecord& pe = element(arrGeoRfPkt, e);
    GeoRfptRecord& pm = element(arrGeoRfPkt, m);
    if (pa.xPix == 0 || pe.xPix == 0)
        vb::raise(kNoCompletion);
    pm.xPix = vb::CLng(float(pe.xPix - pa.xPix) / 2 + float(pa.xPix));
    pm.yPix = vb::CLng(float(pe.yPix - pa.yPix) / 2 + float(pa.yPix));
    pm.Lon = (pe.Lon - pa.Lon) / 2 + pa.Lon;
    pm.Lat = (pe.Lat - pa.Lat) / 2 + pa.Lat;
    dialog::Set_Geotext(m);
    element(arrRefPkt, m).Status = true;
}

bool completeMiddle(const std::array<std::int16_t, 4>& line)
{
    return vb::ignoreErrors([&] { completeMiddle(line[1], line[2], line[3]); });
}

// The three points of a line as map pixels; false when one is not placed
// (its x, or its y for a longitude line, is 0).
bool linePoints(const std::array<std::int16_t, 4>& line, bool latitude, std::array<float, 6>& p)
{
    for (int k = 0; k < 3; ++k) {
        const GeoRfptRecord& point = element(arrGeoRfPkt, line[std::size_t(k + 1)]);
        if ((latitude ? point.xPix : point.yPix) == 0)
            return false;
        p[std::size_t(2 * k)] = float(point.xPix);
        p[std::size_t(2 * k + 1)] = float(point.yPix);
    }
    return true;
}

}  // namespace

namespace feedback {

bool toWindow(float x, float y, float& wx, float& wy)
{
    if (!Map.loaded() || Map->Bzf == 0)
        return false;
    wx = (x - float(Map->SX)) / Map->Bzf;
    wy = (y - float(Map->SY)) / Map->Bzf;
    return true;
}

void setWidth(int width)
{
    if (Map.loaded())
        vb::ignoreErrors([&] { Map->surface().setDrawWidth(width); });
}

void dot(float x, float y, int colour, int width)
{
    float wx = 0, wy = 0;
    if (!toWindow(x, y, wx, wy))
        return;
    vb::ignoreErrors([&] {
        gdi::Surface& s = Map->surface();
        if (width > 0)
            s.setDrawWidth(width);
        s.PSet(wx, wy, common::standardColour(colour));
    });
    Map->update();
}

void line(float x1, float y1, float x2, float y2, int colour, int width)
{
    float wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    if (!toWindow(x1, y1, wx1, wy1) || !toWindow(x2, y2, wx2, wy2))
        return;
    vb::ignoreErrors([&] {
        gdi::Surface& s = Map->surface();
        if (width > 0)
            s.setDrawWidth(width);
        s.Line(wx1, wy1, wx2, wy2, common::standardColour(colour));
    });
    Map->update();
}

void circle(float x, float y, float r, int colour)
{
    float wx = 0, wy = 0;
    if (!toWindow(x, y, wx, wy))
        return;
    const float wr = r / Map->Bzf;
    // The circle of three nearly collinear points is huge: beyond this its
    // part in the window is straight to the pixel, and stroking it whole
    // would cost seconds.
    constexpr float kLargest = 1e6f;
    if (!(std::fabs(wr) <= kLargest))
        return;
    vb::ignoreErrors([&] {
        gdi::Surface& s = Map->surface();
        s.setFillStyle(1);
        s.Circle(wx, wy, wr, common::standardColour(colour));
    });
    Map->update();
}

}  // namespace feedback

void Kreis_3Punkte(float x1, float y1, float x2, float y2, float x3, float y3, float& cx, float& cy, float& r)
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) {
            return e.description() + QStringLiteral("\rKreisbogen der Koordinaten kann nicht berechnet werden.");
        })
        .withTitle(vb::LoadResString(10));
    if (Map.loaded() && !step([] { Map->Text2->hide(); }))
        return;
    if (!step([&] { graticule::Kreis_3Punkte(x1, y1, x2, y2, x3, y3, cx, cy, r); }))
        return;
    step([&] { feedback::circle(cx, cy, r, 12); });
}

void Check_Gerade(float x1, float y1, float x2, float y2, float x3, float y3, std::int16_t n, std::int16_t& nKind)
{
    const bool latitude = nKind == kLatitude;
    const auto report = [&](const vb::VbError& e) {
        const GeoLineParam* line = nullptr;
        vb::ignoreErrors([&] { line = &element(latitude ? arrBParm : arrLParm, n); });
        QString text = e.description() + QStringLiteral("\rFehler im Module11:\r") + vb::Str(n) + QLatin1Char('.') +
                       (latitude ? QStringLiteral("Breitengrad ") : QStringLiteral("Längengrad ")) +
                       vb::Str(line ? line->Grad : 0.0) + QStringLiteral(" kann nicht als Gerade dargestellt werden.");
        if (e.number() == kCheckFailed)
            text += QStringLiteral("\rLängen- und Breitengrade vertauscht?");
        vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
        return vb::nMsgAnswer;
    };
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}, std::pair{x3, y3}})
        feedback::dot(x, y, 9, 5);

    const float s12 = graticule::Get_Steigung(x1, y1, x2, y2);
    const float s23 = graticule::Get_Steigung(x2, y2, x3, y3);
    float d = 0;
    try {
        if (latitude) {
            d = std::fabs(s23 - s12);
        } else if (nKind == kLongitude) {
            // Longitude lines run nearly vertical: their inverse slopes.
            if (s23 == 0 || s12 == 0)
                vb::raise(11);
            d = std::fabs(1 / s23 - 1 / s12);
        } else {
            vb::raise(kCheckFailed);
        }
    } catch (const vb::VbError& e) {
        // OK goes on with the straightness test.
        if (report(e) != ui::vbOK)
            return;
    }
    GeoLineParam* line = nullptr;
    try {
        line = &element(latitude ? arrBParm : arrLParm, n);
        if (float(d) >= 0.01f) {
            line->T = 2;
            nKind = -1;
            return;
        }
        // Compared with its sign: a steeply falling first half passes.
        if (latitude ? s12 > 3.0f : std::fabs(s12) < 0.5f)
            vb::raise(kCheckFailed);
    } catch (const vb::VbError& e) {
        report(e);
        return;
    }
    line->T = 1;
    line->R = 1;
    nKind = 1;
}

void Make_Ref_Geolines(std::int16_t nB, std::int16_t nL)
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) {
            if (e.number() == kNoCompletion)
                return e.description() + QStringLiteral("\rFehlende Referenzpunkte können nicht ergänzt werden.");
            return e.description();
        })
        .withTitle(QStringLiteral("Fehler: Make_Ref_Geolines"));
    QString n1, n2, n3;
    std::int16_t p1 = 0, p2 = 0, p3 = 0;
    if (!step([&] {
            Get_RfptName(nB, kLatitude, n1, n2, n3, p1, p2, p3);
            Get_RfptName(nL, kLongitude, n1, n2, n3, p1, p2, p3);
        }))
        return;
    // Four corner points: the middle points are completed, but only while
    // the dialog shows that choice.
    const bool open = frmMDI.loaded() && frmMDI->Gridfrm && dialog::loaded();
    bool corners = false;
    if (open && !step([&] {
            dialog::setGeoTestHighlight(false);
            corners = dialog::nRfpt() == 4 && !dialog::geoAxeChosen();
        }))
        return;

    // The curved case of either family: the circle and the half it runs on.
    const auto fitArc = [&](GeoLineParam& line, const std::array<float, 6>& p, bool latitude) {
        float cx = 0, cy = 0, r = 0;
        if (!step([&] { Kreis_3Punkte(p[0], p[1], p[2], p[3], p[4], p[5], cx, cy, r); }))
            return false;
        if (!step([&] {
                line.x = cx;
                line.y = cy;
                line.R = r;
            }))
            return false;
        return step([&] {
            // d is the arc's offset from the centre at the first point, less
            // the centre's distance from the map's edge.
            const float off = latitude ? cx - p[0] : cy - p[1];
            const float q = r * r - off * off;
            if (q < 0)
                vb::raise(vb::err::InvalidCall);
            const float d = std::sqrt(q) - std::fabs(latitude ? cy : cx);
            line.T = std::int16_t(2 * sign(d));
        });
    };
    const auto fit = [&](std::int16_t n, bool latitude) {
        std::array<float, 6> p{};
        bool placed = false;
        if (!step([&] { placed = linePoints(latitude ? arrGeoA : arrGeoB, latitude, p); }))
            return false;
        if (!placed)
            return true;
        const std::int16_t code = latitude ? kLatitude : kLongitude;
        GeoLineParam* line = nullptr;
        std::int16_t kind = code;
        if (!step([&] {
                line = &element(latitude ? arrBParm : arrLParm, n);
                line->S = float(latitude ? nMapWidth : nMapHeight);
            }))
            return false;
        if (!step([&] { Set_GeoLineLabel(n, code); }))
            return false;
        if (!step([&] { Check_Gerade(p[0], p[1], p[2], p[3], p[4], p[5], n, kind); }))
            return false;
        if (kind != 1 && !fitArc(*line, p, latitude))
            return false;
        return step([&] { Check_Sehne(code); });
    };

    // Every completion comes before the fits: the middle point, completed
    // by its row and then again by its column, is the one both its lines
    // pass through and the one the file stores, so a file read back fits
    // the same lines.
    bool columnComplete = true;
    if (corners) {
        completeMiddle(arrGeoA);  // a failed completion leaves the line unfitted below
        columnComplete = completeMiddle(arrGeoB);
        if (columnComplete) {
            const auto defined = [](int n) { return element(arrRefPkt, n).Status; };
            bool all = false;
            columnComplete = step([&] { all = defined(2) && defined(4) && defined(6) && defined(8); })
                && (!all || vb::ignoreErrors([] { completeMiddle(2, 5, 8); }));
        }
    }
    if (!fit(nB, true) || !columnComplete)
        return;
    fit(nL, false);
}

void Complete_GeoLines()
{
    constexpr int kRounds = 4;
    for (int round = 1; round <= kRounds; ++round) {
        bGeoLinesComplete = false;
        bool changed = false;
        for (int i = 1; i <= 3; ++i) {
            // An unfitted line, or one missing altogether, ends the
            // completion; a fitted one gets its family's largest count.
            const auto fitted = [&](std::vector<GeoLineParam>& lines, qint32 most) {
                if (i >= int(lines.size()) || lines[std::size_t(i)].T == 0)
                    return false;
                GeoLineParam& line = lines[std::size_t(i)];
                if (line.N < most) {
                    line.N = most;
                    changed = true;
                }
                return true;
            };
            if (!fitted(arrBParm, nBCourseMax))
                return;
            // Kept for a dialog opened later, too.
            bGeoTestEnabled = true;
            if (dialog::loaded())
                vb::ignoreErrors([] { dialog::setGeoTestEnabled(true); });
            if (!fitted(arrLParm, nLCourseMax))
                return;
        }
        if (!changed)
            break;
        for (std::int16_t i = 1; i <= 3; ++i)
            vb::ignoreErrors([i] { Make_Ref_Geolines(i, i); });
    }
    bGeoLinesComplete = true;
    if (frmMDI.loaded()) {
        vb::ignoreErrors([] { frmMDI->mnuPosKoordinaten->setEnabled(true); });
        vb::ignoreErrors([] { frmMDI->mnuPosKoordinaten_Click(); });
    }
    if (dialog::loaded())
        vb::ignoreErrors([] { dialog::setDialogEnabled(true); });
}

}  // namespace tiklon
